// The program's command line, as DOS hands it over when it loads the
// program: argument 0 the program's own DOS path, the others the texts the
// host started it with. The host's texts are UTF-8, the program reads code
// page 437: each argument is given as the environment is (its DOS form,
// else its bytes as they stand), and an argument the program hands on to
// the program it starts in its place goes back to the host's form here,
// the one way in and the one way out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

class DosCommandLine {
public:
    DosCommandLine() = default;
    // The vector points into the arguments: it is not copied with them.
    DosCommandLine(const DosCommandLine&) = delete;
    DosCommandLine& operator=(const DosCommandLine&) = delete;

    // Argument 0 `programPath` (DOS form already), then `hostArguments`.
    void Load(const std::string& programPath, const std::vector<std::string>& hostArguments);

    // The arguments as the program reads them: argc and a NULL-ended argv,
    // valid until the next Load.
    [[nodiscard]] int Count() const { return static_cast<int>(arguments_.size()); }
    [[nodiscard]] char** Vector() { return pointers_.data(); }

    // The host form of a text the program passes on as an argument. One
    // that is an argument given as it stood, or the beginning of one (a
    // program may keep no more of an argument than its field holds), goes
    // back as those bytes; any other is code page 437 and goes back in
    // UTF-8, which gives an argument that had a DOS form, or its beginning,
    // back exactly as it came. A text of the program's own that happens to
    // begin an argument given as it stood is taken for that argument.
    [[nodiscard]] std::string HostArgumentOf(std::string_view dosArgument) const;

private:
    struct Argument {
        std::string dosText;
        bool asItStands = false;  // the host's text had no DOS form
    };
    std::vector<Argument> arguments_;
    std::vector<char*> pointers_;
};

}  // namespace pc
