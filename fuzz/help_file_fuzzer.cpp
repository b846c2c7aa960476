// A help file of any content, first through the help file's readers (the
// index lookup, the line count, the line starts), then as the MV.HLP the
// program opens through DOS: the viewer shown over a screen for a help
// number, and keys that page through it, walk the topic list, ask for
// help inside the notice, and close it all.
//
// Input: the help number asked for (2 bytes), the number of keys (1 byte,
// at most kMostKeys), the keys (one byte each, a key of kKeys), a byte for
// the screen (its rows, where the cursor stands), then the file.
//
// Invariants of the readers: an offset found is the one the first index
// entry with that number holds, an entry whose number lies within the
// index and which lies whole within the bytes; the line count is the number
// of carriage returns before the first FFh; line starts never pass the
// bytes, grow with the line number, and each one after the first follows a
// carriage return.
//
// Invariants of the viewer, at every wait for a key: the screen is the
// help window (a text or the topic list) or the Unknown Help Request box,
// and nothing is drawn outside the window's rows and columns (rows 6 to 25,
// columns 19 to 63) or the box's (rows 10 to 15, columns 10 to 71); a text
// shows one of its pages (eleven lines from line 1, 12, 23... that paging
// can reach, each line up to its carriage return and at most 39 characters
// of it, the text ending at a line that begins with FFh or at the bytes
// read) under the page marker that says whether pages lie above and
// below; every help number asked for (the first, a topic chosen from the
// list, the box's own by the help key in the box) shows its text, page 1,
// when the file's index has it (the first entry among the bytes read) and
// DOS can seek to it, and the box otherwise; a request for 0 (the first,
// or the help key in a box whose own help was found unknown) shows the
// topic list, which highlights exactly one topic of its page. When help closes (Esc after Esc, however deep), the
// screen's cells and cursor, the cursor's shape and MouseMode are what they
// were; the sanitizers see that nothing is read outside a buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_variables.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "help/help_file.h"
#include "help/help_variables.h"
#include "help/help_viewer.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "screen/color_set.h"
#include "screen/keyboard.h"
#include "screen/message_box.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_cursor.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"

