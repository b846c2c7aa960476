#include "host/locale_encoding.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <string>

namespace host {
namespace {

// Upper case, without '-' and '_': "utf8", "UTF-8" and "Utf_8" are one name.
std::string Folded(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_') continue;
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

TextEncoding EncodingOfCodeset(std::string_view codeset) {
    const std::string folded = Folded(codeset);
    if (folded == "UTF8") return TextEncoding::Utf8;
    if (folded == "ISO88591" || folded == "LATIN1") return TextEncoding::Latin1;
    return TextEncoding::Ascii;
}

TextEncoding EncodingOfLocaleName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return TextEncoding::Ascii;
    std::string_view codeset = name.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));  // "@euro" and the like are no part of it
    return EncodingOfCodeset(codeset);
}

std::string CtypeLocaleName(const std::vector<std::string>& environment) {
    for (const std::string_view variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        for (const std::string& entry : environment) {
            if (entry.size() > variable.size() + 1 && entry.compare(0, variable.size(), variable) == 0 &&
                entry[variable.size()] == '=') {
                return entry.substr(variable.size() + 1);
            }
        }
    }
    return "C";
}

TextEncoding ProcessLocaleEncoding(const std::vector<std::string>& environment) {
    const std::string name = CtypeLocaleName(environment);
    TextEncoding encoding = EncodingOfLocaleName(name);
    if (std::setlocale(LC_CTYPE, name.c_str()) != nullptr) {
        encoding = EncodingOfCodeset(nl_langinfo(CODESET));
    }
    // Everything else in the program reads bytes as code page 437 or ASCII:
    // no locale's case or classes may apply to them.
    std::setlocale(LC_CTYPE, "C");
    return encoding;
}

}  // namespace host
