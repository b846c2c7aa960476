// Text from outside the program (an environment value, a path) written on
// standard error, which is the user's terminal: a control character in it
// would be taken as a command by the terminal, so it is spelt as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace host {

[[nodiscard]] std::string PrintableText(std::string_view text);

}  // namespace host
