#pragma once
// The two widths the calculations use: values are kept as IEEE singles
// ("float"), and all arithmetic between two stores runs in the x87 80-bit
// extended format ("long double" with GCC on x86).

#include <cfloat>
#include <cmath>

#include "faults.h"

namespace calc {

static_assert(LDBL_MANT_DIG == 64,
              "long double must be the 80-bit extended format (64-bit significand)");
static_assert(FLT_MANT_DIG == 24, "float must be IEEE single precision");

using Extended = long double;
using Single = float;

// Widening a single is exact; writing it out keeps C++ from doing float arithmetic.
constexpr Extended ext(Single s) {
    return static_cast<Extended>(s);
}

// Store into a single: round to nearest; a magnitude beyond the single range
// is an overflow. Tiny values become denormals or zero without complaint.
inline Single storeSingle(Extended x) {
    if (std::isnan(x))
        throw InvalidOperation();
    const auto s = static_cast<Single>(x);
    if (std::isinf(s))
        throw Overflow();
    return s;
}

// A whole value of the 64-bit integer range to that integer, stored by the
// x87 in its current rounding mode: for a whole value the mode cannot matter,
// and a plain cast would switch the control word to truncation and back (two
// fldcw), which stalls this machine's x87 more than a whole power costs.
inline long long wholeValue(Extended whole) {
#if defined(__x86_64__) || defined(__i386__)
    long long integer;
    asm("fistpll %0" : "=m"(integer) : "t"(whole) : "st");
    return integer;
#else
    return static_cast<long long>(whole);
#endif
}

// Quotient with the faults the hardware would report: 0/0 is invalid,
// anything else over zero a division by zero.
inline Extended divide(Extended numerator, Extended denominator) {
    if (denominator == 0) {
        if (numerator == 0)
            throw InvalidOperation();
        throw DivisionByZero();
    }
    const Extended q = numerator / denominator;
    if (std::isinf(q))
        throw Overflow();
    return q;
}

} // namespace calc
