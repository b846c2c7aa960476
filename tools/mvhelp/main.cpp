// mvhelp: builds MV.HLP from the help sources and reads it back.
//
//   mvhelp build DIRECTORY -o FILE   every NUMBER.txt of DIRECTORY into FILE
//   mvhelp list FILE                 the index: number, offset, bytes, lines
//   mvhelp dump FILE NUMBER          the text of NUMBER, as UTF-8
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mvhelp/help_compiler.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: mvhelp build DIRECTORY -o FILE\n"
                 "       mvhelp list FILE\n"
                 "       mvhelp dump FILE NUMBER\n";
    return kExitUsage;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written under a temporary name and renamed: a failed build never leaves
// half a help file where the old one was.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Build(const std::string& directory, const std::string& output) {
    mvhelp::Problems problems;
    std::vector<mvhelp::HelpText> texts = mvhelp::ReadSources(directory, problems);
    if (!problems.Any() && texts.empty()) problems.messages.push_back(directory + ": no help texts (NUMBER.txt)");
    std::vector<uint8_t> file;
    if (!problems.Any()) file = mvhelp::BuildHelpFile(std::move(texts), problems);
    if (problems.Any()) {
        for (const std::string& message : problems.messages) std::cerr << "mvhelp: " << message << "\n";
        return kExitFailed;
    }
    if (!WriteFile(output, file)) {
        std::cerr << "mvhelp: " << output << ": cannot be written\n";
        return kExitFailed;
    }
    return kExitOk;
}

int List(const std::string& path) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) {
        std::cerr << "mvhelp: " << path << ": cannot be read\n";
        return kExitFailed;
    }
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
        std::cerr << "mvhelp: " << numberText << ": not a help number\n";
        return kExitUsage;
    }
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) {
        std::cerr << "mvhelp: " << path << ": cannot be read\n";
        return kExitFailed;
    }
    std::string text;
    if (!mvhelp::DumpHelpText(file, static_cast<int16_t>(number), text)) {
        std::cerr << "mvhelp: " << path << " has no text for " << number << "\n";
        return kExitFailed;
    }
    std::cout << text;
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 4 && arguments[0] == "build" && arguments[2] == "-o")
        return Build(arguments[1], arguments[3]);
    if (arguments.size() == 2 && arguments[0] == "list") return List(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "dump") return Dump(arguments[1], arguments[2]);
    return Usage();
}
