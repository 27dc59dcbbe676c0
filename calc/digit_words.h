#pragma once
// Decimal digits made in registers: an integer below 10^16 as sixteen digit
// bytes in two 64-bit words, the first digit in the lowest byte (the order of
// a text in memory), so that a text is cut, shifted and stored from them
// without a byte written twice. Trailing zero digits are counted on the words,
// not found by dividing.

#include <cstdint>
#include <cstring>

namespace calc::digit_words {

__extension__ using Word128 = unsigned __int128;

// n < 10^8 as eight digit values (0 to 9, not yet characters), the first in
// the lowest byte. Each step splits every lane of the word at once: n into
// halves of four digits, each half into pairs, each pair into digits. A lane
// x < 10^4 is split by (x * 10486) >> 20 = x / 100 and a lane x < 100 by
// (x * 103) >> 10 = x / 10 (both exact over their lanes' ranges, and checked
// for every n below 10^8); no product leaves its lane, and the masks drop
// what the shift brings down from the lane above.
[[gnu::always_inline]] inline std::uint64_t eightDigitValues(std::uint32_t n) {
    const std::uint64_t upper = n / 10'000;
    std::uint64_t lanes = upper | (std::uint64_t{n} - upper * 10'000) << 32;
    std::uint64_t hundreds = ((lanes * 10'486) >> 20) & 0x0000'007F'0000'007F;
    lanes = hundreds | (lanes - hundreds * 100) << 16;
    const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F'000F'000F'000F;
    return tens | (lanes - tens * 10) << 8;
}

inline constexpr std::uint64_t kZeroCharacters = 0x3030'3030'3030'3030;

// n < 10^16 as sixteen digits, leading zeros included.
struct SixteenDigits {
    std::uint64_t first = 0;  // digit values of the first eight digits
    std::uint64_t second = 0; // and of the last eight

    // The number of zero digits at the end, for n != 0: the zero bytes at
    // the top of the words.
    int trailingZeros() const {
        return second != 0 ? __builtin_clzll(second) / 8 : 8 + __builtin_clzll(first) / 8;
    }
    // The sixteen characters, the first in the lowest byte.
    Word128 characters() const {
        return static_cast<Word128>(second + kZeroCharacters) << 64 | (first + kZeroCharacters);
    }
};

[[gnu::always_inline]] inline SixteenDigits sixteenDigits(std::uint64_t n) {
    const std::uint64_t upper = n / 100'000'000;
    return {eightDigitValues(static_cast<std::uint32_t>(upper)),
            eightDigitValues(static_cast<std::uint32_t>(n - upper * 100'000'000))};
}

// The bytes of `text` with `separator` put in before byte `at` (1 <= at < 16):
// the bytes at and after it move up one place, the last byte leaves.
[[gnu::always_inline]] inline Word128 withSeparatorAt(Word128 text, int at, char separator) {
    const auto shift = static_cast<unsigned>(8 * at);
    const Word128 head = text & ((Word128{1} << shift) - 1);
    const Word128 tail = (text >> shift) << (shift + 8);
    return head | static_cast<Word128>(static_cast<unsigned char>(separator)) << shift | tail;
}

// The first `length` bytes of `text` (1 <= length <= 16) at `out`, and no
// byte more: two stores that overlap where the length is not a whole word.
[[gnu::always_inline]] inline void storeBytes(Word128 text, std::size_t length, char* out) {
    if (length >= 8) {
        const auto first = static_cast<std::uint64_t>(text);
        const auto last = static_cast<std::uint64_t>(text >> (8 * (length - 8)));
        std::memcpy(out, &first, 8);
        std::memcpy(out + length - 8, &last, 8);
    } else if (length >= 4) {
        const auto first = static_cast<std::uint32_t>(text);
        const auto last = static_cast<std::uint32_t>(text >> (8 * (length - 4)));
        std::memcpy(out, &first, 4);
        std::memcpy(out + length - 4, &last, 4);
    } else {
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<char>(text >> (8 * i));
    }
}

} // namespace calc::digit_words
