// Not an MS-DOS service: the files the host ships with the program, for a
// product home that lacks its own. Each is a DOS path on one of the
// machine's drives.
#pragma once

namespace pc {

// The shipped help file's DOS path, or "" when the host has none.
const char* ShippedHelpFile();

}  // namespace pc
