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
constexpr Extended ext(Single s) { return static_cast<Extended>(s); }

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
