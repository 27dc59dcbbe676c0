#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

// A parameterised case's `name`, as GoogleTest accepts it: letters, digits, _.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// A text in quotes as it reads: UTF-8 as it is, line ends and other control
// characters escaped.
inline void printQuoted(const std::string& text, std::ostream* os) {
    *os << '"';
    for (const char c : text) {
        switch (c) {
        case '\n':
            *os << "\\n";
            break;
        case '\r':
            *os << "\\r";
            break;
        case '\t':
            *os << "\\t";
            break;
        case '"':
            *os << "\\\"";
            break;
        case '\\':
            *os << "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const char* digits = "0123456789ABCDEF";
                *os << "\\x" << digits[(c >> 4) & 0xF] << digits[c & 0xF];
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

// How a failing case introduces itself: its name, then its inputs.
inline void printCase(const char* name, const std::vector<std::string>& texts, std::ostream* os) {
    *os << name << ":";
    for (const std::string& text : texts) {
        *os << ' ';
        printQuoted(text, os);
    }
}
