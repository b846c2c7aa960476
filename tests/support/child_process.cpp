/*
 * Forks a child, gathers the bytes it writes to a pipe and reaps it. RunChild drains the pipe
 * until end of file or the deadline and only then waits for the exit status, so a report larger
 * than the pipe's buffer cannot leave both processes waiting on each other. WriteAll sends a whole
 * buffer through a descriptor such as the one handed to the child.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace mvtest {
namespace {

constexpr std::size_t kReadChunk = 65536;

int WaitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept only part: if 4 of 10 bytes go out, the next round starts at offset 4
        // with 6 left.
        const ssize_t moved = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (moved < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

ChildResult RunChild(const std::function<void(int reportFd)>& child, std::chrono::milliseconds limit) {
    ChildResult result;
    int pipeEnds[2] = {-1, -1};
    // O_CLOEXEC keeps a program the child executes from holding the write end open and delaying
    // end of file.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::perror("mvtest: pipe");
        result.status = -1;
        return result;
    }
    // Whatever is buffered now would otherwise be written twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("mvtest: fork");
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        result.status = -1;
        return result;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        child(pipeEnds[1]);
        // _exit skips stdio's flushing, so the child's buffered output goes out here.
        std::fflush(nullptr);
        ::_exit(kChildReturned);
    }
    ::close(pipeEnds[1]);

    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    uint8_t chunk[kReadChunk];
    for (;;) {
        // Recomputed each round from a fixed deadline, so neither signals nor a steady trickle of
        // bytes extend the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.hung = true;
            break;
        }
        pollfd watch{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;  // the limit is checked above
        if (ready < 0) break;
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the child closed its end: it is ending
        result.report.insert(result.report.end(), chunk, chunk + got);
    }
    ::close(pipeEnds[0]);
    // The kill precedes the wait below, which has no limit of its own.
    if (result.hung) {
        std::fprintf(stderr, "mvtest: the child did not finish within %lld ms; killed\n",
                     static_cast<long long>(limit.count()));
        ::kill(pid, SIGKILL);
    }
    result.status = WaitForChild(pid);
    return result;
}

}  // namespace mvtest
