/*
 * Converts file names between a host name, a NUL-ended 8.3 name and the blank-padded 11-character
 * form that searches compare. A host name is checked in full before its upper-case 8.3 name is
 * written, and that name can then be split into the two fixed fields. A search pattern goes
 * straight to the fields, its stars already spelled out as question marks. Matching is then a
 * byte-by-byte comparison, which relies on both sides being in upper case.
 */
#include "pc/dos/names.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace pc {
namespace {

constexpr char kDot = '.';
constexpr char kBlank = kFcbPadding;
constexpr char kAnyCharacter = '?';
constexpr char kAnyRest = '*';
constexpr char kFirstPrintable = 0x20;

// The punctuation MS-DOS accepts in a file name, besides letters, digits
// and the bytes from 80h (MS-DOS user's guide, "Naming files").
constexpr char kShortNamePunctuation[] = "!#$%&'()-@^_`{}~";
// sizeof counts the closing NUL, so one is taken off; a character lost while editing the list
// stops the build.
static_assert(sizeof(kShortNamePunctuation) - 1 == 16, "sixteen punctuation characters");

// What DOS never accepts in a name it creates.
constexpr char kReservedPunctuation[] = "\"*+,/:;<=>?[\\]|";
static_assert(sizeof(kReservedPunctuation) - 1 == 15, "fifteen reserved characters");

bool IsAsciiLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// One field of a search template: up to `width` characters of `part`.
void FillTemplateField(std::string_view part, char* field, std::size_t width) {
    std::size_t position = 0;
    bool sawStar = false;
    for (char character : part) {
        if (position == width) break;
        if (character == kAnyRest) {
            sawStar = true;
            break;
        }
        field[position++] = DosUpperCase(character);
    }
    for (; position < width; ++position) field[position] = sawStar ? kAnyCharacter : kBlank;
}

}  // namespace

bool IsShortNameCharacter(char character) {
    if (IsAsciiLetter(character) || IsDigit(character)) return true;
    // Without the cast, bytes from 80h would be negative where char is signed and fail this test.
    if (static_cast<uint8_t>(character) >= kFirstCodePageByte) return true;
    // strchr also finds the terminator of the list, so NUL has to be ruled out first.
    return character != '\0' && std::strchr(kShortNamePunctuation, character) != nullptr;
}

bool MakeShortName(std::string_view hostName, char (&name)[kShortNameBytes]) {
    // Emptied before any check, so that every false return leaves an empty string.
    name[0] = '\0';
    std::string dosName;
    if (!DosTextOf(hostName, dosName)) return false;
    const std::string_view whole(dosName);
    const std::size_t dot = whole.find(kDot);
    const std::string_view base = whole.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : whole.substr(dot + 1);
    // A leading dot gives an empty base, which refuses ".", ".." and ".profile".
    if (base.empty() || base.size() > kFcbNameLength) return false;
    if (dot != std::string_view::npos && (extension.empty() || extension.size() > kFcbExtensionLength)) {
        return false;
    }
    for (char character : base) {
        if (!IsShortNameCharacter(character)) return false;
    }
    // A second dot is caught here: "A.B.C" has the extension "B.C", short enough, but a dot is not
    // an allowed character.
    for (char character : extension) {
        if (!IsShortNameCharacter(character)) return false;
    }
    std::size_t length = 0;
    for (char character : base) name[length++] = DosUpperCase(character);
    if (!extension.empty()) {
        name[length++] = kDot;
        for (char character : extension) name[length++] = DosUpperCase(character);
    }
    name[length] = '\0';
    return true;
}

FcbName ShortNameToFcb(const char* shortName) {
    FcbName fcb;
    std::memset(fcb.text, kBlank, kFcbLength);
    std::size_t position = 0;
    const char* character = shortName;
    // Characters are copied as they stand, so the caller supplies upper case if the result is to
    // match a template.
    for (; *character != '\0' && *character != kDot && position < kFcbNameLength; ++character) {
        fcb.text[position++] = *character;
    }
    while (*character != '\0' && *character != kDot) ++character;
    if (*character == kDot) {
        ++character;
        // The extension starts at position 8 whatever the base length: "README.TXT" fills 0 to 5,
        // keeps blanks at 6 and 7, and puts TXT at 8 to 10.
        for (position = kFcbNameLength; *character != '\0' && position < kFcbLength; ++character) {
            fcb.text[position++] = *character;
        }
    }
    return fcb;
}

void FcbToShortName(const FcbName& fcb, char (&name)[kShortNameBytes]) {
    // Only trailing blanks are cut, so a blank inside a field survives; an all-blank field has
    // length 0.
    const auto fieldLength = [&](std::size_t start, std::size_t width) {
        std::size_t length = width;
        while (length > 0 && fcb.text[start + length - 1] == kBlank) --length;
        return length;
    };
    const std::size_t base = fieldLength(0, kFcbNameLength);
    const std::size_t extension = fieldLength(kFcbNameLength, kFcbExtensionLength);
    std::size_t length = 0;
    for (std::size_t i = 0; i < base; ++i) name[length++] = fcb.text[i];
    if (extension > 0) {
        name[length++] = kDot;
        for (std::size_t i = 0; i < extension; ++i) name[length++] = fcb.text[kFcbNameLength + i];
    }
    name[length] = '\0';
}

bool MakeSearchTemplate(std::string_view pattern, FcbName& searchTemplate) {
    for (char character : pattern) {
        // The test for >= 0 keeps bytes from 80h, negative where char is signed, from being taken
        // for control characters.
        if (character < kFirstPrintable && character >= 0) return false;
        if (character != kAnyRest && character != kAnyCharacter &&
            std::strchr(kReservedPunctuation, character) != nullptr) {
            return false;
        }
    }
    const std::size_t dot = pattern.find(kDot);
    const std::string_view base = pattern.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    // This runs before the fields are filled, so a refused pattern leaves searchTemplate
    // untouched.
    if (extension.find(kDot) != std::string_view::npos) return false;
    FillTemplateField(base, searchTemplate.text, kFcbNameLength);
    FillTemplateField(extension, searchTemplate.text + kFcbNameLength, kFcbExtensionLength);
    return true;
}

bool IsSingleName(const FcbName& searchTemplate) {
    // Looking for "?" is enough, since MakeSearchTemplate has already turned each "*" into
    // question marks or dropped it.
    return std::memchr(searchTemplate.text, kAnyCharacter, kFcbLength) == nullptr;
}

bool MatchesTemplate(const FcbName& searchTemplate, const FcbName& name) {
    for (std::size_t i = 0; i < kFcbLength; ++i) {
        if (searchTemplate.text[i] != kAnyCharacter && searchTemplate.text[i] != name.text[i]) return false;
    }
    return true;
}

bool IsForbiddenInNewName(char character) {
    if (character >= 0 && character < kFirstPrintable) return true;
    return std::strchr(kReservedPunctuation, character) != nullptr && character != '\0';
}

}  // namespace pc
