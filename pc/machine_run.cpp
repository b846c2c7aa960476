// Loading and running the program, and its end through DOS.
#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

void Machine::Run(ProgramEntry entry, const std::vector<std::string>& arguments) {
    argumentStorage_.clear();
    argumentStorage_.push_back(settings_.programPath);
    argumentStorage_.insert(argumentStorage_.end(), arguments.begin(), arguments.end());
    // The pointers are taken once every string is in place, so they stay valid.
    argumentPointers_.clear();
    for (std::string& argument : argumentStorage_) argumentPointers_.push_back(argument.data());
    argumentPointers_.push_back(nullptr);
    const int code = entry(static_cast<int>(argumentStorage_.size()), argumentPointers_.data());
    DosExit(static_cast<uint8_t>(code));
}

}  // namespace pc
