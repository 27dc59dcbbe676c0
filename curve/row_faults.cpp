/*
 * After a row's correction throws a floating-point fault, works out which inputs to blame. It
 * first reparses each input text as a single, humidity readings first, and returns one error for
 * every text that fails. Only when all the texts read does it rederive the values and name the
 * first condition that explains the fault: dry pressure, absolute temperature, speed or
 * displacement. If none applies, it returns a general error carrying the fault.
 */
#include "row_faults.h"

#include <string_view>
#include <utility>

#include "calc/faults.h"
#include "calc/number_parse.h"

namespace curve {

std::vector<RowError> faultErrors(const calc::FloatingPointError& fault,
                                  const calc::CorrectionTextViews& texts,
                                  std::span<const std::pair<Quantity, std::string_view>> vapour,
                                  const calc::NumberFormat& format) {
    std::vector<RowError> errors;
    // Humidity readings go first, in the order humidityReadings gives them.
    std::vector<std::pair<Quantity, std::string_view>> order(vapour.begin(), vapour.end());
    const std::pair<Quantity, std::string_view> boxes[] = {
        {Quantity::P, texts.P},   {Quantity::Pw, texts.Pw}, {Quantity::r, texts.r},
        {Quantity::Vh, texts.Vh}, {Quantity::n, texts.n},   {Quantity::Gf, texts.Gf},
        {Quantity::t, texts.t}};
    for (const auto& box : boxes)
        if (vapour.empty() || box.first != Quantity::Pw) // not reached: the helper failed first
            order.push_back(box);
    // Every text that fails to read adds an error, not just the first one.
    for (auto [quantity, text] : order) {
        try {
            calc::parseSingle(text, format);
        } catch (const calc::FloatingPointError& again) {
            errors.push_back(RowError::of(again, quantity));
        }
    }
    if (!errors.empty())
        return errors;
    // every text reads: the arithmetic failed on their values
    const auto because = [&fault](Quantity quantity, RowError::Cause cause) {
        RowError error = RowError::of(fault, quantity);
        error.cause = cause;
        return error;
    };
    RowError error = RowError::of(fault);
    // When Pw came from readings but its text is empty, no value is checked and the general error
    // stands.
    if (vapour.empty() || !texts.Pw.empty()) {
        const calc::Extended P = calc::parseNumber(texts.P, format);
        const calc::Extended Pw = calc::parseNumber(texts.Pw, format);
        const calc::Extended t = calc::parseNumber(texts.t, format);
        // T is stored as a single. For example, t = -300 gives -26.85, which is flagged.
        const calc::Single T =
            calc::storeSingle(t + calc::ext(calc::correction_constants::kZeroCelsius));
        const calc::Extended n = calc::parseNumber(texts.n, format);
        const calc::Extended Vh = calc::parseNumber(texts.Vh, format);
        // The first matching cause wins. P = 3 and Pw = 3 blame P even when n is also 0.
        if (calc::dryAirPressure(calc::storeSingle(P), calc::storeSingle(Pw)) <= 0)
            error = because(Quantity::P, RowError::Cause::DryPressureNotPositive);
        else if (T <= 0)
            error = because(Quantity::t, RowError::Cause::AbsoluteTemperatureNotPositive);
        else if (calc::storeSingle(n) == 0)
            error = because(Quantity::n, RowError::Cause::ZeroSpeed);
        else if (calc::storeSingle(Vh) == 0)
            error = because(Quantity::Vh, RowError::Cause::ZeroDisplacement);
    }
    errors.push_back(std::move(error));
    return errors;
}

} // namespace curve
