/*
 * Turns each fault kind into the message the user sees, quoting the box's text only for
 * NotANumber, and builds the error box's text from a message by adding a full stop when its last
 * UTF-8 code point sorts after '.'.
 */
#include "faults.h"

namespace calc {

std::string faultMessage(Fault fault, std::string_view text) {
    switch (fault) {
    case Fault::NotANumber:
        return "'" + std::string(text) + "' is not a valid floating point value";
    case Fault::InvalidOperation:
        return "Invalid floating point operation";
    case Fault::DivisionByZero:
        return "Floating point division by zero";
    case Fault::Overflow:
        return "Floating point overflow";
    }
    return {};
}

ConversionError::ConversionError(std::string_view text)
    : FloatingPointError(Fault::NotANumber, text), text_(text) {}

namespace {

// Code point of the last UTF-8 character; any byte of a multi-byte sequence is
// already above '.', so decoding only has to find where the character starts.
char32_t lastCodePoint(std::string_view s) {
    // Needs a non-empty s; steps back over continuation bytes (10xxxxxx) to the lead byte.
    std::size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(s[start]);
    if (lead < 0x80)
        return lead;
    char32_t cp = 0;
    std::size_t continuation = 0;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        continuation = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        continuation = 2;
    } else {
        cp = lead & 0x07;
        continuation = 3;
    }
    // Stops at the end of s, so a cut-off sequence gives a partial code point; e.g. C3 A9: 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    for (std::size_t i = 1; i <= continuation && start + i < s.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[start + i]) & 0x3F);
    return cp;
}

} // namespace

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Checking empty first keeps lastCodePoint from reading index -1.
    if (!text.empty() && lastCodePoint(text) > U'.')
        text += '.';
    return text;
}

} // namespace calc
