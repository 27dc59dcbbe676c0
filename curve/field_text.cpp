/*
 * Trimming of blanks, ASCII-only case comparison and quoting for header names and fields; trimmed
 * strips the front through isBlankAt and the back by its own checks, so both ends drop the same
 * three kinds of blank.
 */
#include "field_text.h"

namespace curve {

namespace {

// Spaces, tabs and the ideographic space count as blanks around a name or a number.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& length) {
    if (s[i] == ' ' || s[i] == '\t') {
        length = 1;
        return true;
    }
    // Near the end substr returns fewer than three bytes, so a sequence cut by the end of the view
    // never matches.
    if (s.substr(i, 3) == "\xE3\x80\x80") {
        length = 3;
        return true;
    }
    return false;
}

} // namespace

std::string_view trimmed(std::string_view s) {
    std::size_t length = 0;
    while (!s.empty() && isBlankAt(s, 0, length))
        s.remove_prefix(length);
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        else if (s.ends_with("\xE3\x80\x80"))
            s.remove_suffix(3);
        else
            return s;
    }
}

bool equalsAsciiCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z fold, so the bytes of UTF-8 names always compare exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

} // namespace curve
