/*
 * Adds advice for each of a row's values that falls outside one of two sets of bounds, and never
 * rejects or changes the row. The first set is the method's ranges for intake temperature, dry
 * pressure and the correction factor. The second set is wider and catches values no bench could
 * read. judgeRow takes the typed values together with the computed correction `c`. Optional values
 * that are absent are skipped, but `t` is always checked against both sets.
 */
#include "plausibility.h"

namespace curve {

namespace {

// What no bench measures: a slipped unit or a typing error, both ends plausible.
constexpr calc::Extended kLeastDisplacement = 0.05L, kGreatestDisplacement = 100;
constexpr calc::Extended kLeastPressure = 50, kGreatestPressure = 120;
constexpr calc::Extended kLeastTemperature = -40, kGreatestTemperature = 60;
constexpr calc::Extended kLeastDelivery = 5, kGreatestDelivery = 200;
// phi is in percent, so 0 and 100 themselves pass.
constexpr calc::Extended kLeastHumidity = 0, kGreatestHumidity = 100;

// The admissible ranges of the window's help texts, both ends included.
constexpr calc::Extended kLowestIntakeTemperature = 10;
constexpr calc::Extended kHighestIntakeTemperature = 40;
// These are singles, compared directly with the correction's single `ps`.
constexpr calc::Single kLowestDryPressure = 80;
constexpr calc::Single kHighestDryPressure = 110;
constexpr calc::Extended kLowestFactor = 0.9L;
constexpr calc::Extended kHighestFactor = 1.1L;

// An absent value is never outside. Both ends count as inside, and a NaN fails both comparisons,
// so it is not flagged.
bool outside(std::optional<calc::Extended> v, calc::Extended least, calc::Extended greatest) {
    return v && (*v < least || *v > greatest);
}

} // namespace

void judgeRow(const RowValues& values, const calc::Correction& c, AdviceSet& advice) {
    const calc::Extended t = values.t;
    // `t` meets two ranges: t = 45 gets only IntakeOutsideRange, while t = 70 gets that and
    // TemperatureImplausible.
    if (t < kLowestIntakeTemperature || t > kHighestIntakeTemperature)
        advice.add(Advice::IntakeOutsideRange);
    if (c.ps < kLowestDryPressure || c.ps > kHighestDryPressure)
        advice.add(Advice::DryPressureOutsideRange);
    // X is widened to extended before it is compared with 0.9 and 1.1.
    if (calc::ext(c.X) < kLowestFactor || calc::ext(c.X) > kHighestFactor)
        advice.add(Advice::FactorOutsideRange);

    if (values.Gf && *values.Gf <= 0)
        advice.add(Advice::FuelNotPositive);
    if (values.n && *values.n <= 0)
        advice.add(Advice::SpeedNotPositive);
    if (outside(values.Vh, kLeastDisplacement, kGreatestDisplacement))
        advice.add(Advice::DisplacementImplausible);
    const auto& P = values.P;
    const auto& Pw = values.Pw;
    if (Pw && *Pw < 0)
        advice.add(Advice::VapourNegative);
    // Pw equal to P is flagged too: it would leave no dry air.
    if (P && Pw && *Pw >= *P)
        advice.add(Advice::VapourNotBelowPressure);
    if (outside(P, kLeastPressure, kGreatestPressure))
        advice.add(Advice::PressureImplausible);
    if (t < kLeastTemperature || t > kGreatestTemperature)
        advice.add(Advice::TemperatureImplausible);
    // Only a charged diesel whose correction carries a diesel part is checked.
    if (values.engine == calc::Engine::Diesel && c.diesel && !c.diesel->naturallyAspirated) {
        const auto& r = values.r;
        // `r > 0` guards the division. For example, q = 60 and r = 2 give 30, inside 5 to 200.
        if (r && *r > 0 && outside(calc::ext(c.diesel->q) / *r, kLeastDelivery, kGreatestDelivery))
            advice.add(Advice::DeliveryImplausible);
    }
    // Equal bulbs pass (saturated air); only a wet bulb above the dry bulb is flagged.
    if (values.td && values.tw && *values.tw > *values.td)
        advice.add(Advice::WetAboveDry);
    if (outside(values.phi, kLeastHumidity, kGreatestHumidity))
        advice.add(Advice::HumidityImplausible);
}

} // namespace curve
