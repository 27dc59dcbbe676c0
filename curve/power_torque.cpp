/*
 * Inverts powerOf through calc::divide: Pe = 100 kW, n = 3000 give about 318.3 N·m.
 */
#include "power_torque.h"

#include <cmath>

namespace curve {

calc::Extended torqueOf(calc::Extended Pe, calc::Extended n) {
    return calc::divide(kPowerDivisor * Pe, kPi * n);
}

} // namespace curve