namespace {

constexpr std::size_t kHeaderBytes = 3;  // the number, the count of keys
constexpr std::size_t kMostKeys = 48;
constexpr std::size_t kLargestFile = 3 * mv::HelpTextBufferBytes;
constexpr char kHelpFile[] = "D:\\MV.HLP";

// The keys a user presses in help: the ones it takes, and some it refuses.
const host::InputEvent kKeys[] = {
    {.key = host::PcKey::GreyPgUp},
    {.key = host::PcKey::GreyPgDn},
    {.key = host::PcKey::GreyHome},
    {.key = host::PcKey::GreyEnd},
    {.key = host::PcKey::Up},
    {.key = host::PcKey::Down},
    {.key = host::PcKey::Enter},
    {.key = host::PcKey::Esc},
    {.key = host::PcKey::H, .modifiers = host::ModCtrl},  // the help key
    {.key = host::PcKey::KpPgDn},
    {.key = host::PcKey::KpUp},
    {.key = host::PcKey::A},
    {.key = host::PcKey::Left},
    {.key = host::PcKey::F1},
    {.key = host::PcKey::Tab},
    {.key = host::PcKey::Esc, .modifiers = host::ModShift},
};
constexpr std::size_t kKeyCount = std::size(kKeys);
const host::InputEvent kEsc{.key = host::PcKey::Esc};

bool IsHelpKey(const host::InputEvent& key) { return key.key == host::PcKey::H && key.modifiers == host::ModCtrl; }
bool IsEnter(const host::InputEvent& key) { return key.key == host::PcKey::Enter && key.modifiers == 0; }

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t DoubleWord(const uint8_t* at) { return Word(at) | static_cast<uint32_t>(Word(at + 2)) << 16; }

// The first index entry with `number`, as the file's layout has it: its
// number (its first word) within the index, the whole entry within the bytes.
std::optional<uint32_t> IndexedOffset(const uint8_t* bytes, std::size_t count, int16_t number) {
    constexpr uint32_t kNumberBytes = 2;
    if (count < mv::HelpIndexLengthBytes) return std::nullopt;
    const uint16_t indexLength = Word(bytes);
    for (uint32_t entry = mv::HelpIndexLengthBytes;
         entry + kNumberBytes <= indexLength && entry + mv::HelpIndexEntryBytes <= count;
         entry += mv::HelpIndexEntryBytes) {
        if (static_cast<int16_t>(Word(bytes + entry)) == number) return DoubleWord(bytes + entry + 2);
    }
    return std::nullopt;
}

void CheckReaders(const uint8_t* bytes, uint16_t count, int16_t number) {
    FUZZ_CHECK(mv::FindHelpText(bytes, count, number) == IndexedOffset(bytes, count, number));
    const uint16_t lines = mv::CountHelpLines(bytes, count);
    uint16_t returns = 0;
    for (uint16_t i = 0; i < count && bytes[i] != mv::HelpTextEnd; ++i) returns += bytes[i] == mv::HelpLineEnd;
    FUZZ_CHECK(lines == returns);
    uint16_t previous = 0;
    for (uint16_t line = 1; line <= lines + 2; ++line) {
        const uint16_t start = mv::HelpLineStart(bytes, count, line);
        FUZZ_CHECK(start <= count);
        FUZZ_CHECK(start >= previous);
        if (line > 1 && line <= lines) FUZZ_CHECK(bytes[start - 1] == mv::HelpLineEnd);
        previous = start;
    }
}

// A help text as the viewer should show it.
struct Text {
    std::vector<std::string> lines;  // as drawn: up to each carriage return
    uint16_t lineCount = 0;          // the carriage returns before the first FFh
};

// The text of `number` in the file, or nothing when the program must say
// it knows no such request.
std::optional<Text> TextOf(const std::string& file, int16_t number) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const std::size_t indexBytes = std::min<std::size_t>(file.size(), mv::HelpTextBufferBytes);
    const std::optional<uint32_t> offset = IndexedOffset(bytes, indexBytes, number);
    // DOS seeks by a signed distance.
    if (!offset || *offset > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
    Text text;
    const std::size_t start = std::min<std::size_t>(*offset, file.size());
    const std::size_t end = std::min<std::size_t>(start + mv::HelpTextBufferBytes, file.size());
    bool counting = true;
    std::size_t at = start;
    while (at < end && static_cast<uint8_t>(file[at]) != mv::HelpTextEnd) {
        std::size_t lineEnd = at;
        while (lineEnd < end && static_cast<uint8_t>(file[lineEnd]) != mv::HelpLineEnd) ++lineEnd;
        const std::string line = file.substr(at, lineEnd - at);
        text.lines.push_back(line);
        if (counting && line.find(static_cast<char>(mv::HelpTextEnd)) != std::string::npos) counting = false;
        if (lineEnd == end) break;
        if (counting) ++text.lineCount;
        at = lineEnd + 1;
    }
    return text;
}

// The screen as the host would show it.
struct Shot {
    std::vector<uint8_t> cells;
    uint16_t rows = 0;
    uint8_t cursorRow = 0;
    uint8_t cursorColumn = 0;
    bool cursorVisible = false;
    bool cursorUnderline = false;
    uint16_t cursorShape = 0;
    bool operator==(const Shot&) const = default;

