#include "pc/dos/process.h"

#include <cerrno>
#include <cstring>

#include "pc/dos/code_page.h"
#include "pc/dos/services.h"

namespace pc {
namespace {

constexpr char kEquals = '=';

}  // namespace

DosEnvironment::DosEnvironment(const std::vector<std::string>& entries) : entries_(entries) {
    for (const std::string& entry : entries_) {
        const std::size_t equals = entry.find(kEquals);
        // DOS strings are NUL-ended: an entry holding a NUL, or without a
        // name before its "=", cannot be one.
        if (equals == std::string::npos || equals == 0 || entry.find('\0') != std::string::npos) continue;
        // The program reads code page 437 (a path in MV, say); an entry
        // without that form is given as it stands. An exec passes the host
        // entries themselves.
        const std::string text = DosTextOfGiven(entry).dosText;
        block_.insert(block_.end(), text.begin(), text.end());
        block_.push_back('\0');
    }
    block_.push_back('\0');  // the empty string that ends the block
}

const char* DosEnvironment::Value(const char* name) const {
    if (name == nullptr || *name == '\0') return nullptr;
    const std::size_t nameLength = std::strlen(name);
    const char* entry = block_.data();
    while (*entry != '\0') {
        const std::size_t length = std::strlen(entry);
        if (length > nameLength && entry[nameLength] == kEquals && std::memcmp(entry, name, nameLength) == 0) {
            return entry + nameLength + 1;
        }
        entry += length + 1;
    }
    return nullptr;
}

host::ExecRequest MakeExecRequest(const std::string& hostPath, const char* programPath, const char* const* arguments,
                                  const DosCommandLine& commandLine, const DosEnvironment& environment) {
    host::ExecRequest request;
    request.hostPath = hostPath;
    if (arguments != nullptr) {
        for (const char* const* argument = arguments; *argument != nullptr; ++argument) {
            request.arguments.push_back(commandLine.HostArgumentOf(*argument));
        }
    }
    if (request.arguments.empty()) request.arguments.push_back(commandLine.HostArgumentOf(programPath));
    request.environment = environment.Entries();
    return request;
}

uint16_t ExecError(int error) {
    switch (error < 0 ? -error : error) {
        case ENOENT:
            return kDosFileNotFound;
        case EACCES:
            return kDosAccessDenied;
        case ENOEXEC:
            return kDosInvalidFormat;
        case ENOMEM:
            return kDosInsufficientMemory;
        default:
            return kDosGeneralFailure;
    }
}

}  // namespace pc
