// The text form of printer descriptions, both ways, on any bytes.
//
// Input: one byte that says what the rest is (even: a file's bytes; odd: a
// text someone wrote), then the rest.
//
// Invariants: any file's text reads back whole, to the very bytes it was made
// from; a text either reads back whole or names a line and column inside it,
// and the file a text gives has a text of its own that gives the same file.
// Nothing mvp writes from here can drive the terminal: a file's text holds
// no control but the line feeds that end its lines, and a refusal's message
// and each rule `check` reports broken none at all (no C0, DEL or C1, as a byte or in UTF-8, no byte outside
// UTF-8), whatever the bytes it quotes. A whole record's test page starts
// with its Initialize and ends with its Reset and a form feed, and its text
// for a terminal is as safe as the description's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "tests/common/terminal_safe_text.h"
#include "tools/mvp/description_text.h"
#include "tools/mvp/record_rules.h"
#include "tools/mvp/test_page.h"

namespace {

constexpr std::size_t kLargestInput = 64 * 1024;

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 1;
    for (const char c : text)
        if (c == '\n') ++lines;
    return lines;
}

constexpr std::string_view kTextLineEnd = "\n";

bool SafeForTheTerminal(std::string_view text, std::string_view allowedControls = {}) {
    return mvtest::FirstUnsafeByte(text, allowedControls) == std::string_view::npos;
}

void CheckTestPage(std::span<const uint8_t> file) {
    mvp::RecordBytes record{};
    std::copy(file.begin(), file.end(), record.begin());
    const mvp::TestPage page = mvp::MakeTestPage(record, "FUZZ.MVP");
    FUZZ_CHECK(SafeForTheTerminal(mvp::TestPageText(page), kTextLineEnd));
    const std::vector<uint8_t> bytes = mvp::TestPageBytes(page);
    const auto initialize = mvp::CodesOf(mvp::AsDescription(record).initialize);
    std::vector<uint8_t> end(mvp::CodesOf(mvp::AsDescription(record).reset).begin(),
                             mvp::CodesOf(mvp::AsDescription(record).reset).end());
    end.push_back(0x0C);
    FUZZ_CHECK(bytes.size() >= initialize.size() + end.size());
    FUZZ_CHECK(std::equal(initialize.begin(), initialize.end(), bytes.begin()));
    FUZZ_CHECK(std::equal(end.rbegin(), end.rend(), bytes.rbegin()));
}

void CheckFileRoundTrip(std::span<const uint8_t> file) {
    if (file.size() == mvp::RecordBytes{}.size()) CheckTestPage(file);
    const auto text = mvp::DescriptionToText(file);
    FUZZ_CHECK(SafeForTheTerminal(text, kTextLineEnd));
    for (const std::string& rule : mvp::BrokenRecordRules(file)) FUZZ_CHECK(SafeForTheTerminal(rule));
    const auto built = mvp::DescriptionFromText(text);
    FUZZ_CHECK(built.ok());
    FUZZ_CHECK(built.bytes.size() == file.size());
    FUZZ_CHECK(std::equal(built.bytes.begin(), built.bytes.end(), file.begin()));
}

void CheckText(std::string_view text) {
    const auto built = mvp::DescriptionFromText(text);
    if (!built.ok()) {
        const std::size_t lines = LineCount(text);
        for (const auto& error : built.errors) {
            FUZZ_CHECK(error.line >= 1 && error.line <= lines);
            FUZZ_CHECK(error.column >= 1);
            FUZZ_CHECK(!error.message.empty());
            FUZZ_CHECK(SafeForTheTerminal(error.message));
        }
        return;
    }
    CheckFileRoundTrip(built.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > kLargestInput) return -1;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        CheckFileRoundTrip(rest);
    else
        CheckText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    return 0;
}