    uint8_t Character(uint16_t row, uint16_t column) const {
        return cells[(static_cast<std::size_t>(row - 1) * mv::ScreenColumns + (column - 1)) * 2];
    }
    uint8_t Attribute(uint16_t row, uint16_t column) const {
        return cells[(static_cast<std::size_t>(row - 1) * mv::ScreenColumns + (column - 1)) * 2 + 1];
    }
    std::string Characters(uint16_t row, uint16_t column, uint16_t count) const {
        std::string text;
        for (uint16_t i = 0; i < count; ++i)
            text += static_cast<char>(Character(row, static_cast<uint16_t>(column + i)));
        return text;
    }
};

Shot TakeShot() {
    const host::Frame frame = pc::Machine::Current().Video().BuildFrame();
    Shot shot;
    shot.rows = frame.rows;
    shot.cells.assign(frame.cells, frame.cells + std::size_t{frame.rows} * mv::BytesPerRow);
    shot.cursorRow = frame.cursorRow;
    shot.cursorColumn = frame.cursorColumn;
    shot.cursorVisible = frame.cursorVisible;
    shot.cursorUnderline = frame.cursorUnderline;
    shot.cursorShape = mv::GetCursorShape();
    return shot;
}

// Where help may draw: its window and the box.
struct Area {
    uint16_t top, left, bottom, right;
    bool Holds(uint16_t row, uint16_t column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};
constexpr Area kHelpWindow{6, 19, 25, 63};
constexpr Area kMessageBox{10, 10, 15, 71};
// The window's text: eleven rows from row 9, 39 columns from column 23.
constexpr uint16_t kTextTop = 9;
constexpr uint16_t kTextLeft = 23;
constexpr uint16_t kSeparatorRow = 21;

const std::string kTitle = " Miravo Help ";
const std::string kUnknown = "Unknown Help Request";
const std::string kBoxTitle = " Message To You ";
const std::string kNoMore = " No More Help ";
const std::string kMoreBelow = " \x19\x19 More Help \x19\x19 ";
const std::string kMoreBoth = " \x18\x18 More Help \x19\x19 ";
const std::string kMoreAbove = " \x18\x18 More Help \x18\x18 ";
constexpr uint16_t kNoMoreColumn = 34;
constexpr uint16_t kMarkerColumn = 32;
constexpr int16_t kFirstTopicHelp = 700;
constexpr int16_t kBoxHelp = mv::MessageHelpBase + mv::MessageUnknownHelpRequest;
constexpr int kTopics = 20;

enum class Shown : uint8_t { Text, TopicList, UnknownNotice, Other };

Shown WhatIsShown(const Shot& shot) {
    if (shot.Characters(7, 34, static_cast<uint16_t>(kTitle.size())) == kTitle) {
        return mv::HelpContext == 0 ? Shown::TopicList : Shown::Text;
    }
    const std::string boxRow = shot.Characters(12, 11, 60);
    if (shot.Characters(10, 33, static_cast<uint16_t>(kBoxTitle.size())) == kBoxTitle &&
        boxRow.find(kUnknown) != std::string::npos) {
        return Shown::UnknownNotice;
    }
    return Shown::Other;
}

// A page of `text` from line `first`: its rows and marker as they must show.
bool ShowsPage(const Shot& shot, const Text& text, std::size_t first) {
    for (std::size_t row = 0; row < mv::HelpLinesPerPage; ++row) {
        const std::size_t line = first - 1 + row;
        std::string expected = line < text.lines.size() ? text.lines[line].substr(0, mv::HelpLineMostCharacters) : "";
        expected.resize(mv::HelpLineMostCharacters, static_cast<char>(mv::Blank));
        if (shot.Characters(static_cast<uint16_t>(kTextTop + row), kTextLeft, mv::HelpLineMostCharacters) != expected) {
            return false;
        }
    }
    const bool more = first + mv::HelpLinesPerPage <= text.lineCount;
    const std::string& marker = first == 1 ? (more ? kMoreBelow : kNoMore) : (more ? kMoreBoth : kMoreAbove);
    const uint16_t column = marker == kNoMore ? kNoMoreColumn : kMarkerColumn;
    return shot.Characters(kSeparatorRow, column, static_cast<uint16_t>(marker.size())) == marker;
}

// Some page paging can reach: line 1, and every eleventh line after it
// that the line count reaches.
bool ShowsSomePage(const Shot& shot, const Text& text) {
    for (std::size_t first = 1; first == 1 || first <= text.lineCount; first += mv::HelpLinesPerPage) {
        if (ShowsPage(shot, text, first)) return true;
    }
    return false;
}

// The help number of the topic the list highlights, checking there is
// exactly one (nothing when highlight and plain look the same).
std::optional<int16_t> HighlightedTopic(const Shot& shot) {
    if (mv::ColorSet.helpHighlight == mv::ColorSet.helpText) return std::nullopt;
    const std::string marker = shot.Characters(kSeparatorRow, kMarkerColumn, static_cast<uint16_t>(kMoreBelow.size()));
    FUZZ_CHECK(marker == kMoreBelow || marker == kMoreAbove);
    const int top = marker == kMoreBelow ? 1 : 1 + mv::HelpLinesPerPage;
    const int onPage = std::min<int>(mv::HelpLinesPerPage, kTopics - top + 1);
    std::optional<int16_t> chosen;
    for (int row = 0; row < mv::HelpLinesPerPage; ++row) {
        if (shot.Attribute(static_cast<uint16_t>(kTextTop + row), kTextLeft) != mv::ColorSet.helpHighlight) continue;
        FUZZ_CHECK(!chosen.has_value() && row < onPage);
        chosen = static_cast<int16_t>(kFirstTopicHelp - 1 + top + row);
    }
    FUZZ_CHECK(chosen.has_value());
    return chosen;
}

class Viewer {
public:
    Viewer(const std::string& file, const Shot& before) : file_(file), before_(before) {}

