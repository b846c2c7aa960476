#include "tests/package/standard_output.h"

#include <chrono>

#include "tests/common/temp_directory.h"

namespace packagetest {

namespace {

// cpack strips and packs the whole installation: seconds, more under the
// sanitizers; the limit only keeps a hung tool from holding the run.
constexpr std::chrono::minutes kLimit{3};

}  // namespace

Answer RunForOutput(const std::string& program, const std::vector<std::string>& arguments, char** environment) {
    const mvtest::TempDirectory scratch("mvoutput");
    const std::string outputFile = scratch.File("stdout");
    scratch.WriteText("stdout", "");
    tooltest::RunOptions options;
    options.environment = environment;
    options.outputTo = outputFile.c_str();
    options.limit = kLimit;
    Answer answer;
    answer.run = tooltest::RunProgram(program, arguments, options);
    answer.standardOutput = scratch.ReadText("stdout");
    return answer;
}

}  // namespace packagetest
