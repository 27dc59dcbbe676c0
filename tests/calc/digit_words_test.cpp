/*
 * Checks the digit_words helpers. eightDigitValues is checked for every n below 10^8.
 * sixteenDigits is checked for its characters and trailing-zero counts, withSeparatorAt for where
 * it puts a separator, and storeBytes for never writing past its length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/digit_words.h"

namespace {

namespace words = calc::digit_words;

// Byte i of the word is bits 8i to 8i+7, so the lowest byte becomes the first character.
std::string bytesOf(words::Word128 text, std::size_t length) {
    std::string s(length, '?');
    for (std::size_t i = 0; i < length; ++i)
        s[i] = static_cast<char>(text >> (8 * i));
    return s;
}

// Every n below 10^8, digit by digit: the lane arithmetic is exact only over
// its ranges, so no sample would do.
TEST(DigitWords, EightDigitsOfEveryNumberBelowTenToTheEight) {
    long wrong = 0;
    for (std::uint32_t n = 0; n < 100'000'000; ++n) {
        std::uint64_t values = words::eightDigitValues(n);
        std::uint32_t rest = n;
        for (int place = 7; place >= 0; --place, rest /= 10)
            wrong += ((values >> (8 * place)) & 0xFF) != rest % 10;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DigitWords, SixteenDigitsTheirTrailingZerosAndLayout) {
    struct Case {
        std::uint64_t n;
        const char* digits;
        int trailingZeros;
    };
    const Case cases[] = {
        {1, "0000000000000001", 0},
        {10, "0000000000000010", 1},
        {100'000'000, "0000000100000000", 8},
        {1'000'000'000'000'000, "1000000000000000", 15},
        {9'999'999'999'999'999, "9999999999999999", 0},
        {1'234'567'890'000'000, "1234567890000000", 7},
        {120'000'000'000'000, "0120000000000000", 13},
    };
    for (const Case& c : cases) {
        const words::SixteenDigits d = words::sixteenDigits(c.n);
        EXPECT_EQ(bytesOf(d.characters(), 16), c.digits) << c.n;
        EXPECT_EQ(d.trailingZeros(), c.trailingZeros) << c.n;
    }
    const words::Word128 digits = words::sixteenDigits(1'234'567'890'123'456).characters();
    // The separator takes the given index and the digits after it move right, so the last digit
    // '6' drops off.
    EXPECT_EQ(bytesOf(words::withSeparatorAt(digits, 1, ','), 16), "1,23456789012345");
    EXPECT_EQ(bytesOf(words::withSeparatorAt(digits, 15, '.'), 16), "123456789012345.");
}

// Exactly `length` bytes are written, for every length.
TEST(DigitWords, StoresNoByteBeyondTheLength) {
    const words::Word128 digits = words::sixteenDigits(1'234'567'890'123'456).characters();
    for (std::size_t length = 1; length <= 16; ++length) {
        // The guard bytes on both sides must stay '-': two before, and 18 - length after the
        // written bytes.
        std::string out(20, '-');
        words::storeBytes(digits, length, out.data() + 2);
        EXPECT_EQ(out, "--" + std::string("1234567890123456").substr(0, length) +
                           std::string(18 - length, '-'));
    }
}

} // namespace
