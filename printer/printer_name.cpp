#include "printer/printer_name.h"

#include <cstdint>
#include <cstring>

#include "printer/description.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

// The DOS devices, which take the place of a file of the same base name.
constexpr const char* DeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",     // console, printer, serial, nothing
    "COM1", "COM2", "COM3", "COM4",    // serial ports
    "LPT1", "LPT2", "LPT3", "CLOCK$",  // printer ports, the clock
};
static_assert(sizeof(DeviceNames) / sizeof(DeviceNames[0]) == 12);

bool IsNameCharacter(char c) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (byte >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr(NamePunctuation, c) != nullptr;
}

bool IsDeviceName(const char* name) {
    for (const char* device : DeviceNames) {
        if (EqualIgnoringCase(name, device)) return true;
    }
    return false;
}

}  // namespace

bool IsValidPrinterName(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > PrinterNameLength) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (!IsNameCharacter(name[i])) return false;
    }
    return !IsDeviceName(name);
}

}  // namespace mv
