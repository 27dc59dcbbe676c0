#include "power_torque.h"

#include <cmath>

namespace curve {

namespace {

constexpr calc::Extended kPi = 3.141592653589793238462643383279502884L;
// 30000 = 60 s/min * 1000 W/kW / 2: the turns a minute as an angle a second, in kW
constexpr calc::Extended kPowerDivisor = 30000;

} // namespace

calc::Extended powerOf(calc::Extended Me, calc::Extended n) {
    const calc::Extended Pe = kPi * Me * n / kPowerDivisor;
    if (std::isinf(Pe))
        throw calc::Overflow();
    return Pe;
}

calc::Extended torqueOf(calc::Extended Pe, calc::Extended n) {
    return calc::divide(kPowerDivisor * Pe, kPi * n);
}

bool disagree(calc::Extended given, calc::Extended expected) {
    return std::fabs(given - expected) > kAgreementTolerance * std::fabs(expected);
}

} // namespace curve
