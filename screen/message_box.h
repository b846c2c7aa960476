// The " Message To You " box and the product's message table.
#pragma once

#include <cstdint>

#include "screen/message_table.h"

namespace mv {

// Positions in the message table that this program shows.
inline constexpr uint16_t MessageDirectoryNotFound = 3;
inline constexpr uint16_t MessageNoNumber = 7;
inline constexpr uint16_t MessageOutOfRange = 8;
inline constexpr uint16_t MessageUnknownHelpRequest = 44;
// This facility's own messages, at positions the product's programs leave free.
inline constexpr uint16_t MessageSaveFailed = 100;             // help 284
inline constexpr uint16_t MessageDescriptionUnreadable = 101;  // help 285
inline constexpr uint16_t MessageChoicesNotKept = 102;         // help 286
inline constexpr uint16_t MessageNameRefused = 103;            // help 287
// Help for message n is HelpContext 184 + n.
inline constexpr int16_t MessageHelpBase = 184;

// Shows the message until a plain Esc; leaves the screen, cursor,
// HelpContext and MouseMode as they were and KeyChar 0.
void ShowMessage(uint16_t messageNumber);

}  // namespace mv
