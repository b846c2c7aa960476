// mvp: printer descriptions as text, for scripts and for version control.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/printable_text.h"
#include "tools/mvp/description_text.h"
#include "tools/mvp/file_io.h"
#include "tools/mvp/input_limits.h"
#include "tools/mvp/record_rules.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBroken = 1;  // a file breaks the rules, or a text cannot be read
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "Usage: mvp show FILE.MVP [-o TEXT]      print a description as text\n"
    "       mvp build TEXT -o FILE.MVP       make the description a text gives\n"
    "       mvp check FILE.MVP...            say what breaks a description's rules\n"
    "       mvp --help | --version\n"
    "\n"
    "A file name of - is standard input or output. `mvp show` then `mvp build`\n"
    "gives back the very bytes of any file it reads. See mvp(1) for the text's\n"
    "grammar and how much is read.\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "mvp: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

// "mvp: NAME: cannot be read: why", the name spelt out for the terminal.
void SayCannot(const char* what, const std::string& name, const std::string& error) {
    std::fprintf(stderr, "mvp: %s: cannot be %s: %s\n", host::PrintableText(name).c_str(), what, error.c_str());
}

// "FILE -o OUT" in either order; false when anything else is given.
bool InputAndOutput(const std::vector<std::string>& arguments, std::string& input, std::string& output) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "-o" && i + 1 < arguments.size() && output.empty()) {
            output = arguments[++i];
        } else if (input.empty() && (arguments[i] == "-" || arguments[i].rfind('-', 0) != 0)) {
            input = arguments[i];
        } else {
            return false;
        }
    }
    return !input.empty();
}

int Show(const std::vector<std::string>& arguments) {
    std::string input;
    std::string output;
    if (!InputAndOutput(arguments, input, output)) return Usage("show takes one file and an optional -o TEXT");
    std::string error;
    const auto file = mvp::ReadWholeFile(input, mvp::kDescriptionFileLimit, error);
    if (!file) {
        SayCannot("read", input, error);
        return kExitBroken;
    }
    const std::string text = mvp::DescriptionToText(*file);
    if (output.empty()) output = "-";
    if (!mvp::WriteWholeFile(output, std::vector<uint8_t>(text.begin(), text.end()), error)) {
        SayCannot("written", output, error);
        return kExitBroken;
    }
    return kExitOk;
}

int Build(const std::vector<std::string>& arguments) {
    std::string input;
    std::string output;
    if (!InputAndOutput(arguments, input, output) || output.empty()) return Usage("build takes one text and -o FILE");
    std::string error;
    const auto text = mvp::ReadWholeFile(input, mvp::kDescriptionTextLimit, error);
    if (!text) {
        SayCannot("read", input, error);
        return kExitBroken;
    }
    const mvp::BuiltFile built =
        mvp::DescriptionFromText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    for (const mvp::TextError& problem : built.errors) {
        // The message quotes the text's own words already spelt out.
        std::fprintf(stderr, "%s:%zu:%zu: %s\n", host::PrintableText(input).c_str(), problem.line, problem.column,
                     problem.message.c_str());
    }
    if (!built.ok()) return kExitBroken;
    if (!mvp::WriteWholeFile(output, built.bytes, error)) {
        SayCannot("written", output, error);
        return kExitBroken;
    }
    return kExitOk;
}

int Check(const std::vector<std::string>& files) {
    if (files.empty()) return Usage("check takes one or more files");
    int result = kExitOk;
    for (const std::string& name : files) {
        std::string error;
        const std::string named = host::PrintableText(name);
        const auto file = mvp::ReadWholeFile(name, mvp::kDescriptionFileLimit, error);
        if (!file) {
            std::printf("%s: cannot be read: %s\n", named.c_str(), error.c_str());
            result = kExitBroken;
            continue;
        }
        const std::vector<std::string> broken = mvp::BrokenRecordRules(*file);
        if (broken.empty()) std::printf("%s: ok\n", named.c_str());
        for (const std::string& rule : broken) std::printf("%s: %s\n", named.c_str(), rule.c_str());
        if (!broken.empty()) result = kExitBroken;
    }
    return result;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage("a command is needed");
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command == "--version") {
        std::printf("mvp %s\n", MVINST_VERSION);
        return kExitOk;
    }
    if (command == "show") return Show(arguments);
    if (command == "build") return Build(arguments);
    if (command == "check") return Check(arguments);
    return Usage("unknown command \"" + host::PrintableText(command) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    const int result = Run(argc, argv);
    std::string error;
    if (!mvp::FlushStandardOutput(error)) {
        std::fprintf(stderr, "mvp: standard output: cannot be written: %s\n", error.c_str());
        return kExitBroken;
    }
    return result;
}
