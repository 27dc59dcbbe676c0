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

inline constexpr std::uint64_t kZeroCharacters = 0x3030'3030'3030'3030;

// Each 32-bit lane x < 10^4 of `lanes` as four digit values (0 to 9, not yet
// characters), the first in the lane's lowest byte. The lanes are split at
// once: each into a pair of two-digit lanes, each of those into two digits. A
// lane x < 10^4 is split by h = (x * 10486) >> 20 = x / 100 and a lane y < 100
// by t = (y * 103) >> 10 = y / 10 (both exact over those ranges, checked for
// every x); then (x << 16) - h * (100 * 2^16 - 1) is h beside x - 100h, and
// (y << 8) - t * (10 * 2^8 - 1) is t beside y - 10t. No product or
// difference leaves its lane, and the masks drop what a shift brings down
// from the lane above.
[[gnu::always_inline]] inline std::uint64_t fourDigitLanes(std::uint64_t lanes) {
    const std::uint64_t hundreds = ((lanes * 10'486) >> 20) & 0x0000'007F'0000'007F;
    lanes = (lanes << 16) - hundreds * ((100 << 16) - 1);
    const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F'000F'000F'000F;
    return (lanes << 8) - tens * ((10 << 8) - 1);
}

// n < 10^8 as eight digit values, the first in the lowest byte.
[[gnu::always_inline]] inline std::uint64_t eightDigitValues(std::uint32_t n) {
    const std::uint64_t upper = n / 10'000;
    return fourDigitLanes(upper | (std::uint64_t{n} - upper * 10'000) << 32);
}

// An integer below 10^16 as sixteen digits, leading zeros included.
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

inline constexpr std::uint64_t tenTo(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / 10^n, for a constant n; 0 past the 64-bit range (a < 2^64 < 10^20).
template <int n> [[gnu::always_inline]] inline std::uint64_t quotientByTenTo(std::uint64_t a) {
    if constexpr (n > 19)
        return 0;
    else
        return a / tenTo(n);
}

// whole / 10^cut rounded half up (the first digit dropped is 5 or more
// exactly when the rest is at least half of 10^cut), as sixteen digits: it
// must be below 10^16. The four-digit groups are the differences of
// quotients of whole + 10^cut / 2 by 10^cut, 10^(cut + 4), ... (a quotient of
// a quotient is the quotient by the product), so that none waits for another
// division, as it would digit group by digit group.
template <int cut>
[[gnu::always_inline]] inline SixteenDigits roundedSixteenDigits(std::uint64_t whole) {
    const std::uint64_t a = whole + tenTo(cut) / 2;
    const std::uint64_t q0 = quotientByTenTo<cut>(a), q4 = quotientByTenTo<cut + 4>(a),
                        q8 = quotientByTenTo<cut + 8>(a), q12 = quotientByTenTo<cut + 12>(a);
    const std::uint64_t first = q12 | (q8 - q12 * 10'000) << 32;
    const std::uint64_t second = (q4 - q8 * 10'000) | (q0 - q4 * 10'000) << 32;
    return {fourDigitLanes(first), fourDigitLanes(second)};
}

// n < 10^16 as sixteen digits.
[[gnu::always_inline]] inline SixteenDigits sixteenDigits(std::uint64_t n) {
    return roundedSixteenDigits<0>(n);
}

// The bytes of `text` with `separator` put in before byte `at` (1 <= at < 16):
// the bytes at and after it move up one place, the last byte leaves.
[[gnu::always_inline]] inline Word128 withSeparatorAt(Word128 text, int at, char separator) {
    const auto shift = static_cast<unsigned>(8 * at);
    const Word128 head = text & ((Word128{1} << shift) - 1);
    const Word128 tail = ((text >> shift) << 8) << shift; // two shifts, each below 128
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
