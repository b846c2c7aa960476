// The help viewer's window, its text pages and the Can't Find notices.
#include "help/help_viewer.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "frame/frame_variables.h"
#include "frame/start_up.h"
#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "pc/dos/services.h"
#include "pc/dos/shipped_files.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/message_box.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "screen/work_buffers.h"
#include "text_and_files/file_exists.h"

namespace mv {

uint8_t HelpTextBuffer[HelpTextBufferBytes] = {};
uint16_t HelpTextBytes = 0;

namespace {

// The window: rows 6 to 25 are kept; a blank band from column 19 to 63
// around a frame from (7, 20) to (24, 62), with a separator at row 21.
constexpr uint16_t KeptFirstRow = 6;
constexpr uint16_t KeptRows = 20;
static_assert(KeptRows * BytesPerRow <= HelpBufferBytes);
constexpr uint16_t BandLeft = 19;
constexpr uint16_t BandRight = 63;
constexpr uint16_t FrameTop = 7;
constexpr uint16_t FrameLeft = 20;
constexpr uint16_t FrameBottom = 24;
constexpr uint16_t FrameRight = 62;
constexpr uint16_t SeparatorRow = 21;
constexpr uint16_t TitleColumn = 34;
constexpr uint16_t PromptRow = 22;
constexpr uint16_t SecondPromptRow = 23;
constexpr uint16_t PromptColumn = 21;
// The text area: eleven rows from row 9, from column 23.
constexpr uint16_t TextTop = 9;
constexpr uint16_t TextBottom = TextTop + HelpLinesPerPage - 1;
constexpr uint16_t TextLeft = 23;
constexpr uint16_t TextRight = 61;
constexpr uint16_t MarkerColumn = 32;
constexpr uint16_t NoMoreColumn = 34;

constexpr const char* Title = " Miravo Help ";
constexpr uint16_t KeptLastRow = KeptFirstRow + KeptRows - 1;
constexpr const char* TextPrompt = "  Use PgUp, PgDn, Home, or End to move   ";
constexpr const char* TextSecondPrompt = "         Esc to return to Miravo         ";
constexpr const char* ListPrompt = " \x18, \x19, PgUp, PgDn, Home, or End to move  ";
constexpr const char* ListSecondPrompt = "Enter to select, Esc to return to Miravo ";
// The page markers (18h is the up arrow, 19h the down arrow).
constexpr const char* NoMoreMarker = " No More Help ";
constexpr const char* MoreBelowMarker = " \x19\x19 More Help \x19\x19 ";
constexpr const char* MoreBothMarker = " \x18\x18 More Help \x19\x19 ";
constexpr const char* MoreAboveMarker = " \x18\x18 More Help \x18\x18 ";

// The general topics, 25 characters each; topic n has help number 699 + n.
constexpr const char* Topics[] = {
    " Using the Help System   ", " Opening an Action Menu  ", " Selecting an Action     ", " Paragraph lines         ",
    " Joining paragraph lines ", " Splitting lines         ", " Deleting characters     ", " Deleting lines          ",
    " Left margin             ", " Right margin            ", " Forward Tab             ", " Backward Tab            ",
    " Hard Tab                ", " Quick Keys              ", " Graphics Keys           ", " Blocks of text          ",
    " Styling characters      ", " Styling lines           ", " Drawing boxes           ", " Using a Mouse           ",
};
constexpr int16_t TopicCount = static_cast<int16_t>(sizeof(Topics) / sizeof(Topics[0]));
static_assert(TopicCount == 20);
constexpr int16_t FirstTopicHelp = 700;
constexpr int16_t LastGeneralHelp = 749;  // the general topics' numbers run to here
constexpr int16_t TopicListCancelled = -1;

// The monochrome set's fixed attributes for the topic list.
constexpr uint8_t MonochromePlain = AttributeWhiteOnBlack;
constexpr uint8_t MonochromeHighlight = AttributeBlackOnGrey;

// The Can't Find notices, in the dialog window's place.
constexpr const char* HelpFileTitle = " Can't Find MV.HLP ";
constexpr const char* CallerTitle = " Can't find Miravo ";
constexpr const char* PleaseMakeReady = "Please make this file ready";
constexpr const char* PressEnter = "Press Enter to continue.";
constexpr const char* PressEsc = "Press Esc to cancel this help request.";

// A key that means nothing sounds the program's refusals: the list of topics
// the low note, a page of text the middle one, the notice the high one.
constexpr Note ListRefusal = LowNote;
constexpr Note TextRefusal = MiddleNote;
constexpr Note NoticeRefusal = HighNote;

void WaitForKey() {
    while (KeyWaiting() == 0) {
    }
    ReadKey();
}

bool PlainKey(uint8_t character) { return KeyExtended == 0 && KeyChar == character; }

// The separator: the frame's tee characters with the double line between.
void DrawSeparator() {
    PutCell(FrameTeeLeft, ColorSet.helpFrame, SeparatorRow, FrameLeft);
    for (uint16_t column = FrameLeft + 1; column < FrameRight; ++column) {
        PutCell(FrameHorizontal, ColorSet.helpFrame, SeparatorRow, column);
    }
    PutCell(FrameTeeRight, ColorSet.helpFrame, SeparatorRow, FrameRight);
}

// Keeps the cursor shape and the rows under the window, and draws it.
uint16_t OpenHelpWindow() {
    const uint16_t keptCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    SaveRows(KeptFirstRow, KeptRows, HelpBuffer);
    ClearBox(KeptFirstRow, BandLeft, KeptLastRow, BandRight, AttributeGreyOnBlack);
    DrawWindow(FrameTop, FrameLeft, FrameBottom, FrameRight, ColorSet.helpFrame);
    DrawSeparator();
    WriteText(Title, ColorSet.helpTitle, FrameTop, TitleColumn);
    return keptCursorShape;
}

void CloseHelpWindow(uint16_t keptCursorShape) {
    RestoreRows(KeptFirstRow, KeptRows, HelpBuffer);
    SetCursorShape(keptCursorShape);
}

// The text in HelpTextBuffer under its prompts. The separator is drawn
// again first: the topic list's wider marker must not show around the
// text's " No More Help ".
void ShowTextInWindow() {
    DrawSeparator();
    WriteText(TextPrompt, ColorSet.helpPrompt, PromptRow, PromptColumn);
    WriteText(TextSecondPrompt, ColorSet.helpPrompt, SecondPromptRow, PromptColumn);
    PageHelpText();
}

}  // namespace

// The file is opened for reading only: nothing is ever written to it, and
// so help works from a write-protected disk or an installed file.
bool ReadHelpText(int16_t number) {
    HelpTextBytes = 0;
    const char* path = HelpFileToRead();
    if (path == nullptr) return false;
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) return false;
    const uint16_t handle = opened.value;
    bool found = false;
    const pc::DosResult<uint16_t> index = pc::DosRead(handle, HelpTextBuffer, HelpTextBufferBytes);
    if (index.ok()) {
        const std::optional<uint32_t> offset = FindHelpText(HelpTextBuffer, index.value, number);
        // DOS seeks by a signed distance: an offset beyond that is no text.
        if (offset.has_value() && *offset <= static_cast<uint32_t>(INT32_MAX) &&
            pc::DosSeek(handle, static_cast<int32_t>(*offset), pc::kSeekFromStart).ok()) {
            const pc::DosResult<uint16_t> text = pc::DosRead(handle, HelpTextBuffer, HelpTextBufferBytes);
            if (text.ok()) {
                HelpTextBytes = text.value;
                found = true;
            }
        }
    }
    static_cast<void>(pc::DosClose(handle));
    return found;
}

