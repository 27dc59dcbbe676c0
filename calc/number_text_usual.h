#pragma once
// The usual texts, a single-byte separator and a figure near the point, laid
// out from the digit words (digit_words.h): the digits stand in registers, the
// text is stored once, straight into the string. They give what the general
// layouts of number_text.cpp give, byte for byte: the same rounded integer,
// its trailing zeros counted instead of divided off, and the same places
// around the point. For number_text.cpp alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "digit_words.h"

namespace calc::usual_texts {

using digit_words::Word128;

inline constexpr std::size_t kFormDigits = 18;
inline constexpr int kGeneralDigits = 15;

inline constexpr std::array<std::uint64_t, kFormDigits + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kFormDigits + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The 18-digit form as an integer: `whole` in [10^17, 10^18), or 0 for zero,
// with the decimal exponent of 0.d1d2...d18. Inlined into the texts, so that
// the value is not passed through memory once more.
struct ScaledDigits {
    bool negative = false;
    int exponent = 0;
    std::uint64_t whole = 0;
};

// The sign, then `length` bytes of `body`, as the whole of `text`.
[[gnu::always_inline]] inline void store(bool negative, Word128 body, std::size_t length,
                                         std::string& text) {
    text.resize(length + (negative ? 1 : 0));
    char* out = text.data();
    if (negative)
        *out++ = '-';
    digit_words::storeBytes(body, length, out);
}

// The general text when its exponent is -3..15, as writeGeneral lays it out:
// the fifteen digits rounded half up, and either the whole part, the
// separator and the rest of the digits, or "0", the separator, up to three
// zeros and the digits. False for other exponents, and for fifteen nines that
// carry to a new digit (left to the general way).
[[gnu::always_inline]] inline bool general(const ScaledDigits& scaled, char separator,
                                           std::string& text) {
    constexpr int kCut = static_cast<int>(kFormDigits) - kGeneralDigits;
    constexpr std::uint64_t kCarries = kPowersOfTen[kFormDigits] - kPowersOfTen[kCut] / 2;
    const int e = scaled.exponent;
    if (e < -3 || e > kGeneralDigits || scaled.whole >= kCarries)
        return false;
    // fifteen digits: the sixteen's first is a zero
    const digit_words::SixteenDigits digits = digit_words::roundedSixteenDigits<kCut>(scaled.whole);
    const int count = kGeneralDigits - digits.trailingZeros();
    const Word128 characters = digits.characters() >> 8;
    if (e >= count) { // a whole number: the digits and their zeros up to the point
        store(scaled.negative, characters, static_cast<std::size_t>(e), text);
    } else if (e >= 1) {
        store(scaled.negative, digit_words::withSeparatorAt(characters, e, separator),
              static_cast<std::size_t>(count + 1), text);
    } else {
        const auto lead = static_cast<std::size_t>(2 - e); // "0", the separator, -e zeros
        text.resize(lead + static_cast<std::size_t>(count) + (scaled.negative ? 1 : 0));
        char* out = text.data();
        if (scaled.negative)
            *out++ = '-';
        const Word128 zeros =
            0x3030'3030'0030 | static_cast<Word128>(static_cast<unsigned char>(separator)) << 8;
        digit_words::storeBytes(zeros, lead, out);
        digit_words::storeBytes(characters, static_cast<std::size_t>(count), out + lead);
    }
    return true;
}

// The fixed text of `length` digits, the whole part's `e` of them first; the
// integer of the 18-digit form rounded half up at 10^cut, cut = 18 - length.
template <int cut>
[[gnu::always_inline]] inline bool fixedOfLength(const ScaledDigits& scaled, int e, char separator,
                                                 std::string& text) {
    constexpr int length = static_cast<int>(kFormDigits) - cut;
    if (scaled.whole >= kPowersOfTen[kFormDigits] - kPowersOfTen[cut] / 2)
        return false; // all nines, carrying to a new digit: the general way
    const Word128 characters =
        digit_words::roundedSixteenDigits<cut>(scaled.whole).characters() >> (8 * (16 - length));
    store(scaled.negative, digit_words::withSeparatorAt(characters, e, separator),
          static_cast<std::size_t>(length + 1), text);
    return true;
}

// The fixed text when the value has a whole part and the whole part and
// `decimals` (at least one) are two to fifteen digits, as fixedText lays it
// out: those digits rounded half up, the trailing zeros kept (they are
// decimals), the separator after the whole part. The cut's power of ten is a
// constant in each case, so that its divisions are products. False for any
// other.
inline bool fixed(const ScaledDigits& scaled, int decimals, char separator, std::string& text) {
    const int e = scaled.exponent;
    if (e < 1 || decimals < 1 || e + decimals > kGeneralDigits)
        return false;
    switch (static_cast<int>(kFormDigits) - (e + decimals)) {
    case 3:
        return fixedOfLength<3>(scaled, e, separator, text);
    case 4:
        return fixedOfLength<4>(scaled, e, separator, text);
    case 5:
        return fixedOfLength<5>(scaled, e, separator, text);
    case 6:
        return fixedOfLength<6>(scaled, e, separator, text);
    case 7:
        return fixedOfLength<7>(scaled, e, separator, text);
    case 8:
        return fixedOfLength<8>(scaled, e, separator, text);
    case 9:
        return fixedOfLength<9>(scaled, e, separator, text);
    case 10:
        return fixedOfLength<10>(scaled, e, separator, text);
    case 11:
        return fixedOfLength<11>(scaled, e, separator, text);
    case 12:
        return fixedOfLength<12>(scaled, e, separator, text);
    case 13:
        return fixedOfLength<13>(scaled, e, separator, text);
    case 14:
        return fixedOfLength<14>(scaled, e, separator, text);
    case 15:
        return fixedOfLength<15>(scaled, e, separator, text);
    default:
        return fixedOfLength<16>(scaled, e, separator, text);
    }
}

} // namespace calc::usual_texts
