#pragma once
// Power, torque and speed of one shaft: Pe = pi Me n / 30000, kW from N·m and
// r/min (the bench's Me·n/9549). A bench that measures only torque leaves the
// power to this, and a file that has all three is checked by it.

#include <cmath>

#include "calc/extended.h"
#include "calc/faults.h"

namespace curve {

// Inline, as disagree() and fuelPerKilowattHour() are: a call hands extended
// values over in memory, where a store and the load after it stall the x87; in
// registers the same operations in the same order give the same bits.

inline constexpr calc::Extended kPi = 3.141592653589793238462643383279502884L;
// 30000 = 60 s/min * 1000 W/kW / 2: the turns a minute as an angle a second, in kW
inline constexpr calc::Extended kPowerDivisor = 30000;

// Pe in kW of the torque `Me` (N·m) at `n` (r/min).
inline calc::Extended powerOf(calc::Extended Me, calc::Extended n) {
    const calc::Extended Pe = kPi * Me * n / kPowerDivisor;
    if (std::isinf(Pe))
        throw calc::Overflow();
    return Pe;
}
// Me in N·m of the power `Pe` (kW) at `n` (r/min); throws calc's faults at n = 0.
calc::Extended torqueOf(calc::Extended Pe, calc::Extended n);

// More than this relative difference between two figures of one quantity is
// no rounding but a slipped unit or a wrong column.
inline constexpr calc::Extended kAgreementTolerance = 0.02L;

// |given - expected| > 2 % of |expected|; a zero expectation agrees only with zero.
inline bool disagree(calc::Extended given, calc::Extended expected) {
    return std::fabs(given - expected) > kAgreementTolerance * std::fabs(expected);
}

} // namespace curve
