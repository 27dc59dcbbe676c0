/*
 * Expanded uncertainty of the corrected fuel per kilowatt-hour, or nothing at zero Gf or Peo or on
 * overflow.
 */
#include "fuel_per_kwh.h"

#include <cmath>

#include "uncertainty.h"

namespace curve {

std::optional<calc::Extended> consumptionUncertainty(calc::Extended beo, calc::Extended Gf,
                                                     calc::Extended uGf, calc::Extended Peo,
                                                     calc::Extended UPeo) {
    if (Gf == 0 || Peo == 0)
        return std::nullopt;
    // With k = 2, u(Gf)/Gf 1% and U(Peo)/Peo 2% give hypot 2.83%, so beo 250 gives U about 7.07.
    const calc::Extended U = std::fabs(beo) * std::hypot(kCoverageFactor * uGf / Gf, UPeo / Peo);
    if (!std::isfinite(U))
        return std::nullopt;
    return U;
}

} // namespace curve
