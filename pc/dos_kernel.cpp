/*
 * Keeps only a reference to its machine, which must outlive it; Machine's destructor therefore
 * resets the kernel first.
 */
#include "pc/dos_kernel.h"

namespace pc {

DosKernel::DosKernel(Machine& machine) : machine_(machine) {}
DosKernel::~DosKernel() = default;

}  // namespace pc
