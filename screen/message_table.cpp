// The message table: the product's messages by their fixed position. The
// product's other programs own most positions; this program has texts only
// for the positions it shows, and keeps its own messages at positions the
// product leaves free. The help for the message at position n is help
// number 184 + n, so a position, once given, never moves.
#include "screen/message_table.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "screen/message_box.h"

namespace mv {

namespace {

// A message box line holds 60 characters.
constexpr std::size_t MessageWidth = 60;

struct MessageEntry {
    uint16_t position;
    const char* text;
};

constexpr MessageEntry MessageTable[] = {
    {MessageDirectoryNotFound, "The directory you requested cannot be found"},     // directory prompts
    {MessageNoNumber, "No number was entered"},                                    // number prompt
    {MessageOutOfRange, "Your number is outside of the allowable range"},          // number prompt
    {MessageUnknownHelpRequest, "Unknown Help Request"},                           // help viewer
    {MessageSaveFailed, "The printer description could not be saved"},             // save dialog
    {MessageDescriptionUnreadable, "This printer description cannot be read"},     // list of printers
    {MessageChoicesNotKept, "The new entry mode could not be written to MV.SYS"},  // entry mode
    // the Name dialog, for a Name it refuses
    {MessageNameRefused, "A Name: 1-8 letters, digits, !#$%&'()-@^_`{}~; not a device"},
};
static_assert(sizeof(MessageTable) / sizeof(MessageTable[0]) == 8);

constexpr std::size_t TextLength(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

constexpr bool EveryTextFitsTheBox() {
    for (const MessageEntry& entry : MessageTable) {
        if (TextLength(entry.text) > MessageWidth) return false;
    }
    return true;
}
static_assert(EveryTextFitsTheBox(), "a message is one line of at most 60 characters");

constexpr bool PositionsAreDistinct() {
    for (std::size_t i = 0; i < std::size(MessageTable); ++i) {
        for (std::size_t j = i + 1; j < std::size(MessageTable); ++j) {
            if (MessageTable[i].position == MessageTable[j].position) return false;
        }
    }
    return true;
}
static_assert(PositionsAreDistinct());

}  // namespace

const char* MessageText(uint16_t messageNumber) {
    for (const MessageEntry& entry : MessageTable) {
        if (entry.position == messageNumber) return entry.text;
    }
    return "";
}

}  // namespace mv
