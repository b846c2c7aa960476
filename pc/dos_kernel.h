// The MS-DOS kernel of the machine: drives and paths, open files, directory
// searches, the environment, exec and exit, console character I/O and the
// critical-error call. The pc:: functions of pc/dos.h act on the kernel of
// Machine::Current().
#pragma once

namespace pc {

class Machine;

class DosKernel {
public:
    explicit DosKernel(Machine& machine);
    ~DosKernel();
    DosKernel(const DosKernel&) = delete;
    DosKernel& operator=(const DosKernel&) = delete;

private:
    Machine& machine_;
};

}  // namespace pc
