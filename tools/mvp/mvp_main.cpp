// mvp: printer descriptions as text, for scripts and for version control.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/printable_text.h"
#include "tools/mvp/description_text.h"
#include "tools/mvp/diagnostics.h"
#include "tools/mvp/file_io.h"
#include "tools/mvp/input_limits.h"
#include "tools/mvp/record_rules.h"
#include "tools/mvp/test_page.h"

namespace {

using mvp::ExitStatus;

// The one name handed to every report, to the common options and to the final flush, so all
// messages carry the same prefix.
constexpr char kProgram[] = "mvp";

// Printed on standard output for --help and on standard error after a wrong command line; its list
// of commands has to stay in step with the comparisons in Run.
constexpr char kUsage[] =
    "Usage: mvp show FILE.MVP [-o TEXT]      print a description as text\n"
    "       mvp build TEXT -o FILE.MVP       make the description a text gives\n"
    "       mvp check FILE.MVP...            say what breaks a description's rules\n"
    "       mvp testpage [--text] FILE.MVP [-o OUT]\n"
    "                                        the bytes of a page that proves the\n"
    "                                        description on its printer, or with\n"
    "                                        --text that page for a terminal\n"
    "       mvp --help | --version\n"
    "\n"
    "A file name of - is standard input or output. `mvp show` then `mvp build`\n"
    "gives back the very bytes of any file it reads. Problems go to standard\n"
    "error as \"mvp: FILE:LINE:COLUMN: message\"; the exit status is 0 for\n"
    "success, 1 for a problem in a file, 2 for a wrong command line. See mvp(1)\n"
    "for the text's grammar and how much is read.\n";

// Binds the program's name and usage, so a command can print its complaint and leave in one return
// statement.
ExitStatus Misuse(const std::string& problem) { return mvp::Misuse(kProgram, problem, kUsage); }

// "mvp: NAME: message": a problem with a file as a whole.
ExitStatus Problem(const std::string& name, const std::string& message) {
    // Line and column keep their default 0, so the place is the file alone, as in "mvp: a.mvp:
    // cannot be read: ...".
    mvp::ReportProblem(kProgram, {.file = name}, message);
    return ExitStatus::Finding;
}

// "FILE -o OUT" in either order; false when anything else is given.
bool InputAndOutput(const std::vector<std::string>& arguments, std::string& input, std::string& output) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The word after -o is taken whatever it looks like, and ++i steps over it: for "a.mvp -o
        // b.txt", i = 1 stores b.txt and the loop ends. A last -o with nothing after it, or a
        // second one once an output is set, falls through and is refused for its leading dash.
        if (arguments[i] == "-o" && i + 1 < arguments.size() && output.empty()) {
            output = arguments[++i];
        } else if (input.empty() && (arguments[i] == "-" || arguments[i].rfind('-', 0) != 0)) {
            input = arguments[i];
        } else {
            // Reached by a second file name or an unknown option; a file whose name begins with a
            // dash has to be given as ./-name.
            return false;
        }
    }
    // A missing output is no failure here: it stays empty, and each caller decides whether that
    // means standard output or misuse.
    return !input.empty();
}

ExitStatus Show(const std::vector<std::string>& arguments) {
    std::string input;
    std::string output;
    if (!InputAndOutput(arguments, input, output)) return Misuse("show takes one file and an optional -o TEXT");
    std::string error;
    const auto file = mvp::ReadWholeFile(input, mvp::kDescriptionFileLimit, error);
    if (!file) return Problem(input, "cannot be read: " + error);
    const std::string text = mvp::DescriptionToText(*file);
    if (output.empty()) output = "-";
    if (!mvp::WriteWholeFile(output, std::vector<uint8_t>(text.begin(), text.end()), error))
        return Problem(output, "cannot be written: " + error);
    return ExitStatus::Success;
}

ExitStatus Build(const std::vector<std::string>& arguments) {
    std::string input;
    std::string output;
    // Unlike show, build has no default output; standard output must be asked for with "-o -".
    if (!InputAndOutput(arguments, input, output) || output.empty()) return Misuse("build takes one text and -o FILE");
    std::string error;
    const auto text = mvp::ReadWholeFile(input, mvp::kDescriptionTextLimit, error);
    if (!text) return Problem(input, "cannot be read: " + error);
    // The view borrows the bytes held by text, which therefore has to outlive the parse.
    const mvp::BuiltFile built =
        mvp::DescriptionFromText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    // Each message quotes the text's own words already spelt out.
    for (const mvp::TextError& problem : built.errors)
        mvp::ReportProblem(kProgram, {.file = input, .line = problem.line, .column = problem.column}, problem.message);
    // All errors have been reported by now, and leaving before the write keeps an existing output
    // file untouched.
    if (!built.ok()) return ExitStatus::Finding;
    if (!mvp::WriteWholeFile(output, built.bytes, error)) return Problem(output, "cannot be written: " + error);
    return ExitStatus::Success;
}

