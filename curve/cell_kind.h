#pragma once
// What a workbook's cell holds beside its text, where that changes the
// quantity read from it: a text source has none of these.

#include <cstdint>

namespace curve {

enum class CellKind : std::uint8_t {
    Text,       // a string, a boolean, an error, or nothing
    Number,     // a number, written as its general text
    Percent,    // a number formatted as a percentage, written as that many percent
    Date,       // a date, a date-time or a time of day, written as such
    Uncomputed, // a formula with no value saved: nothing to read
};

} // namespace curve