namespace {

// After help closes, the word processor's program must be found again:
// its disk may have been taken out for the help file's.
void AskForCallerAgain() {
    if (StandAlone != 0) return;
    while (EnsureFilePresent(WantedFile::CallerProgram) != 1) {
    }
}

void DrawNotice(WantedFile which, const char* path) {
    MouseMode = MouseButtonsOnly;
    DrawNoticeFrame();
    WriteText(which == WantedFile::HelpFile ? HelpFileTitle : CallerTitle, ColorSet.windowTitle, DialogTop, 31);
    WriteText(PleaseMakeReady, ColorSet.windowText, 11, 27);
    // The path may be longer than the field: CentreText keeps its end.
    char line[CallerPathBytes + DialogTextWidth] = {};
    std::strncpy(line, path, CallerPathBytes);
    CentreText(line, DialogTextWidth);
    WriteText(line, ColorSet.windowEmphasis, 12, DialogTextColumn);
    WriteText(PressEnter, ColorSet.windowText, 13, 29);
    if (which == WantedFile::HelpFile) WriteText(PressEsc, ColorSet.windowText, 14, 22);
    ErrorBeep();
}

bool FilePresent(WantedFile which) {
    return which == WantedFile::HelpFile ? HelpFileToRead() != nullptr : FileExists(CallerPath);
}

// The topic list's attributes: the ColorSet's, or fixed ones with the
// monochrome set.
uint8_t TopicPlain() { return UseMonochromeSet != 0 ? MonochromePlain : ColorSet.helpText; }
uint8_t TopicHighlight() { return UseMonochromeSet != 0 ? MonochromeHighlight : ColorSet.helpHighlight; }

void WriteTopic(int16_t topic, uint16_t row, uint8_t attribute) {
    WriteText(Topics[topic - 1], attribute, row, TextLeft);
}

// While the viewer shows, HelpActive is set and the mouse gives only its
// buttons; on every way out the caller's mouse mode comes back and
// HelpActive is cleared.
class HelpShowing {
public:
    HelpShowing() {
        HelpActive = 1;
        MouseMode = MouseButtonsOnly;
    }
    ~HelpShowing() {
        MouseMode = keptMouseMode_;
        HelpActive = 0;
    }
    HelpShowing(const HelpShowing&) = delete;
    HelpShowing& operator=(const HelpShowing&) = delete;

