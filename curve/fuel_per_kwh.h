#pragma once
// The fuel an engine burns for each kilowatt-hour it delivers,
// be = 1000 Gf / Pe in g/(kW·h) from kg/h and kW. By the equal-fuel-quantity
// method the corrected power comes from the same fuel, so the corrected figure
// is beo = 1000 Gf / Peo.

#include <cmath>
#include <optional>

#include "calc/extended.h"

namespace curve {

inline constexpr calc::Extended kGramsPerKilogram = 1000;

// 1000 Gf / Pe; nothing at zero power, where no figure exists (a motored or
// idling point), or beyond the extended range. Inline for the reason
// power_torque.h gives.
inline std::optional<calc::Extended> fuelPerKilowattHour(calc::Extended Gf, calc::Extended Pe) {
    if (Pe == 0)
        return std::nullopt;
    const calc::Extended be = kGramsPerKilogram * Gf / Pe;
    if (!std::isfinite(be))
        return std::nullopt;
    return be;
}

// The expanded (k = 2) uncertainty of beo = 1000 Gf / Peo, first order, from
// the standard uncertainty of Gf and the expanded one of Peo, taken as
// uncorrelated (Gf enters Peo too, through a diesel's qc; that share is left
// out): U(beo) = |beo| sqrt((2 u(Gf) / Gf)^2 + (U(Peo) / Peo)^2). Nothing where
// Gf or Peo is zero.
std::optional<calc::Extended> consumptionUncertainty(calc::Extended beo, calc::Extended Gf,
                                                     calc::Extended uGf, calc::Extended Peo,
                                                     calc::Extended UPeo);

} // namespace curve
