#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_scale.h"
#include "extended_precision.h"

namespace calc {

namespace {

constexpr std::size_t kFormDigits = 18;
constexpr int kGeneralDigits = 15;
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

// n < 10^9 as exactly nine digits, leading zeros included.
void writeNineDigits(std::uint32_t n, char* out) {
    for (std::size_t i = 8; i > 0; i -= 2) {
        const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        out[i - 1] = kDigitPairs[pair];
        out[i] = kDigitPairs[pair + 1];
    }
    out[0] = static_cast<char>('0' + n);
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

// Inlined into both texts, so that the value is not passed through memory once more.
[[gnu::always_inline]] static inline DecimalDigits digitsOf(Extended value) {
    DecimalDigits form;
    form.negative = std::signbit(value);
    const Extended magnitude = std::fabs(value);
    if (magnitude == 0)
        return form;

    // The binary exponent gives the decimal one, or one too few; the latter
    // shows as a 19-digit integer below.
    int exponent = floorLog10Of2Times(binaryExponentOf(magnitude)) + 1;

    Extended scaled =
        std::rint(scaleByPowerOfTen(magnitude, static_cast<int>(kFormDigits) - exponent));
    while (scaled >= kTenPow18) {
        scaled = std::rint(scaled / 10);
        ++exponent;
    }
    // two halves of nine digits, written two digits a step as two independent
    // chains of divisions instead of one twice as long
    const auto whole = static_cast<std::uint64_t>(wholeValue(scaled));
    writeNineDigits(static_cast<std::uint32_t>(whole / kTenPow9), form.digits.data());
    writeNineDigits(static_cast<std::uint32_t>(whole % kTenPow9), form.digits.data() + 9);
    form.exponent = exponent;
    form.count = static_cast<int>(kFormDigits);
    return form;
}

DecimalDigits eighteenDigits(Extended value) {
    return digitsOf(value);
}

// In place and inlined into both texts: the digits just written, read back
// as a whole copy, would wait for their bytes to reach memory.
[[gnu::always_inline]] static inline void roundInPlace(DecimalDigits& form, int keptLength) {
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
}

DecimalDigits roundToLength(DecimalDigits form, int keptLength) {
    roundInPlace(form, keptLength);
    return form;
}

std::string generalText(Extended value, const NumberFormat& format) {
    const ExtendedPrecision precision;
    std::string text;
    generalText(value, format, text);
    return text;
}

void generalText(Extended value, const NumberFormat& format, std::string& text) {
    const ExtendedPrecision precision;
    text.clear();
    if (nonFinite(value, text))
        return;
    DecimalDigits form = digitsOf(value);
    roundInPlace(form, kGeneralDigits);
    const std::string_view d = form.view();
    if (d.empty()) {
        text = "0";
        return;
    }
    const int e = form.exponent;
    const int count = form.count;
    if (form.negative)
        text += '-';
    if (e >= -3 && e <= kGeneralDigits) {
        if (e <= 0) {
            text += '0';
            text += format.decimalSeparator;
            text.append(static_cast<std::size_t>(-e), '0');
            text += d;
        } else {
            const int whole = std::min(e, count);
            text += d.substr(0, static_cast<std::size_t>(whole));
            text.append(static_cast<std::size_t>(e - whole), '0');
            if (count > e) {
                text += format.decimalSeparator;
                text += d.substr(static_cast<std::size_t>(e));
            }
        }
    } else {
        text += d[0];
        if (count > 1) {
            text += format.decimalSeparator;
            text += d.substr(1);
        }
        text += 'E';
        appendInteger(text, e - 1);
    }
}

std::string fixedText(Extended value, int decimals, const NumberFormat& format) {
    const ExtendedPrecision precision;
    std::string text;
    if (nonFinite(value, text))
        return text;
    DecimalDigits form = digitsOf(value);
    roundInPlace(form, form.exponent + decimals);
    const std::string_view d = form.view();
    const int e = form.exponent;
    const int count = form.count;
    auto digitAt = [&](int index) {
        return index >= 0 && index < count ? d[static_cast<std::size_t>(index)] : '0';
    };

    if (form.negative)
        text += '-';
    if (e > 0) {
        for (int i = 0; i < e; ++i)
            text += digitAt(i);
    } else {
        text += '0';
    }
    if (decimals > 0) {
        text += format.decimalSeparator;
        for (int p = 0; p < decimals; ++p)
            text += digitAt(e + p);
    }
    return text;
}

} // namespace calc