    [[nodiscard]] uint16_t KeptMouseMode() const { return keptMouseMode_; }

private:
    uint16_t keptMouseMode_ = MouseMode;
};

// The topic list's page (its first and last topic) and its highlight.
class TopicListPage {
public:
    TopicListPage() { DrawFirst(); }

    // Up, Down, PgUp, PgDn, Home and End; any other key is refused.
    void Obey(KeyCode key) {
        WriteTopic(current_, currentRow_, plain_);
        switch (key) {
            case KeyCode::KeyUp:
                MoveUp();
                break;
            case KeyCode::KeyDown:
                MoveDown();
                break;
            case KeyCode::KeyPgUp:
            case KeyCode::KeyHome:
                if (top_ > 1) {
                    Draw(key == KeyCode::KeyHome ? 1 : static_cast<int16_t>(top_ - HelpLinesPerPage));
                } else {
                    Tone(ListRefusal);
                }
                break;
            case KeyCode::KeyPgDn:
                if (last_ < TopicCount) {
                    Draw(static_cast<int16_t>(last_ + 1));
                } else {
                    Tone(ListRefusal);
                }
                break;
            case KeyCode::KeyEnd:
                if (last_ < TopicCount) {
                    // The page that holds the last topic.
                    Draw(static_cast<int16_t>((TopicCount - 1) / HelpLinesPerPage * HelpLinesPerPage + 1));
                } else {
                    Tone(ListRefusal);
                }
                break;
            default:
                Tone(ListRefusal);
                break;
        }
        WriteTopic(current_, currentRow_, highlight_);
    }

    [[nodiscard]] int16_t Current() const { return current_; }

private:
    // The first page over the window as it opened: its first topic
    // highlighted.
    void DrawFirst() {
        for (int16_t topic = 2; topic <= last_; ++topic)
            WriteTopic(topic, static_cast<uint16_t>(TextTop + topic - 1), plain_);
        WriteTopic(current_, currentRow_, highlight_);
    }

    // The page from `firstTopic`, its first topic current, under the marker
    // that says where more topics are.
    void Draw(int16_t firstTopic) {
        top_ = firstTopic;
        last_ =
            top_ + HelpLinesPerPage - 1 < TopicCount ? static_cast<int16_t>(top_ + HelpLinesPerPage - 1) : TopicCount;
        lastRow_ = static_cast<uint16_t>(TextTop + (last_ - top_));
        current_ = top_;
        currentRow_ = TextTop;
        ClearBox(TextTop, TextLeft, TextBottom, TextRight, ColorSet.helpFrame);
        for (int16_t topic = top_; topic <= last_; ++topic) {
            WriteTopic(topic, static_cast<uint16_t>(TextTop + (topic - top_)), plain_);
        }
        const char* marker = top_ == 1 ? MoreBelowMarker : (last_ == TopicCount ? MoreAboveMarker : MoreBothMarker);
        WriteText(marker, ColorSet.helpFrame, SeparatorRow, MarkerColumn);
    }