    // The request the help opens with: 0 asks for the topic list.
    void Ask(int16_t number) {
        if (number == 0) {
            listAsked_ = true;
        } else {
            asked_ = number;
        }
    }

    // At a wait: what the screen shows must follow from the keys so far.
    void Check(const host::InputEvent* next) {
        const Shot shot = TakeShot();
        CheckDrawnWithinHelp(shot);
        const Shown shown = WhatIsShown(shot);
        FUZZ_CHECK(shown != Shown::Other);
        if (asked_) CheckAnswer(shot, shown, *asked_);
        if (listAsked_) FUZZ_CHECK(shown == Shown::TopicList);
        asked_.reset();
        listAsked_ = false;
        if (shown == Shown::UnknownNotice) FUZZ_CHECK(mv::HelpContext == kBoxHelp || mv::HelpContext == 0);
        if (shown == Shown::Text) {
            const std::optional<Text> text = TextOf(file_, mv::HelpContext);
            FUZZ_CHECK(text.has_value());
            FUZZ_CHECK(ShowsSomePage(shot, *text));
        }
        std::optional<int16_t> topic;
        if (shown == Shown::TopicList) topic = HighlightedTopic(shot);
        if (next == nullptr) return;
        // What this key asks for, seen at the next wait.
        if (shown == Shown::TopicList && IsEnter(*next) && topic) Ask(*topic);
        // The box's own help, unless that was found unknown already: then,
        // as on any screen whose help is unknown, the topic list.
        if (shown == Shown::UnknownNotice && IsHelpKey(*next)) Ask(mv::HelpContext);
    }

private:
    void CheckDrawnWithinHelp(const Shot& shot) const {
        FUZZ_CHECK(shot.rows == before_.rows);
        for (uint16_t row = 1; row <= shot.rows; ++row) {
            for (uint16_t column = 1; column <= mv::ScreenColumns; ++column) {
                if (kHelpWindow.Holds(row, column) || kMessageBox.Holds(row, column)) continue;
                const bool same = shot.Character(row, column) == before_.Character(row, column) &&
                                  shot.Attribute(row, column) == before_.Attribute(row, column);
                if (!same) std::fprintf(stderr, "drawn outside help: row %u, column %u\n", row, column);
                FUZZ_CHECK(same);
            }
        }
    }

