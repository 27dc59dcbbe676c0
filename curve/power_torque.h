#pragma once
// Power, torque and speed of one shaft: Pe = pi Me n / 30000, kW from N·m and
// r/min (the bench's Me·n/9549). A bench that measures only torque leaves the
// power to this, and a file that has all three is checked by it.

#include "calc/extended.h"

namespace curve {

// Pe in kW of the torque `Me` (N·m) at `n` (r/min).
calc::Extended powerOf(calc::Extended Me, calc::Extended n);
// Me in N·m of the power `Pe` (kW) at `n` (r/min); throws calc's faults at n = 0.
calc::Extended torqueOf(calc::Extended Pe, calc::Extended n);

// More than this relative difference between two figures of one quantity is
// no rounding but a slipped unit or a wrong column.
inline constexpr calc::Extended kAgreementTolerance = 0.02L;

// |given - expected| > 2 % of |expected|; a zero expectation agrees only with zero.
bool disagree(calc::Extended given, calc::Extended expected);

} // namespace curve
