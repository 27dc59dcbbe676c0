#pragma once

#include "extended.h"

namespace calc {

// base raised to exponent, both extended. The cases are tried in order:
//   exponent 0                      -> 1 (whatever the base)
//   base 0, exponent > 0            -> 0
//   whole exponent, |e| <= 2^31 - 1 -> repeated squaring (negative bases allowed)
//   otherwise                       -> exp(exponent * ln(base))
// Faults: invalid operation for a negative base in the last case, division by
// zero for 0 to a negative power, overflow for a result beyond the extended range.
Extended power(Extended base, Extended exponent);

// The repeated-squaring case on its own: bits of the exponent taken least
// significant first, the reciprocal taken last for a negative exponent.
Extended integerPower(Extended base, long exponent);

} // namespace calc
