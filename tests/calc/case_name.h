/*
 * Turns a text into a name GoogleTest accepts for a parameterised case. Letters and digits are
 * kept, a few signs become words such as "dot" or "minus", and any other byte becomes "x" with its
 * two hex digits.
 */
#pragma once
// Test names for table cases whose key is a text: GoogleTest allows only
// letters, digits and '_', so each other character is spelled as a word.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

inline std::string textCaseName(std::string_view text) {
    if (text.empty())
        return "empty";
    std::string name;
    // Puts an underscore before the word unless the name already ends in one, and always one after
    // it, so a sign between two digits gives "3.5" -> "3_dot_5", and two signs in a row share one
    // underscore.
    const auto word = [&name](std::string_view w) {
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += w;
        name += '_';
    };
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The test is made on the unsigned byte, so bytes of UTF-8 text fall through to the hex
        // spelling.
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
            name += c;
            continue;
        }
        switch (c) {
        case ' ':
            word("blank");
            break;
        case '+':
            word("plus");
            break;
        case '-':
            word("minus");
            break;
        case '.':
            word("dot");
            break;
        case ',':
            word("comma");
            break;
        case '_':
            word("underscore");
            break;
        case '\t':
            word("tab");
            break;
        default: {
            char hex[8];
            // For example '?' (0x3F) gives "x3F"; three characters and the terminator fit in the
            // buffer.
            std::snprintf(hex, sizeof hex, "x%02X", u);
            word(hex);
        }
        }
    }
    // A non-empty text always leaves at least one non-underscore character, so back() is valid
    // here and the loop stops; for example " 3.50 " gives "blank_3_dot_50".
    while (name.back() == '_')
        name.pop_back();
    return name;
}
