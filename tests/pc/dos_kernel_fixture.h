// A DOS kernel on a fake machine whose C: is a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pc/dos/kernel.h"
#include "pc/dos/services.h"
#include "tests/pc/dos_fake_host.h"

namespace dostest {

// The body of the critical-error handler a test installs (handlers are
// plain functions, so the test's lambda waits here).
inline std::function<void(pc::InterruptFrame&)>& CriticalHandlerBody() {
    static std::function<void(pc::InterruptFrame&)> body;
    return body;
}

inline void TestCriticalHandler(pc::InterruptFrame& frame) {
    if (CriticalHandlerBody()) CriticalHandlerBody()(frame);
}

// What the handler was called with.
struct CriticalCall {
    uint8_t flags = 0;        // AH
    uint8_t drive = 0;        // AL
    uint8_t code = 0;         // DI low byte
    pc::FarAddress header{};  // BP:SI
};

class DosKernelTest : public ::testing::Test {
protected:
    DosKernelTest() {
        settings.drives = {{'C', disk.Path()}};
        settings.currentDrive = 'C';
        settings.currentDirectory = "\\";
    }
    ~DosKernelTest() override { CriticalHandlerBody() = nullptr; }

    // The kernel, made on first use from the settings as they are then.
    pc::DosKernel& Dos() {
        if (!kernel_) kernel_ = std::make_unique<pc::DosKernel>(link, settings);
        return *kernel_;
    }

    // Installs `body` as the program's interrupt 24h handler.
    void InstallCriticalHandler(std::function<void(pc::InterruptFrame&)> body) {
        CriticalHandlerBody() = std::move(body);
        Dos().SetVector(pc::kCriticalErrorInterrupt, link.AddressOf(&TestCriticalHandler));
    }

    // A handler that records each call and answers `answer`.
    void AnswerCriticalErrors(uint8_t answer) {
        InstallCriticalHandler([this, answer](pc::InterruptFrame& frame) {
            calls.push_back({static_cast<uint8_t>(frame.ax >> 8),
                             static_cast<uint8_t>(frame.ax & 0xFF),
                             static_cast<uint8_t>(frame.di & 0xFF),
                             {frame.bp, frame.si}});
            frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | answer);
        });
    }

    // Writes `content` to a new DOS file through the kernel.
    void WriteThroughDos(const char* path, const std::string& content) {
        const pc::DosResult<uint16_t> created = Dos().Create(path, 0);
        ASSERT_TRUE(created.ok()) << path << " error " << created.error;
        const pc::DosResult<uint16_t> written =
            Dos().Write(created.value, content.data(), static_cast<uint16_t>(content.size()));
        ASSERT_TRUE(written.ok());
        ASSERT_EQ(written.value, content.size());
        ASSERT_TRUE(Dos().Close(created.value).ok());
    }

    mvtest::TempDirectory disk;
    TestFiles files;
    FakeHost host{files};
    FakeLink link{host};
    pc::MachineSettings settings;
    std::vector<CriticalCall> calls;

private:
    std::unique_ptr<pc::DosKernel> kernel_;
};

}  // namespace dostest
