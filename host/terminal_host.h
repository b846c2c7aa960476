// host::Host for the real terminal: frames through the renderer, input from
// stdin through the key decoder, the local wall clock, the POSIX files,
// exec and exit with the terminal given back first. terminal::Open must
// have succeeded before one is made; one exists per process.
#pragma once

#include <string>
#include <vector>

#include "host/directory_watch.h"
#include "host/held_input.h"
#include "host/key_decoder.h"
#include "host/posix_file_system.h"
#include "host/renderer.h"
#include "host/terminal.h"
#include "pc/host_interface.h"

namespace host {

class TerminalHost final : public Host {
public:
    // `rows`: the rows the PC screen shows at start; a terminal smaller
    // than 80 x rows is asked once to become that size.
    TerminalHost(const TerminalProfile& profile, TerminalSize size, uint16_t rows);

    void Present(const Frame& frame) override;
    bool WaitForInput(const TimeOfDay& deadline, std::vector<InputEvent>& events) override;
    [[nodiscard]] bool WatchDirectory(const std::string& directory) override;
    TimeOfDay Now() override;
    FileSystem& Files() override;
    void Bell() override;
    [[nodiscard]] int Exec(const ExecRequest& request) override;
    [[noreturn]] void Exit(int code) override;

private:
    class TerminalSink final : public ByteSink {
    public:
        void Write(const char* data, std::size_t size) override { terminal::Write(data, size); }
    };

    void HandleNotices(std::vector<InputEvent>& events);
    void TakeBack(std::vector<InputEvent>* events);
    bool ReadInput(std::vector<InputEvent>& events);
    void Resized(std::vector<InputEvent>* events);
    void FollowScreenPlace();
    void AwaitAnswers();

    TerminalSink sink_;
    Renderer renderer_;
    KeyDecoder decoder_;
    HeldInput held_;
    DirectoryWatch watch_;
    PosixFileSystem files_;
    TerminalSize size_;
    TerminalSize asked_{};          // the size asked for until the terminal becomes it
    bool asksColours_ = false;      // the terminal is asked its colours each time it is taken
    bool awaitingAnswers_ = false;  // asked, and its last answer has not come yet
    // Why the last program could not be started, said on standard error
    // once the terminal has been given back at the end.
    std::string execFailure_;
};

}  // namespace host