    void CheckAnswer(const Shot& shot, Shown shown, int16_t number) const {
        const std::optional<Text> text = TextOf(file_, number);
        if (!text) {
            if (shown != Shown::UnknownNotice) std::fprintf(stderr, "help %d is not in the file\n", number);
            FUZZ_CHECK(shown == Shown::UnknownNotice);
            return;
        }
        if (shown != Shown::Text) std::fprintf(stderr, "help %d is in the file\n", number);
        FUZZ_CHECK(shown == Shown::Text);
        FUZZ_CHECK(mv::HelpContext == number);
        FUZZ_CHECK(ShowsPage(shot, *text, 1));
    }

    const std::string& file_;
    const Shot& before_;
    std::optional<int16_t> asked_;
    bool listAsked_ = false;
};

// A screen that is not blank, so that what help gives back can be told.
void PaintScreen(uint8_t choice) {
    for (uint16_t row = 1; row <= mv::ScreenRows; ++row) {
        for (uint16_t column = 1; column <= mv::ScreenColumns; ++column) {
            mv::PutCell(static_cast<uint8_t>('!' + (row * 7 + column) % 90),
                        static_cast<uint8_t>((row + column) % 0x7F), row, column);
        }
    }
    mv::SetCursorPosition(static_cast<uint16_t>(1 + choice % mv::ScreenRows), static_cast<uint16_t>(1 + choice % 80));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return -1;
    const auto number = static_cast<int16_t>(Word(data));
    const std::size_t keyCount = data[2];
    if (keyCount > kMostKeys || size < kHeaderBytes + keyCount + 1) return -1;
    const uint8_t* keyBytes = data + kHeaderBytes;
    const uint8_t screen = keyBytes[keyCount];
    const uint8_t* fileBytes = keyBytes + keyCount + 1;
    const std::size_t fileSize = size - (kHeaderBytes + keyCount + 1);
    if (fileSize > kLargestFile) return -1;

    // The readers on the bytes the viewer reads first.
    CheckReaders(fileBytes, static_cast<uint16_t>(std::min<std::size_t>(fileSize, mv::HelpTextBufferBytes)), number);

    // The viewer, through DOS.
    const std::string directory = fuzz::RunDirectory();
    fuzz::WriteHostFile(directory + "/MV.HLP", fileBytes, fileSize);
    const std::string file(reinterpret_cast<const char*>(fileBytes), fileSize);
    host::PosixFileSystem files;
    fuzz::QuietHost host(files);
    pc::MachineSettings settings = fuzz::DriveD(directory);
    settings.startRows = (screen & 0x80) != 0 ? 50 : 25;
    pc::Machine machine(host, settings);

    std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
    mv::PermanentChoices.SoundEffects = 0;  // refusals sound no tone: the clock never moves
    mv::PermanentChoices.SaverDelay = 0;
    mv::SetUpScreen();
    mv::InitKeyboard();
    mv::StandAlone = 1;  // no word processor to look for when help closes
    std::strcpy(mv::HelpFilePath, kHelpFile);
    mv::HelpActive = 0;
    mv::MouseMode = mv::MouseVerticalList;
    PaintScreen(screen);
    mv::SetCursorShape(0x0607);

    const Shot before = TakeShot();
    const uint16_t mouseModeBefore = mv::MouseMode;
    std::vector<host::InputEvent> keys;
    for (std::size_t i = 0; i < keyCount; ++i) keys.push_back(kKeys[keyBytes[i] % kKeyCount]);
    // Then Esc until everything is closed: one for each box the help key
    // may have opened over another, and one for the help itself.
    keys.insert(keys.end(), keyCount + 2, kEsc);
    host.Type(keys);
    Viewer viewer(file, before);
    viewer.Ask(number);
    host.OnWait([&](const host::InputEvent* next) { viewer.Check(next); });

    mv::HelpContext = number;
    mv::ShowHelp();

    const Shot after = TakeShot();
    FUZZ_CHECK(after == before);
    FUZZ_CHECK(mv::MouseMode == mouseModeBefore);
    FUZZ_CHECK(mv::HelpActive == 0);
    return 0;
}
