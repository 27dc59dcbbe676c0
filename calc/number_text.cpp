#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_scale.h"
#include "decimal_scale_integer.h"
#include "extended_precision.h"
#include "number_text_usual.h"

namespace calc {

namespace {

using usual_texts::kFormDigits;
using usual_texts::kGeneralDigits;
using usual_texts::kPowersOfTen;
constexpr Extended kTenPow18 = 1e18L;
constexpr std::uint64_t kTenPow9 = 1'000'000'000;

// floor(e * log10(2)) in integers: exact for every exponent of the extended
// range (checked for |e| <= 16500).
int floorLog10Of2Times(int e) {
    return static_cast<int>((static_cast<long long>(e) * 646456993LL) >> 31);
}

// The unbiased binary exponent read from the sign-and-exponent word of the
// 80-bit format.
[[gnu::noinline]] int exponentFromBits(Extended magnitude) {
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    const int biased = (bytes[9] & 0x7F) << 8 | bytes[8];
    if (biased == 0)
        return std::ilogb(magnitude); // a denormal: let the library count the zeros
    return biased - 16383;
}

// The unbiased binary exponent of a positive finite value (1 <= m < 2 in
// m * 2^e). fxtract gives it on the x87 stack; reading the value back from
// memory stalls on the 80-bit store, so that is left to the odd encodings.
int binaryExponentOf(Extended magnitude) {
#if defined(__x86_64__) || defined(__i386__)
    Extended significand, exponent;
    asm("fxtract" : "=t"(significand), "=u"(exponent) : "0"(magnitude));
    if (!std::isnan(exponent)) // not an encoding outside the format
        return static_cast<int>(wholeValue(exponent));
#endif
    return exponentFromBits(magnitude);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void writePair(char* out, std::uint32_t n) { // n < 100
    std::memcpy(out, kDigitPairs + static_cast<std::size_t>(n) * 2, 2);
}

// n < 10^9 as exactly nine digits, leading zeros included, without a
// division: n / 10^8 as a fixed-point number with 57 bits of fraction (the
// factor is 2^57 / 10^8 rounded up, plus one), whose whole part is the first
// digit; each product of the fraction by 100 then brings the next two digits
// into the whole part. Checked for every n below 10^9.
[[gnu::always_inline]] inline void writeNineDigits(std::uint32_t n, char* out) {
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 57) - 1;
    std::uint64_t fixed = std::uint64_t{n} * 1'441'151'882;
    out[0] = static_cast<char>('0' + (fixed >> 57));
#pragma GCC unroll 4
    for (int pair = 0; pair < 4; ++pair) {
        fixed = (fixed & kFraction) * 100;
        writePair(out + 1 + 2 * pair, static_cast<std::uint32_t>(fixed >> 57));
    }
}

// n < 10^18 as exactly eighteen digits.
void writeEighteenDigits(std::uint64_t n, char* out) {
    writeNineDigits(static_cast<std::uint32_t>(n / kTenPow9), out);
    writeNineDigits(static_cast<std::uint32_t>(n % kTenPow9), out + 9);
}

// Infinity and not-a-number never come out of a calculation (they are faults
// first), but the writers stay total.
bool nonFinite(Extended value, std::string& text) {
    if (std::isnan(value)) {
        text = "NAN";
        return true;
    }
    if (std::isinf(value)) {
        text = value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

} // namespace

void appendInteger(std::string& text, int n) {
    if (n < 0) {
        text += '-';
        n = -n;
    }
    std::string reversed;
    do {
        reversed += static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    text.append(reversed.rbegin(), reversed.rend());
}

using usual_texts::ScaledDigits;

// rint(scaled) as an integer, or a value of at least 10^18 when that has 19
// digits or more; without the frndint of rint where fistp rounds the same way.
inline std::uint64_t nearestWhole(Extended scaled) {
#if defined(__x86_64__) || defined(__i386__)
    // fistp rounds in the current mode as rint does; an overflow stores 2^63
    return static_cast<std::uint64_t>(wholeValue(scaled));
#else
    return scaled < kTenPow18 ? static_cast<std::uint64_t>(std::llrint(scaled))
                              : static_cast<std::uint64_t>(kTenPow18);
#endif
}

// The 18-digit form on the x87: the value times a power of ten, then rounded
// to an integer. The texts take this way only for what the integer way below
// leaves (zero, denormals, the ends of the range, encodings outside the
// format), under the 64-bit precision the integer way emulates.
[[gnu::noinline]] ScaledDigits scaledDigitsOnX87(Extended value) {
    const ExtendedPrecision precision;
    ScaledDigits form;
    form.negative = std::signbit(value);
    const Extended magnitude = std::fabs(value);
    if (magnitude == 0)
        return form;

    // The binary exponent gives the decimal one, or one too few; the latter
    // shows as a 19-digit integer below.
    int exponent = floorLog10Of2Times(binaryExponentOf(magnitude)) + 1;

    Extended scaled = scaleByPowerOfTen(magnitude, static_cast<int>(kFormDigits) - exponent);
    form.whole = nearestWhole(scaled);
    if (form.whole >= static_cast<std::uint64_t>(kTenPow18)) {
        scaled = std::rint(scaled);
        while (scaled >= kTenPow18) {
            scaled = std::rint(scaled / 10);
            ++exponent;
        }
        form.whole = static_cast<std::uint64_t>(wholeValue(scaled));
    }
    form.exponent = exponent;
    return form;
}

// The same steps in integers on the value's bits (decimal_scale_integer.h):
// the product or quotient by 10^k rounded to 64 bits, then to an integer, ties
// to even both times, as the x87 does. A 19-digit integer w (below 2^61 here)
// is then divided by ten in extended and rounded again: w / 10 has at least six
// bits of fraction, so the tenths 0.1 to 0.4 stay below a half, 0.5 is exact
// and 0.6 to 0.9 stay above: the nearest integer to w / 10, ties to even. For a
// normal value with |k| <= 27; false for any other.
[[gnu::always_inline]] inline bool scaledDigitsInIntegers(const Extended& value,
                                                          ScaledDigits& form) {
    namespace scale = decimal_scale;
    const scale::ExtendedFields fields = scale::fieldsOf(value);
    if (!fields.normal())
        return false;
    const scale::BinaryValue magnitude = fields.magnitude();
    int exponent = floorLog10Of2Times(magnitude.exponent) + 1;
    const int k = static_cast<int>(kFormDigits) - exponent;
    if (k < -scale::kExactPowers || k > scale::kExactPowers)
        return false;
    const scale::BinaryValue scaled = scale::scaledByPowerOfTen(magnitude, k);
    // never for a normal value, where 10^17 <= scaled <= 2 * 10^18
    if (scaled.exponent < 0 || scaled.exponent > 60)
        return false;
    // without branches: whether a value lies in the 19-digit part of its binary
    // octave, or rounds up, is as good as random from one value to the next
    const std::uint64_t whole = scale::nearestWhole(scaled);
    const bool nineteen = whole >= kPowersOfTen[kFormDigits];
    const std::uint64_t tenth = whole / 10, rest = whole - tenth * 10;
    const std::uint64_t roundedTenth =
        tenth + static_cast<std::uint64_t>((rest > 5) | ((rest == 5) & ((tenth & 1) != 0)));
    form.whole = nineteen ? roundedTenth : whole;
    exponent += static_cast<int>(nineteen);
    form.negative = fields.negative();
    form.exponent = exponent;
    return true;
}

[[gnu::always_inline]] inline ScaledDigits scaledDigitsOf(Extended value) {
    ScaledDigits form;
    if (scaledDigitsInIntegers(value, form))
        return form;
    return scaledDigitsOnX87(value);
}

DecimalDigits eighteenDigits(Extended value) {
    const ScaledDigits scaled = scaledDigitsOf(value);
    DecimalDigits form;
    form.negative = scaled.negative;
    if (scaled.whole == 0)
        return form;
    writeEighteenDigits(scaled.whole, form.digits.data());
    form.exponent = scaled.exponent;
    form.count = static_cast<int>(kFormDigits);
    return form;
}

DecimalDigits roundToLength(DecimalDigits form, int keptLength) {
    auto& digits = form.digits;
    int length = std::min(keptLength, form.count);
    if (length < 0) {
        length = 0;
    } else if (length < form.count && digits[static_cast<std::size_t>(length)] >= '5') {
        int i = length;
        bool carryOut = true;
        while (i > 0) {
            --i;
            auto& d = digits[static_cast<std::size_t>(i)];
            if (d == '9') {
                d = '0';
            } else {
                ++d;
                carryOut = false;
                break;
            }
        }
        if (carryOut) {
            digits[0] = '1';
            length = 1;
            ++form.exponent;
        }
    }
    while (length > 0 && digits[static_cast<std::size_t>(length - 1)] == '0')
        --length;
    form.count = length;
    if (length == 0) {
        form.negative = false;
        form.exponent = 0;
    }
    return form;
}

namespace {

// The digits after the second rounding as one integer of exactly `count`
// digits, the last not 0; count 0 is zero (which has no sign).
struct RoundedDigits {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::uint64_t digits = 0;
};

// roundToLength done on the integer: keep `keptLength` digits, half up at the
// cut (the first digit dropped is 5 or more exactly when the rest is at least
// half the cut's power of ten), all nines carrying out to 1 one place up, the
// trailing zeros dropped.
[[gnu::always_inline]] inline RoundedDigits roundedDigits(const ScaledDigits& form,
                                                          int keptLength) {
    RoundedDigits r;
    if (form.whole == 0 || keptLength < 0)
        return r;
    r.exponent = form.exponent;
    std::uint64_t kept = form.whole;
    int count = static_cast<int>(kFormDigits);
    if (keptLength < count) {
        const auto length = static_cast<std::size_t>(keptLength);
        const std::uint64_t cut = kPowersOfTen[kFormDigits - length];
        const std::uint64_t rest = form.whole % cut;
        kept = form.whole / cut;
        count = keptLength;
        kept += static_cast<std::uint64_t>(rest >= cut / 2); // as a sum: the cut is a coin toss
        if (kept == kPowersOfTen[length]) {
            kept = 1;
            count = 1;
            ++r.exponent;
        }
        if (kept == 0)
            return RoundedDigits{};
    }
    // kept is not zero, so it has fewer trailing zeros than digits
    if (kept % 100'000'000 == 0) {
        kept /= 100'000'000;
        count -= 8;
    }
    if (kept % 10'000 == 0) {
        kept /= 10'000;
        count -= 4;
    }
    if (kept % 100 == 0) {
        kept /= 100;
        count -= 2;
    }
    if (kept % 10 == 0) {
        kept /= 10;
        count -= 1;
    }
    r.negative = form.negative;
    r.count = count;
    r.digits = kept;
    return r;
}

// The rounded digits as the places of 0.d1d2...: place p (from 0) is digit
// p + 1, and every place outside the digits is a zero, so that any run of up to
// kRun places, a whole part or decimals, is one copy of a fixed size.
class Places {
public:
    static constexpr int kRun = 32;

    explicit Places(const RoundedDigits& form) : count_(form.count) {
        std::memset(bytes_.data(), '0', bytes_.size());
        writeEighteenDigits(form.digits, bytes_.data() + kRun);
    }

    // places [from, from + length) into out; returns the end
    char* copy(int from, int length, char* out) const {
        const int first = kRun + static_cast<int>(kFormDigits) - count_ + from;
        if (length <= kRun && first >= 0 && first + kRun <= static_cast<int>(bytes_.size())) {
            std::memcpy(out, bytes_.data() + first, kRun); // the excess is written over after
            return out + length;
        }
        for (int p = from; p < from + length; ++p) // far from the point: zeros, or digits
            *out++ = p >= 0 && p < count_ ? digitAt(static_cast<std::size_t>(p)) : '0';
        return out;
    }

private:
    char digitAt(std::size_t place) const {
        return bytes_[kRun + kFormDigits - static_cast<std::size_t>(count_) + place];
    }

    int count_;
    // kRun zeros, 18 digits (the first 18 - count_ of them zeros), kRun zeros
    std::array<char, kRun + kFormDigits + kRun> bytes_;
};

char* writeSeparator(char* out, std::string_view separator) {
    if (separator.size() == 1) {
        *out = separator[0];
        return out + 1;
    }
    std::memcpy(out, separator.data(), separator.size());
    return out + separator.size();
}

// The longest general text but for its separator: a sign, fifteen digits and
// fifteen zeros before the point, or "0." three zeros and fifteen digits, or
// one digit, fourteen, "E-4951"; and the room the last fixed copy writes past.
constexpr std::size_t kLongestGeneral = 1 + 15 + 15 + Places::kRun;
constexpr std::size_t kSeparatorOnStack = 16;

// The general text's layout into `out`, which holds kLongestGeneral bytes and
// the separator; returns its end.
char* writeGeneral(const RoundedDigits& form, std::string_view separator, char* out) {
    const Places places(form);
    const int e = form.exponent;
    const int count = form.count;
    if (form.negative)
        *out++ = '-';
    if (e >= -3 && e <= kGeneralDigits) {
        if (e <= 0) {
            *out++ = '0';
            out = writeSeparator(out, separator);
            return places.copy(e, count - e, out);
        }
        out = places.copy(0, e, out);
        if (count > e) {
            out = writeSeparator(out, separator);
            out = places.copy(e, count - e, out);
        }
        return out;
    }
    out = places.copy(0, 1, out);
    if (count > 1) {
        out = writeSeparator(out, separator);
        out = places.copy(1, count - 1, out);
    }
    *out++ = 'E';
    int exponent = e - 1;
    if (exponent < 0) {
        *out++ = '-';
        exponent = -exponent;
    }
    const int length = exponent >= 1000 ? 4 : exponent >= 100 ? 3 : exponent >= 10 ? 2 : 1;
    for (int i = length; i > 0; --i, exponent /= 10)
        out[i - 1] = static_cast<char>('0' + exponent % 10);
    return out + length;
}

} // namespace

std::string generalText(Extended value, const NumberFormat& format) {
    std::string text;
    generalText(value, format, text);
    return text;
}

// Laid out on the stack and copied into `text` at once: appending piece by
// piece cost more than making the digits.
void generalText(Extended value, const NumberFormat& format, std::string& text) {
    ScaledDigits scaled;
    if (!scaledDigitsInIntegers(value, scaled)) {
        if (nonFinite(value, text))
            return;
        scaled = scaledDigitsOnX87(value);
    }
    const std::string_view separator = format.decimalSeparator;
    if (scaled.whole != 0 && separator.size() == 1 &&
        usual_texts::general(scaled, separator[0], text))
        return;
    const RoundedDigits form = roundedDigits(scaled, kGeneralDigits);
    if (form.count == 0) {
        text = "0";
        return;
    }
    if (separator.size() > kSeparatorOnStack) { // no locale has one, but any text may be set
        text.resize(kLongestGeneral + separator.size());
        text.resize(
            static_cast<std::size_t>(writeGeneral(form, separator, text.data()) - text.data()));
        return;
    }
    std::array<char, kLongestGeneral + kSeparatorOnStack> buffer;
    const char* end = writeGeneral(form, separator, buffer.data());
    text.clear(); // then appended: assign takes care of overlaps this copy cannot have
    text.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

std::string fixedText(Extended value, int decimals, const NumberFormat& format) {
    std::string text;
    ScaledDigits scaled;
    if (!scaledDigitsInIntegers(value, scaled)) {
        if (nonFinite(value, text))
            return text;
        scaled = scaledDigitsOnX87(value);
    }
    const std::string_view separator = format.decimalSeparator;
    if (scaled.whole != 0 && separator.size() == 1 &&
        usual_texts::fixed(scaled, decimals, separator[0], text))
        return text;
    const RoundedDigits form = roundedDigits(scaled, scaled.exponent + decimals);
    const int e = form.exponent;
    const std::size_t wholeLength = static_cast<std::size_t>(std::max(e, 1));
    const std::size_t length =
        (form.negative ? 1 : 0) + wholeLength +
        (decimals > 0 ? separator.size() + static_cast<std::size_t>(decimals) : 0);
    const Places places(form);
    const auto layOut = [&](char* out) {
        if (form.negative)
            *out++ = '-';
        if (e > 0)
            out = places.copy(0, e, out);
        else
            *out++ = '0';
        if (decimals > 0) {
            out = writeSeparator(out, separator);
            places.copy(e, decimals, out);
        }
    };
    // with the room the last fixed copy writes past
    std::array<char, 96> buffer;
    if (length + Places::kRun <= buffer.size()) {
        layOut(buffer.data());
        text.assign(buffer.data(), length);
        return text;
    }
    text.resize(length + Places::kRun);
    layOut(text.data());
    text.resize(length);
    return text;
}

} // namespace calc
