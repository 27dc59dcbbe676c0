/*
 * Checks the fixed messages of the calc fault types, and errorBoxText, which adds a full stop to a
 * message depending on its last byte.
 */
#include <gtest/gtest.h>

#include "calc/faults.h"

namespace {

// By these cases, a last byte above '.' (0x2E) gets the stop: '/' (0x2F) and '1' do, and so does
// the last UTF-8 byte 0x97. ')' (0x29) and '-' (0x2D) do not, and an empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Floating point division by zero", "Floating point division by zero."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"already ends.", "already ends."},
        {"ends with a bracket)", "ends with a bracket)"},
        {"ends with a dash-", "ends with a dash-"},
        {"ends with a digit 1", "ends with a digit 1."},
        {"ends with a slash/", "ends with a slash/."},
        {"\xe8\xae\xa1\xe7\xae\x97", "\xe8\xae\xa1\xe7\xae\x97."}, // Chinese
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc::errorBoxText(c.message), c.shown) << c.message;
}

TEST(Faults, CarryTheExactMessages) {
    EXPECT_STREQ(calc::InvalidOperation().what(), "Invalid floating point operation");
    EXPECT_STREQ(calc::DivisionByZero().what(), "Floating point division by zero");
    EXPECT_STREQ(calc::Overflow().what(), "Floating point overflow");
    // The text that failed to convert is wrapped in single quotes, spaces included.
    EXPECT_STREQ(calc::ConversionError("2 5").what(), "'2 5' is not a valid floating point value");
}

} // namespace