// "FILE: ok" on standard output for each sound file; each broken rule, as
// every problem, on standard error.
ExitStatus Check(const std::vector<std::string>& files) {
    // Every word is taken as a file name, without InputAndOutput, so "check -o" looks for a file
    // called -o.
    if (files.empty()) return Misuse("check takes one or more files");
    ExitStatus result = ExitStatus::Success;
    for (const std::string& name : files) {
        std::string error;
        const auto file = mvp::ReadWholeFile(name, mvp::kDescriptionFileLimit, error);
        if (!file) {
            // The result only ever moves from Success to Finding, so a later sound file cannot
            // hide an earlier problem: with the second of three files unreadable, the third is
            // still checked and the status is 1.
            result = Problem(name, "cannot be read: " + error);
            continue;
        }
        const std::vector<std::string> broken = mvp::BrokenRecordRules(*file);
        if (broken.empty()) std::printf("%s: ok\n", host::PrintableText(name).c_str());
        for (const std::string& rule : broken) result = Problem(name, rule);
    }
    return result;
}

// The page goes to a printer, so only a whole description makes one: a
// file of another size holds no codes the program could trust, and a short
// one would have its missing codes sent as NULs.
ExitStatus TestPage(std::vector<std::string> arguments) {
    const auto text = std::find(arguments.begin(), arguments.end(), "--text");
    const bool forTerminal = text != arguments.end();
    // Taken out before InputAndOutput sees it, which would refuse it as an unknown option; this is
    // why the arguments come by value. Only the first is removed, so a second --text is misuse.
    if (forTerminal) arguments.erase(text);
    std::string input;
    std::string output;
    if (!InputAndOutput(arguments, input, output))
        return Misuse("testpage takes one file, an optional --text and an optional -o OUT");
    // Set before the terminal test, so that leaving out -o and giving "-o -" are treated alike.
    if (output.empty()) output = "-";
    // The page's codes are the description's, and a terminal would obey
    // them as its own (a title, the clipboard, a key's meaning): only the
    // text form is written to one.
    if (!forTerminal && output == "-" && ::isatty(STDOUT_FILENO) == 1)
        return Misuse(
            "testpage writes printer codes, not for a terminal: pipe it to the printer, give -o, or add --text");
    std::string error;
    const auto file = mvp::ReadWholeFile(input, mvp::kDescriptionFileLimit, error);
    if (!file) return Problem(input, "cannot be read: " + error);
    // The copy below fills a record of fixed size and relies on this exact match. The read limit
    // admits up to 64 records, so a file of two records is read in full and refused here with its
    // size.
    if (file->size() != mv::DescriptionBytes)
        return Problem(input,
                       "is " + std::to_string(file->size()) + " bytes long, not 1024: not a printer description");
    mvp::RecordBytes record{};
    std::copy(file->begin(), file->end(), record.begin());
    const mvp::TestPage page = mvp::MakeTestPage(record, input);
    std::vector<uint8_t> bytes = mvp::TestPageBytes(page);
    // Both forms come from the same page, so the text shows the very pieces the printer would get.
    if (forTerminal) {
        const std::string shown = mvp::TestPageText(page);
        bytes.assign(shown.begin(), shown.end());
    }
    if (!mvp::WriteWholeFile(output, bytes, error)) return Problem(output, "cannot be written: " + error);
    return ExitStatus::Success;
}

ExitStatus Run(int argc, char** argv) {
    // What follows needs argv[1]; with argc 2 the range from argv + 2 is empty and the command
    // gets no arguments.
    if (argc < 2) return Misuse("a command is needed");
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (const auto answered = mvp::AnswerCommonOption(kProgram, command, arguments.size(), kUsage)) return *answered;
    if (command == "show") return Show(arguments);
    if (command == "build") return Build(arguments);
    if (command == "check") return Check(arguments);
    if (command == "testpage") return TestPage(arguments);
    // The command is spelt out here because reporting does so only for file names, not for words a
    // message quotes.
    return Misuse("unknown command \"" + host::PrintableText(command) + "\"");
}

}  // namespace

// Run has finished before FinalExitCode flushes, so the "ok" lines check leaves in the stdio
// buffer are covered and their loss changes the exit status.
int main(int argc, char** argv) { return mvp::FinalExitCode(kProgram, Run(argc, argv)); }