    // Up and Down wrap within the page.
    void MoveUp() {
        if (current_ > top_) {
            --current_;
            --currentRow_;
        } else {
            current_ = last_;
            currentRow_ = lastRow_;
        }
    }
    void MoveDown() {
        if (currentRow_ < lastRow_ && current_ < TopicCount) {
            ++current_;
            ++currentRow_;
        } else {
            current_ = top_;
            currentRow_ = TextTop;
        }
    }

    const uint8_t plain_ = TopicPlain();
    const uint8_t highlight_ = TopicHighlight();
    int16_t top_ = 1;
    int16_t last_ = HelpLinesPerPage;
    int16_t current_ = 1;
    uint16_t currentRow_ = TextTop;
    uint16_t lastRow_ = TextBottom;
};

}  // namespace

const char* HelpFileToRead() {
    if (FileExists(HelpFilePath)) return HelpFilePath;
    const char* shipped = pc::ShippedHelpFile();
    if (shipped[0] != '\0' && FileExists(shipped)) return shipped;
    return nullptr;
}

void ShowHelp() {
    // One HelpBuffer: a second viewer would overwrite the rows the first keeps.
    if (HelpActive != 0) return;
    const HelpShowing showing;
    if (EnsureFilePresent(WantedFile::HelpFile) == 0) {
        HelpContext = 0;
        return;
    }

    const uint16_t keptCursorShape = OpenHelpWindow();
    if (HelpContext == 0) {
        HelpContext = ShowHelpTopicList();
        if (HelpContext == TopicListCancelled) {
            HelpContext = 0;
            // The caller's mode already while the caller's program is asked
            // for (a mouse event may come with its file test); its notice,
            // if it shows, sets a mode of its own, which leaving undoes.
            MouseMode = showing.KeptMouseMode();
            CloseHelpWindow(keptCursorShape);
            AskForCallerAgain();
            return;
        }
    }

    if (!ReadHelpText(HelpContext)) {
        HelpActive = 0;
        HelpContext = 0;
        CloseHelpWindow(keptCursorShape);
        // With HelpActive clear, the help key works in the box and shows
        // the help for its message.
        ShowMessage(MessageUnknownHelpRequest);
        return;
    }
    ShowTextInWindow();
    CloseHelpWindow(keptCursorShape);
    if (HelpContext >= FirstTopicHelp && HelpContext <= LastGeneralHelp) HelpContext = 0;
    // HelpActive stays set while the notice for the word processor's
    // program may show: the help key there would reuse HelpBuffer, which
    // holds the rows under the notice.
    AskForCallerAgain();
    KeyChar = 0;
}

void ShowHelpText(const uint8_t* text, uint16_t length) {
    if (HelpActive != 0) return;
    const HelpShowing showing;
    HelpTextBytes = length < HelpTextBufferBytes ? length : HelpTextBufferBytes;
    std::memcpy(HelpTextBuffer, text, HelpTextBytes);
    const uint16_t keptCursorShape = OpenHelpWindow();
    ShowTextInWindow();
    CloseHelpWindow(keptCursorShape);
    KeyChar = 0;
}

int EnsureFilePresent(WantedFile which) {
    if (FilePresent(which)) return 1;
    const char* path = which == WantedFile::HelpFile ? HelpFilePath : CallerPath;
    const uint16_t keptCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    SaveRows(DialogTop, DialogRows, HelpBuffer);
    DrawNotice(which, path);
    for (;;) {
        WaitForKey();
        if (PlainKey(CharEsc) && which == WantedFile::HelpFile) {
            RestoreRows(DialogTop, DialogRows, HelpBuffer);
            SetCursorShape(keptCursorShape);
            return 0;
        }
        if (PlainKey(CharEnter)) {
            if (FilePresent(which)) {
                RestoreRows(DialogTop, DialogRows, HelpBuffer);
                SetCursorShape(keptCursorShape);
                return 1;
            }
            DrawNotice(which, path);
            continue;
        }
        Tone(NoticeRefusal);
    }
}

