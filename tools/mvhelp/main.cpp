// mvhelp: builds MV.HLP from the help sources and reads it back.
//
//   mvhelp build DIRECTORY -o FILE   every NUMBER.txt of DIRECTORY into FILE
//   mvhelp list FILE                 the index: number, offset, bytes, lines
//   mvhelp dump FILE NUMBER          the text of NUMBER, as UTF-8
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/printable_text.h"
#include "tools/mvhelp/help_compiler.h"
#include "tools/mvhelp/input_limits.h"
#include "tools/mvp/diagnostics.h"
#include "tools/mvp/file_io.h"

namespace {

using mvp::ExitStatus;

constexpr char kProgram[] = "mvhelp";

constexpr char kUsage[] =
    "Usage: mvhelp build DIRECTORY -o FILE   make a help file of DIRECTORY's NUMBER.txt\n"
    "       mvhelp list FILE                 print its index: number, offset, bytes, lines\n"
    "       mvhelp dump FILE NUMBER          print the text of NUMBER as UTF-8\n"
    "       mvhelp --help | --version\n"
    "\n"
    "A file name of - is standard input or output. Problems go to standard\n"
    "error as \"mvhelp: FILE:LINE:COLUMN: message\"; the exit status is 0 for\n"
    "success, 1 for a problem in a file, 2 for a wrong command line. See\n"
    "mvhelp(1) for what a source may hold.\n";

ExitStatus Misuse(const std::string& problem) { return mvp::Misuse(kProgram, problem, kUsage); }

// "mvhelp: NAME: message": a problem with a file as a whole.
ExitStatus Problem(const std::string& name, const std::string& message) {
    // Returns the status as well, so that a caller can report and leave in one statement.
    mvp::ReportProblem(kProgram, {.file = name}, message);
    return ExitStatus::Finding;
}

// On failure the message has already been given and `bytes` is unchanged; the caller has only to
// return Finding.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string error;
    auto file = mvp::ReadWholeFile(path, mvhelp::kHelpFileLimit, error);
    if (!file) {
        (void)Problem(path, "cannot be read: " + error);
        return false;
    }
    bytes = std::move(*file);
    return true;
}

ExitStatus Build(const std::string& directory, const std::string& output) {
    mvhelp::Problems problems;
    std::vector<mvhelp::HelpText> texts = mvhelp::ReadSources(directory, problems);
    // Said only when nothing else went wrong: an unreadable directory also yields no texts, but
    // has its own message by now.
    if (!problems.Any() && texts.empty()) return Problem(directory, "no help texts (NUMBER.txt)");
    std::vector<uint8_t> file;
    // Skipped after a source problem, since the texts may then lack lines or whole files. The
    // build can add problems of its own, hence the second test below.
    if (!problems.Any()) file = mvhelp::BuildHelpFile(std::move(texts), problems, output);
    if (problems.Any()) {
        // Each message has its place and has spelt out the names it quotes.
        for (const std::string& message : problems.messages) mvp::Report(kProgram, message);
        return ExitStatus::Finding;
    }
    // A new file, synced and put in place: a failed build never leaves
    // half a help file where the old one was.
    std::string error;
    // The output path is first touched here, after every check has passed, so a problem in a
    // source leaves the old help file alone.
    if (!mvp::WriteWholeFile(output, file, error)) return Problem(output, "cannot be written: " + error);
    return ExitStatus::Success;
}

ExitStatus List(const std::string& path) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return ExitStatus::Finding;
    ExitStatus result = ExitStatus::Success;
    std::printf("number  offset  bytes  lines\n");
    for (const mvhelp::IndexEntry& entry : mvhelp::ListHelpFile(file)) {
        std::printf("%6d  %6u  %5u  %5u%s\n", entry.number, static_cast<unsigned>(entry.offset), entry.bytes,
                    entry.lines, entry.ended ? "" : "  (no FFh within 4800 bytes)");
        if (!entry.ended) {
            // The listing goes on after such a text, so every entry is printed; the status stays
            // Finding even if later entries are in order.
            result = Problem(path, "the text of " + std::to_string(entry.number) +
                                       " has no FFh within the 4800 bytes the viewer reads");
        }
    }
    return result;
}

ExitStatus Dump(const std::string& path, const std::string& numberText) {
    int number = 0;
    // Takes a leading minus but no plus sign or space. The end pointer must reach the end of the
    // argument, which refuses "800x"; an empty argument fails as well.
    const auto parsed = std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
    // The range test keeps the cast to int16_t below from changing the number: 66336 would
    // otherwise turn into 800 and print the wrong text.
    if (parsed.ec != std::errc{} || parsed.ptr != numberText.data() + numberText.size() || number < INT16_MIN ||
        number > INT16_MAX) {
        return Misuse(host::PrintableText(numberText) + ": not a help number");
    }
    // Read only after the number has been accepted, so a mistyped number is a wrong command line
    // whether or not the file exists.
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return ExitStatus::Finding;
    std::string text;
    if (!mvhelp::DumpHelpText(file, static_cast<int16_t>(number), text))
        return Problem(path, "no text for " + std::to_string(number));
    // No newline is added, as DumpHelpText ends each line with one.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return ExitStatus::Success;
}

ExitStatus Run(const std::vector<std::string>& arguments) {
    // Has to come first, as the next line takes element 0.
    if (arguments.empty()) return Misuse("a command is needed");
    const std::string& command = arguments[0];
    // Counts the command itself: the 4 that build asks for are build, DIRECTORY, -o and FILE.
    const std::size_t count = arguments.size();
    // Common options are tried before the command names; an empty answer means that `command` was
    // none of them. It is given the number of arguments after the first.
    if (const auto answered = mvp::AnswerCommonOption(kProgram, command, count - 1, kUsage)) return *answered;
    if (command == "build") {
        if (count != 4 || arguments[2] != "-o") return Misuse("build takes a directory and -o FILE");
        return Build(arguments[1], arguments[3]);
    }
    if (command == "list") {
        if (count != 2) return Misuse("list takes one help file");
        return List(arguments[1]);
    }
    if (command == "dump") {
        if (count != 3) return Misuse("dump takes a help file and a help number");
        return Dump(arguments[1], arguments[2]);
    }
    return Misuse("unknown command \"" + host::PrintableText(command) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is left out, so the command is argument 0 in Run. Every outcome comes
    // back here as a status, which FinalExitCode turns into the exit code.
    return mvp::FinalExitCode(kProgram, Run(std::vector<std::string>(argv + 1, argv + argc)));
}
