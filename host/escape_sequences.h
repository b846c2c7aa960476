// The escape sequences both the renderer and the terminal's set-up send:
// what the renderer uses frame by frame, and the terminal gives back to
// its first state on leaving.
#pragma once

namespace host {

inline constexpr char kHideCursor[] = "\x1b[?25l";  // DECTCEM off
inline constexpr char kShowCursor[] = "\x1b[?25h";  // DECTCEM on
// SCS: G0 becomes ASCII (again, after the DEC special graphics set).
inline constexpr char kAsciiSet[] = "\x1b(B";

}  // namespace host
