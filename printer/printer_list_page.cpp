// The list of printers itself: the .MVP files of one directory with their
// labels, a page at a time, a highlight moved with the arrow keys; or the
// notice that there are none.
#include "printer/printer_list_page.h"

#include <cstdio>
#include <cstring>

#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/directory_prompt.h"
#include "printer/printer_list_search.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

constexpr int16_t NothingFoundHelp = 815;
constexpr int16_t ListHelp = 816;

constexpr char SearchPattern[] = "*.MVP";

// The page: the window from row 6 down to the last row, the heading on
// row 7, a separator on row 8, names from row 9, the page marker two rows
// above the bottom: a page holds as many names as the screen has rows,
// less 12.
constexpr uint16_t ListTop = 6;
constexpr uint16_t HeadingRow = 7;
constexpr uint16_t SeparatorRow = 8;
constexpr uint16_t FirstEntryRow = 9;
constexpr uint16_t RowsWithoutNames = 12;
constexpr uint16_t NameColumn = 3;
constexpr uint16_t LabelColumn = 20;
constexpr uint16_t CountColumn = 50;
constexpr uint16_t MarkerColumn = 36;
constexpr uint16_t TitleCentre = 39;
// The top edge between the corners takes a title of up to 78 characters.
constexpr uint16_t TitleFirstColumn = 2;
constexpr uint16_t HintWidth = 78;
constexpr std::size_t TitleLimit = 78;
// A label shown from column 20 ends at column 79, inside the frame.
constexpr std::size_t ShownLabelLength = LabelLength;
// The Description column of a file that cannot be read, in place of its label.
constexpr char UnreadableLabel[] = "(this file cannot be read)";
static_assert(sizeof UnreadableLabel - 1 <= ShownLabelLength);
static_assert(LabelColumn + ShownLabelLength - 1 == 79);

// The nothing-found notice fills the inside of the " List Of Printers "
// window.
constexpr uint16_t AnyKeyLegendColumn = 27;

// Extended codes as the BIOS gives them (the list judges keys by them).
constexpr uint8_t ScanPgUp = 0x49;
constexpr uint8_t ScanPgDn = 0x51;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanDown = 0x50;

// The highlight without colours, as on a monochrome screen.
constexpr uint8_t PlainHighlight = AttributeBlackOnGrey;
constexpr uint8_t PlainEntry = AttributeWhiteOnBlack;

// The directory followed by "*.MVP"; big enough for any path given.
char Pattern[DescriptionPathBytes + sizeof SearchPattern] = {};
// The directory followed by one file's name, for its label.
char FilePath[DescriptionPathBytes + PrinterListEntryBytes] = {};
char Label[StoredLabelBytes] = {};
// A centred notice line; a pattern longer than the notice is cut to its
// end by the centring.
char NoticeLine[sizeof Pattern] = {};
char Title[TitleLimit + 1] = {};
char CountLine[40] = {};

const char* EntryName(uint16_t number) {
    return reinterpret_cast<const char*>(PrinterListBuffer + (number - 1) * PrinterListEntryBytes);
}

void WriteCentred(const char* text, uint8_t attribute, uint16_t row) {
    CopyBounded(NoticeLine, text);
    CentreText(NoticeLine, DialogTextWidth);
    WriteText(NoticeLine, attribute, row, DialogTextColumn);
}

// A directory that cannot be listed is said to be so: "none found" would
// tell the user that the descriptions in it are not there.
uint16_t ShowNothingFound(bool directoryUnreadable) {
    HelpContext = NothingFoundHelp;
    MouseMode = MouseButtonsOnly;
    ClearBox(DialogTop + 1, DialogLeft + 1, DialogBottom - 1, DialogRight - 1, ColorSet.windowFrame);
    WriteCentred(directoryUnreadable ? "This directory cannot be read!" : "No printer descriptions were found!",
                 ColorSet.windowTitle, 12);
    WriteCentred(Pattern, ColorSet.windowFrame, 13);
    WriteText(AnyKeyLegend, ColorSet.windowText, DialogBottom - 1, AnyKeyLegendColumn);
    ErrorBeep();
    while (KeyWaiting() == 0) {
    }
    ReadKey();
    return 0;
}

// " Printers in " + the pattern + " ", centred on the top edge; a pattern
// too long for the edge loses its beginning, never the "*.MVP".
void WriteTitle() {
    constexpr char Before[] = " Printers in ";
    constexpr char After[] = " ";
    constexpr std::size_t Around = sizeof Before - 1 + sizeof After - 1;
    const std::size_t patternLength = std::strlen(Pattern);
    const char* shown = Pattern;
    if (patternLength > TitleLimit - Around) shown += patternLength - (TitleLimit - Around);
    CopyBounded(Title, Before);
    AppendBounded(Title, shown);
    AppendBounded(Title, After);
    const std::size_t half = std::strlen(Title) / 2;
    const uint16_t column =
        half + TitleFirstColumn > TitleCentre ? TitleFirstColumn : static_cast<uint16_t>(TitleCentre - half);
    WriteText(Title, ColorSet.windowTitle, ListTop, column);
}

