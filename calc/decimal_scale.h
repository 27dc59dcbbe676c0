#pragma once

#include "extended.h"

namespace calc {

// x * 10^k in extended, the way both number conversions scale: 10^|k| is
// built from three tables (10^0..10^31, steps of 10^32, steps of 10^512) with
// one rounding per factor; a positive k multiplies x by the factors one after
// another, a negative k divides x by their product. Out-of-range results come
// back as infinity or zero; the callers decide whether that is a failure.
Extended scaleByPowerOfTen(Extended x, int k);

} // namespace calc
