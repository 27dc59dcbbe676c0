/*
 * Turns a pattern and its arguments into English text: the constructor fills in what() while
 * keeping both for lookup in another language, filledIn replaces each %1 ... %9 by its argument,
 * and listed joins items with the separator that filledIn later shows as ", ".
 */
#include "phrased.h"

namespace curve {

PhrasedError::PhrasedError(std::string pattern, std::vector<std::string> arguments,
                           const char* context)
    : std::runtime_error(filledIn(pattern, arguments)), pattern_(std::move(pattern)),
      arguments_(std::move(arguments)), context_(context) {}

std::string filledIn(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string s;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only a digit naming an existing argument counts: with two arguments "%3", "%0" and a
        // trailing "%" stay as written, while "%1 of %2" with {"a","b"} gives "a of b".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9' &&
            static_cast<std::size_t>(pattern[i + 1] - '1') < arguments.size()) {
            for (const char c : arguments[static_cast<std::size_t>(pattern[i + 1] - '1')]) {
                if (c == kListItemSeparator)
                    s += ", ";
                else if (c == '\0')
                    s += "\\0"; // shown, not an end: see shown_text.h
                else
                    s += c;
            }
            // Skips the digit just used.
            ++i;
        } else {
            s += pattern[i];
        }
    }
    return s;
}

std::string listed(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) {
        // The separator goes only between items: {"x","y"} gives "x", the separator, then "y".
        if (!s.empty())
            s += kListItemSeparator;
        s += item;
    }
    return s;
}

} // namespace curve
