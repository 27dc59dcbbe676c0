// The steps of a row that a full-load test adds to the window's figures: the
// power or torque its file lacks, the corrected power and torque of computed
// ones, the specific fuel consumption, and the checks between them.
#include <cmath>
#include <utility>

#include "calc/faults.h"
#include "calc/number_text.h"
#include "corrector.h"
#include "fuel_per_kwh.h"
#include "power_torque.h"

namespace curve {

// A computed Pe or Me and its corrected figure, X times it from the single X.
std::optional<calc::Extended>
CurveCorrector::computedFigure(const calc::Correction& c, Quantity quantity, calc::Extended value,
                               std::string& text, std::string& correctedText,
                               std::vector<RowError>& errors) const {
    const calc::Extended product = calc::ext(c.X) * value;
    if (std::isinf(product)) {
        errors.push_back(RowError::of(calc::Overflow(), quantity));
        return std::nullopt;
    }
    calc::generalText(value, format_, text);
    calc::generalText(product, format_, correctedText);
    return value;
}

RowPowers CurveCorrector::completePowers(const calc::Correction& c,
                                         const std::optional<calc::Extended>& Pe,
                                         const std::optional<calc::Extended>& Me, RowResult& result,
                                         std::vector<RowError>& errors, AdviceSet& advice) {
    RowPowers powers{.Pe = Pe, .Me = Me};
    result.Pe.clear();
    result.Me.clear();
    if (has(Quantity::Gf))
        powers.Gf = values_.Gf; // the factor has parsed it
    const bool computing = (computePe_ && Me) || (computeMe_ && Pe);
    if (has(Quantity::n))
        powers.n = values_.n;
    if (computing && powers.n) {
        try {
            if (computePe_)
                powers.Pe = computedFigure(c, Quantity::Pe, powerOf(*Me, *powers.n), result.Pe,
                                           result.Peo, errors);
            else
                powers.Me = computedFigure(c, Quantity::Me, torqueOf(*Pe, *powers.n), result.Me,
                                           result.Meo, errors);
        } catch (const calc::FloatingPointError& e) {
            errors.push_back(RowError::of(e, Quantity::n));
        }
    }
    if (has(Quantity::Pe) && has(Quantity::Me) && Pe && Me && powers.n &&
        disagree(*Pe, powerOf(*Me, *powers.n)))
        advice.add(Advice::PowerTorqueMismatch);
    if (powers.Pe)
        powers.Peo = calc::ext(c.X) * *powers.Pe;
    return powers;
}

void CurveCorrector::writeConsumption(RowPowers& powers, std::span<const std::string_view> fields,
                                      RowResult& result, AdviceSet& advice) {
    result.be.clear();
    result.beo.clear();
    if (!powers.Gf || !powers.Pe)
        return;
    if (const std::optional<calc::Extended> be = fuelPerKilowattHour(*powers.Gf, *powers.Pe)) {
        calc::generalText(*be, format_, result.be);
        // the file's own figure kept, and checked
        if (has(Quantity::be))
            if (const std::optional<calc::Extended> given = valueOf(fields[column(Quantity::be)]);
                given && disagree(*given, *be))
                advice.add(Advice::ConsumptionMismatch);
    }
    if (powers.Peo) {
        powers.beo = fuelPerKilowattHour(*powers.Gf, *powers.Peo);
        if (powers.beo)
            calc::generalText(*powers.beo, format_, result.beo);
    }
}

} // namespace curve