int16_t ShowHelpTopicList() {
    MouseMode = MouseVerticalList;
    WriteText(ListPrompt, ColorSet.helpPrompt, PromptRow, PromptColumn);
    WriteText(ListSecondPrompt, ColorSet.helpPrompt, SecondPromptRow, PromptColumn);
    WriteText(MoreBelowMarker, ColorSet.helpFrame, SeparatorRow, MarkerColumn);
    TopicListPage page;
    for (;;) {
        WaitForKey();
        if (KeyExtended == 0) {
            if (KeyChar == CharEnter || KeyChar == CharEsc) break;
            Tone(ListRefusal);
            continue;
        }
        TranslateKey();
        page.Obey(CurrentKeyCode);
    }

    MouseMode = MouseButtonsOnly;
    if (KeyChar == CharEsc) return TopicListCancelled;
    ClearBox(TextTop, TextLeft, TextBottom + 1, TextRight, ColorSet.helpFrame);
    return static_cast<int16_t>(FirstTopicHelp - 1 + page.Current());
}

void PageHelpText() {
    uint16_t first = 1;
    const uint16_t lineCount = CountHelpLines(HelpTextBuffer, HelpTextBytes);
    const auto morePages = [&first, lineCount] { return first + HelpLinesPerPage <= lineCount; };
    DrawHelpPage(first);
    for (;;) {
        WaitForKey();
        if (KeyExtended == 0) {
            if (KeyChar == CharEsc) return;
            Tone(TextRefusal);
            continue;
        }
        TranslateKey();
        bool moved = false;
        switch (CurrentKeyCode) {
            case KeyCode::KeyPgUp:
                if (first > 1) {
                    first = static_cast<uint16_t>(first - HelpLinesPerPage);
                    moved = true;
                }
                break;
            case KeyCode::KeyPgDn:
                if (morePages()) {
                    first = static_cast<uint16_t>(first + HelpLinesPerPage);
                    moved = true;
                }
                break;
            case KeyCode::KeyHome:
                if (first > 1) {
                    first = 1;
                    moved = true;
                }
                break;
            case KeyCode::KeyEnd:
                if (morePages()) {
                    while (morePages()) first = static_cast<uint16_t>(first + HelpLinesPerPage);
                    moved = true;
                }
                break;
            default:
                break;
        }
        if (moved) {
            DrawHelpPage(first);
        } else {
            Tone(TextRefusal);
        }
    }
}

void DrawHelpPage(uint16_t first) {
    ClearBox(TextTop, TextLeft, TextBottom, TextRight, ColorSet.helpFrame);
    const uint16_t count = HelpTextBytes;
    uint16_t position = HelpLineStart(HelpTextBuffer, count, first);
    for (uint16_t row = TextTop; row <= TextBottom && position < count; ++row) {
        // FFh where a line begins ends the text: the first line's too, where
        // an index entry points at the end of the text before it.
        if (HelpTextBuffer[position] == HelpTextEnd) break;
        // A line longer than the window (a file mvhelp did not make) is cut
        // at its edge: drawn on over the frame it would stay there, beside
        // the window and on the next page, which clears the text area only.
        for (uint16_t column = TextLeft; position < count && HelpTextBuffer[position] != HelpLineEnd; ++position) {
            if (column <= TextRight) PutCell(HelpTextBuffer[position], ColorSet.helpText, row, column++);
        }
        if (position == count) break;  // no carriage return: the text ends here
        ++position;
    }

    const uint16_t lineCount = CountHelpLines(HelpTextBuffer, count);
    const bool more = first + HelpLinesPerPage <= lineCount;
    if (first == 1 && !more) {
        WriteText(NoMoreMarker, ColorSet.helpFrame, SeparatorRow, NoMoreColumn);
    } else if (first == 1) {
        WriteText(MoreBelowMarker, ColorSet.helpFrame, SeparatorRow, MarkerColumn);
    } else if (more) {
        WriteText(MoreBothMarker, ColorSet.helpFrame, SeparatorRow, MarkerColumn);
    } else {
        WriteText(MoreAboveMarker, ColorSet.helpFrame, SeparatorRow, MarkerColumn);
    }
}

}  // namespace mv
