/*
 * Keeps the program's arguments in DOS form together with an argv that points into their text, and
 * turns texts the program passes on back into host form. HostArgumentOf relies on the marks Load
 * stored with each argument.
 */
#include "pc/dos/command_line.h"

#include "pc/dos/code_page.h"

namespace pc {

void DosCommandLine::Load(const std::string& programPath, const std::vector<std::string>& hostArguments) {
    arguments_.clear();
    arguments_.reserve(hostArguments.size() + 1);
    arguments_.push_back({programPath, false});
    for (const std::string& hostArgument : hostArguments) {
        GivenText given = DosTextOfGiven(hostArgument);
        arguments_.push_back({std::move(given.dosText), given.asItStands});
    }
    // The pointers are taken once every argument is in place, so they stay valid.
    pointers_.clear();
    pointers_.reserve(arguments_.size() + 1);
    for (Argument& argument : arguments_) pointers_.push_back(argument.dosText.data());
    pointers_.push_back(nullptr);
}

std::string DosCommandLine::HostArgumentOf(std::string_view dosArgument) const {
    for (const Argument& argument : arguments_) {
        // Argument 0 is stored unmarked, so it never matches here. An empty text comes back empty
        // either way.
        if (argument.asItStands && std::string_view(argument.dosText).starts_with(dosArgument)) {
            return std::string(dosArgument);
        }
    }
    return HostTextOf(dosArgument);
}

}  // namespace pc
