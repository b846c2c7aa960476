// The help file MV.HLP: an index at its start, then the texts.
//
//   offset 0       16 bits  indexLength: 2 + 6 x the number of entries
//   offset 2 + 6k  16 bits  entry k: a help number (HelpContext)
//   offset 4 + 6k  32 bits  entry k: the file offset of that number's text
//
// All numbers little-endian. The index lies within the file's first 4800
// bytes; a text is lines each ended by a carriage return, with FFh after
// the last one, within 4800 bytes of its offset. No line feeds: every other
// byte is a code-page-437 character.
//
// The readers below look only at the bytes they are given: whatever a file
// holds (an index longer than the bytes read, no FFh, no carriage return
// at all), they never read outside them and always end.
#pragma once

#include <cstdint>
#include <optional>

namespace mv {

inline constexpr uint16_t HelpTextBufferBytes = 4800;
inline constexpr uint16_t HelpIndexLengthBytes = 2;
inline constexpr uint16_t HelpIndexEntryBytes = 6;
inline constexpr uint16_t HelpIndexMostEntries = (HelpTextBufferBytes - HelpIndexLengthBytes) / HelpIndexEntryBytes;
inline constexpr uint8_t HelpLineEnd = 0x0D;
inline constexpr uint8_t HelpTextEnd = 0xFF;
// A line is shown from column 23; 39 characters stay inside the window.
inline constexpr uint16_t HelpLineMostCharacters = 39;
inline constexpr uint16_t HelpLinesPerPage = 11;

// The file offset of the first index entry for `number` among the `count`
// bytes read from the file's start, or nothing.
[[nodiscard]] std::optional<uint32_t> FindHelpText(const uint8_t* bytes, uint16_t count, int16_t number);

// The number of lines of a text: its carriage returns before the first FFh
// (or before the end of the `count` bytes).
uint16_t CountHelpLines(const uint8_t* text, uint16_t count);

// Where line `line` (1-based) begins: after line - 1 carriage returns, or
// `count` when the text has fewer.
uint16_t HelpLineStart(const uint8_t* text, uint16_t count, uint16_t line);

}  // namespace mv
