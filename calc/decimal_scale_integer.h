#pragma once
// x * 10^k in integers, bit for bit what scaleByPowerOfTen gives on the x87
// (64-bit precision, round to nearest with ties to even: the mode every thread
// starts in, which nothing in this program changes) for a normal x and
// |k| <= 27, where 10^|k| = 5^|k| * 2^|k| is exact in extended (5^27 < 2^64).
// The x87 rounds the exact product or quotient once to 64 bits; here the exact
// one is a 128-bit product, or a 128/64-bit division whose remainder says on
// which side of a half it lies, rounded the same way: an emulation without any
// error, so it cannot give another value. It saves the x87's long latencies
// and the 80-bit stores between its steps.

#include <array>
#include <cstdint>
#include <cstring>

#include "extended.h"

namespace calc::decimal_scale {

// A positive value significand * 2^(exponent - 63); a normal one has the
// significand's top bit set, so 2^exponent <= value < 2^(exponent + 1).
struct BinaryValue {
    std::uint64_t significand = 0;
    int exponent = 0;
};

// The 80-bit format: a 64-bit significand with its integer bit, then the sign
// and a 15-bit exponent biased by 16383.
struct ExtendedFields {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;

    bool negative() const { return (signAndExponent & 0x8000) != 0; }
    // Neither zero, a denormal, infinity, not-a-number, nor an unnormal (an
    // encoding without the integer bit, which the x87 refuses).
    bool normal() const {
        const unsigned biased = signAndExponent & 0x7FFFu;
        return biased != 0 && biased != 0x7FFF && (significand >> 63) != 0;
    }
    BinaryValue magnitude() const {
        return {significand, static_cast<int>(signAndExponent & 0x7FFFu) - 16383};
    }
};

// Read in two loads of exactly the stored parts: a wider load across the end
// of an 80-bit store (which the compiler makes of a two-byte copy) waits for
// the store to reach the cache. By reference, so that an argument in memory
// is not copied through the x87 first.
inline ExtendedFields fieldsOf(const Extended& x) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
#if defined(__x86_64__)
    asm("movq %1, %0" : "=r"(significand) : "m"(*reinterpret_cast<const std::uint64_t*>(bytes)));
    asm("movzwl %1, %k0"
        : "=r"(signAndExponent)
        : "m"(*reinterpret_cast<const std::uint16_t*>(bytes + 8)));
#else
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
#endif
    return {significand, signAndExponent};
}

inline constexpr int kExactPowers = 27;

// 5^j shifted left until its top bit is set: 5^j = bits * 2^-shift.
struct NormalisedFive {
    std::uint64_t bits = 0;
    int shift = 0;
};

inline constexpr std::array<NormalisedFive, kExactPowers + 1> kFives = [] {
    std::array<NormalisedFive, kExactPowers + 1> fives{};
    std::uint64_t five = 1;
    for (auto& f : fives) {
        f.bits = five;
        while ((f.bits >> 63) == 0) {
            f.bits <<= 1;
            ++f.shift;
        }
        five *= 5;
    }
    return fives;
}();

namespace detail {

__extension__ using Unsigned128 = unsigned __int128;

// Rounds significand + fraction (the bits below it, scaled so that a half is
// 2^63) to nearest, ties to even; a carry out of the top makes 2^64 = 2^63 * 2.
[[gnu::always_inline]] inline BinaryValue roundedToNearest(std::uint64_t significand,
                                                           std::uint64_t fraction, int exponent) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    // a sum, not a branch: rounding up or down is a coin toss from one value to the next
    significand += static_cast<std::uint64_t>((fraction > kHalf) |
                                              ((fraction == kHalf) & ((significand & 1) != 0)));
    if (significand == 0) {
        significand = kHalf;
        ++exponent;
    }
    return {significand, exponent};
}

// (high * 2^64 + low) / divisor and its remainder, for high < divisor, so that
// the quotient fits 64 bits: the one instruction of x86-64, not the library's
// general 128-bit division.
inline std::uint64_t dividedWithRemainder(std::uint64_t high, std::uint64_t low,
                                          std::uint64_t divisor, std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t quotient;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "r"(divisor) : "cc");
    return quotient;
#else
    const Unsigned128 n = (static_cast<Unsigned128>(high) << 64) | low;
    remainder = static_cast<std::uint64_t>(n % divisor);
    return static_cast<std::uint64_t>(n / divisor);
#endif
}

} // namespace detail

// x * 10^k for a normal x and 0 <= k <= 27. With 10^k = F * 2^(k - s) (F the
// normalised 5^k), the product of the significands lies in [2^126, 2^128): its
// top 64 bits are the result's significand, the rest its rounding.
[[gnu::always_inline]] inline BinaryValue multipliedByPowerOfTen(BinaryValue x, int k) {
    const NormalisedFive& five = kFives[static_cast<std::size_t>(k)];
    const detail::Unsigned128 product = static_cast<detail::Unsigned128>(x.significand) * five.bits;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    const int exponent = x.exponent + k - five.shift;
    if ((high >> 63) != 0)
        return detail::roundedToNearest(high, low, exponent + 64);
    return detail::roundedToNearest(high << 1 | low >> 63, low << 1, exponent + 63);
}

// x / 10^j for a normal x and 1 <= j <= 27: the significand over F, the
// normalised 5^j, taken to 64 bits of quotient (the dividend shifted by 63 or
// 64 places as the significand is at least F or not); the remainder against F
// minus itself says whether the rest is above, at or below a half.
[[gnu::always_inline]] inline BinaryValue dividedByPowerOfTen(BinaryValue x, int j) {
    const NormalisedFive& five = kFives[static_cast<std::size_t>(j)];
    const bool atLeast = x.significand >= five.bits;
    const std::uint64_t high = atLeast ? x.significand >> 1 : x.significand;
    const std::uint64_t low = atLeast ? x.significand << 63 : 0;
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = detail::dividedWithRemainder(high, low, five.bits, remainder);
    const std::uint64_t rest = five.bits - remainder;
    // the fraction only as far as rounding needs it: 2^63 + 1 above a half,
    // 2^63 at it, 0 below
    const std::uint64_t fraction = (static_cast<std::uint64_t>(remainder >= rest) << 63) |
                                   static_cast<std::uint64_t>(remainder > rest);
    return detail::roundedToNearest(quotient, fraction,
                                    x.exponent - j + five.shift - (atLeast ? 63 : 64));
}

// x * 10^k for a normal x and |k| <= kExactPowers.
[[gnu::always_inline]] inline BinaryValue scaledByPowerOfTen(BinaryValue x, int k) {
    return k >= 0 ? multipliedByPowerOfTen(x, k) : dividedByPowerOfTen(x, -k);
}

// The nearest integer to x, ties to even (rint and fistp in the default mode),
// for 0 <= x.exponent <= 62.
[[gnu::always_inline]] inline std::uint64_t nearestWhole(BinaryValue x) {
    const int fractionBits = 63 - x.exponent;
    const std::uint64_t whole = x.significand >> fractionBits;
    const std::uint64_t fraction = x.significand << (64 - fractionBits);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    return whole + static_cast<std::uint64_t>((fraction > kHalf) |
                                              ((fraction == kHalf) & ((whole & 1) != 0)));
}

} // namespace calc::decimal_scale
