// mvhelp: builds MV.HLP from the help sources and reads it back.
//
//   mvhelp build DIRECTORY -o FILE   every NUMBER.txt of DIRECTORY into FILE
//   mvhelp list FILE                 the index: number, offset, bytes, lines
//   mvhelp dump FILE NUMBER          the text of NUMBER, as UTF-8
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/printable_text.h"
#include "tools/mvhelp/help_compiler.h"
#include "tools/mvhelp/input_limits.h"
#include "tools/mvp/file_io.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: mvhelp build DIRECTORY -o FILE   make a help file of DIRECTORY's NUMBER.txt\n"
    "       mvhelp list FILE                 print its index: number, offset, bytes, lines\n"
    "       mvhelp dump FILE NUMBER          print the text of NUMBER as UTF-8\n"
    "       mvhelp --help | --version\n"
    "\n"
    "A file name of - is standard input or output. See mvhelp(1) for what a\n"
    "source may hold.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string error;
    auto file = mvp::ReadWholeFile(path, mvhelp::kHelpFileLimit, error);
    if (!file) {
        std::fprintf(stderr, "mvhelp: %s: cannot be read: %s\n", host::PrintableText(path).c_str(), error.c_str());
        return false;
    }
    bytes = std::move(*file);
    return true;
}

int Build(const std::string& directory, const std::string& output) {
    mvhelp::Problems problems;
    std::vector<mvhelp::HelpText> texts = mvhelp::ReadSources(directory, problems);
    if (!problems.Any() && texts.empty())
        problems.messages.push_back(host::PrintableText(directory) + ": no help texts (NUMBER.txt)");
    std::vector<uint8_t> file;
    if (!problems.Any()) file = mvhelp::BuildHelpFile(std::move(texts), problems);
    if (problems.Any()) {
        // Each message has spelt out the names it quotes.
        for (const std::string& message : problems.messages) std::cerr << "mvhelp: " << message << "\n";
        return kExitFailed;
    }
    // A new file, synced and put in place: a failed build never leaves
    // half a help file where the old one was.
    std::string error;
    if (!mvp::WriteWholeFile(output, file, error)) {
        std::cerr << "mvhelp: " << host::PrintableText(output) << ": cannot be written: " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

int List(const std::string& path) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return kExitFailed;
    bool whole = true;
    std::cout << "number  offset  bytes  lines\n";
    for (const mvhelp::IndexEntry& entry : mvhelp::ListHelpFile(file)) {
        std::printf("%6d  %6u  %5u  %5u%s\n", entry.number, static_cast<unsigned>(entry.offset), entry.bytes,
                    entry.lines, entry.ended ? "" : "  (no FFh within 4800 bytes)");
        whole = whole && entry.ended;
    }
    return whole ? kExitOk : kExitFailed;
}

int Dump(const std::string& path, const std::string& numberText) {
    int number = 0;
    const auto parsed = std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
    if (parsed.ec != std::errc{} || parsed.ptr != numberText.data() + numberText.size() || number < INT16_MIN ||
        number > INT16_MAX) {
        std::cerr << "mvhelp: " << host::PrintableText(numberText) << ": not a help number\n";
        return kExitUsage;
    }
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return kExitFailed;
    std::string text;
    if (!mvhelp::DumpHelpText(file, static_cast<int16_t>(number), text)) {
        std::cerr << "mvhelp: " << host::PrintableText(path) << " has no text for " << number << "\n";
        return kExitFailed;
    }
    std::cout << text;
    return kExitOk;
}

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return kExitOk;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "mvhelp " << MVINST_VERSION << "\n";
        return kExitOk;
    }
    if (arguments.size() == 4 && arguments[0] == "build" && arguments[2] == "-o")
        return Build(arguments[1], arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "list") return List(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "dump") return Dump(arguments[1], arguments[2]);
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    const int result = Run(std::vector<std::string>(argv + 1, argv + argc));
    // std::cout writes through the C stream: one flush serves both.
    std::string error;
    if (!mvp::FlushStandardOutput(error)) {
        std::cerr << "mvhelp: standard output: cannot be written: " << error << "\n";
        return kExitFailed;
    }
    return result;
}