void DrawListFrame(uint16_t count) {
    const uint16_t bottom = ScreenRows;
    DrawWindow(ListTop, 1, bottom, ScreenColumns, ColorSet.windowFrame);

    // The arrows are the code-page-437 characters 18h and 19h.
    char hint[HintWidth + 1] = "Use \x18 or \x19 to navigate, Enter to select";
    CentreText(hint, HintWidth);
    WriteText(hint, ColorSet.windowFrame, static_cast<uint16_t>(bottom - 1), 2);
    constexpr char PageKeys[] = " PgUp for previous page, PgDn for next page, Esc to cancel ";
    WriteText(PageKeys, ColorSet.windowFrame, bottom, static_cast<uint16_t>(TitleCentre - (sizeof PageKeys - 1) / 2));

    for (uint16_t column = 2; column < ScreenColumns; ++column) {
        PutCell(FrameHorizontal, ColorSet.windowFrame, SeparatorRow, column);
    }
    PutCell(FrameTeeLeft, ColorSet.windowFrame, SeparatorRow, 1);
    PutCell(FrameTeeRight, ColorSet.windowFrame, SeparatorRow, ScreenColumns);

    WriteTitle();
    std::snprintf(CountLine, sizeof CountLine, "%u Printer Descriptions Found", static_cast<unsigned>(count));
    WriteText(CountLine, ColorSet.windowTitle, HeadingRow, CountColumn);
    WriteText("Printer          Description", ColorSet.windowTitle, HeadingRow, NameColumn);
}

// The entries from `first` on, as many as a page holds, each with the
// label read from its file; then whether a further page exists.
void DrawPage(uint16_t first, uint16_t count, uint16_t perPage, const char* directory) {
    ClearBox(FirstEntryRow, 2, static_cast<uint16_t>(ScreenRows - 2), ScreenColumns - 1, ColorSet.windowFrame);
    for (uint16_t k = 0; k < perPage && first + k <= count; ++k) {
        const uint16_t row = static_cast<uint16_t>(FirstEntryRow + k);
        const char* name = EntryName(static_cast<uint16_t>(first + k));
        WriteText(name, ColorSet.windowText, row, NameColumn);
        JoinDirectoryAndName(FilePath, directory, name);
        if (!ReadStoredLabel(FilePath, Label)) CopyBounded(Label, UnreadableLabel);
        Label[ShownLabelLength] = '\0';
        WriteText(Label, ColorSet.windowText, row, LabelColumn);
    }
    const uint16_t markerRow = static_cast<uint16_t>(ScreenRows - 2);
    if (first + perPage <= count) {
        WriteText(" More ", static_cast<uint8_t>(ColorSet.windowFrame | AttributeBlinkBit), markerRow, MarkerColumn);
    } else {
        WriteText("No More", ColorSet.windowFrame, markerRow, MarkerColumn);
    }
}

}  // namespace

uint16_t ListDescriptions(char (&path)[DescriptionPathBytes]) {
    JoinDirectoryAndName(Pattern, path, SearchPattern);
    const DescriptionsFound found = FindDescriptionFiles(Pattern);
    if (found.count == 0) return ShowNothingFound(found.directoryUnreadable);
    const uint16_t count = found.count;

    const bool plain = UseMonochromeSet != 0 || BlackAndWhite != 0;
    const uint8_t highlight = plain ? PlainHighlight : ColorSet.windowTitle;
    const uint8_t unhighlighted = plain ? PlainEntry : ColorSet.windowText;
    const uint16_t perPage = static_cast<uint16_t>(ScreenRows - RowsWithoutNames);

    DrawListFrame(count);
    uint16_t first = 1;
    uint16_t chosen = 1;
    uint16_t row = FirstEntryRow;
    bool drawPage = true;
    for (;;) {
        if (drawPage) {
            DrawPage(first, count, perPage, path);
            chosen = first;
            row = FirstEntryRow;
            drawPage = false;
        }
        HelpContext = ListHelp;
        MouseMode = MouseVerticalList;
        WriteText(EntryName(chosen), highlight, row, NameColumn);
        while (KeyWaiting() == 0) {
        }
        ReadKey();
        WriteText(EntryName(chosen), unhighlighted, row, NameColumn);

        if (KeyExtended != 0) {
            if (KeyChar == ScanPgUp && first > perPage) {
                first = static_cast<uint16_t>(first - perPage);
                drawPage = true;
            } else if (KeyChar == ScanPgDn && first + perPage <= count) {
                first = static_cast<uint16_t>(first + perPage);
                drawPage = true;
            } else if (KeyChar == ScanUp && row > FirstEntryRow) {
                --row;
                --chosen;
            } else if (KeyChar == ScanDown && row + 1 <= FirstEntryRow + perPage - 1 && chosen + 1 <= count) {
                ++row;
                ++chosen;
            } else {
                Tone(LowNote);
            }
        } else if (KeyChar == CharEnter || KeyChar == CharEsc) {
            break;
        } else {
            Tone(LowNote);
        }
    }
    if (KeyChar == CharEsc) return 0;
    AppendBounded(path, EntryName(chosen));
    return 1;
}

}  // namespace mv
