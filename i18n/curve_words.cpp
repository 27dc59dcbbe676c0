/*
 * Turns the curve core's values into text in the language words::use last chose: a row's regime,
 * advice and errors, and the core's phrased messages. Each source text is looked up in the "curve"
 * context through translate(), and patterns are filled in with curve::filledIn. CurveWords is a
 * stateless adapter that passes each RowWords hook to the free functions here, so a run handed
 * curveWords() speaks whatever language is current at each call.
 */
#include "curve_words.h"

#include "calc/faults.h"
#include "shown_text.h"
#include "words.h"

namespace words {

namespace {

// QT_TRANSLATE_NOOP only marks a text for lupdate and yields the source unchanged; the lookup
// itself happens here, at run time.
std::string curve(const char* source) {
    return translate("curve", source);
}

// It holds no state, so a language change between two rows takes effect from the next call.
class CurveWords final : public curve::RowWords {
public:
    std::string regime(calc::EngineFactorRegime regime) const override {
        return regimeText(regime);
    }
    std::string advice(curve::Advice advice) const override { return adviceText(advice); }
    std::string error(const curve::RowError& error) const override { return errorText(error); }
    std::string adviceSeparator() const override { return words::adviceSeparator(); }
    std::string phrase(const char* pattern,
                       const std::vector<std::string>& arguments) const override {
        // The pattern is translated before it is filled in, so its %1, %2 placeholders must
        // survive in the Chinese text.
        return curve::filledIn(translate("curve", pattern), arguments);
    }
};

} // namespace

const curve::RowWords& curveWords() {
    // A function-local static: it is built once, on the first call, and shared by every run.
    static const CurveWords instance;
    return instance;
}

std::string regimeText(calc::EngineFactorRegime regime) {
    switch (regime) {
    case calc::EngineFactorRegime::FixedLow:
        return curve(QT_TRANSLATE_NOOP("curve", "fixed-low"));
    case calc::EngineFactorRegime::Linear:
        return curve(QT_TRANSLATE_NOOP("curve", "linear"));
    case calc::EngineFactorRegime::FixedHigh:
        return curve(QT_TRANSLATE_NOOP("curve", "fixed-high"));
    }
    // Reached only by a value outside the three enumerators, such as an integer cast to the enum;
    // the result is then empty.
    return {};
}

std::string adviceText(curve::Advice advice) {
    using curve::Advice;
    switch (advice) {
    case Advice::BoostBelowOne:
        return curve(QT_TRANSLATE_NOOP("curve", "r below 1"));
    case Advice::IntakeOutsideRange:
        return curve(QT_TRANSLATE_NOOP("curve", "t outside 10 to 40 °C"));
    case Advice::DryPressureOutsideRange:
        return curve(QT_TRANSLATE_NOOP("curve", "ps outside 80 to 110 kPa"));
    case Advice::FactorOutsideRange:
        return curve(QT_TRANSLATE_NOOP("curve", "X outside 0.9 to 1.1"));
    case Advice::FirstOrderOnly:
        return curve(QT_TRANSLATE_NOOP("curve", "qc near 40 or 65: u_X first-order only"));
    case Advice::FuelNotPositive:
        return curve(QT_TRANSLATE_NOOP("curve", "Gf ≤ 0: not a fuel consumption"));
    case Advice::SpeedNotPositive:
        return curve(QT_TRANSLATE_NOOP("curve", "n ≤ 0: not a speed"));
    case Advice::DisplacementImplausible:
        return curve(QT_TRANSLATE_NOOP("curve", "Vh outside 0.05 to 100 L: mL typed as L?"));
    case Advice::VapourNegative:
        return curve(QT_TRANSLATE_NOOP("curve", "Pw below 0"));
    case Advice::VapourNotBelowPressure:
        return curve(QT_TRANSLATE_NOOP("curve", "Pw ≥ P: the vapour cannot be all of the air"));
    case Advice::PressureImplausible:
        return curve(QT_TRANSLATE_NOOP("curve", "P outside 50 to 120 kPa: is it in kPa?"));
    case Advice::TemperatureImplausible:
        return curve(QT_TRANSLATE_NOOP("curve", "t outside −40 to 60 °C: is it in °C?"));
    case Advice::DeliveryImplausible:
        return curve(QT_TRANSLATE_NOOP(
            "curve", "qc outside 5 to 200 mg per cycle and litre: is Gf in kg/h, Vh in L?"));
    case Advice::WetAboveDry:
        return curve(QT_TRANSLATE_NOOP("curve", "tw above td: wet and dry bulb swapped?"));
    case Advice::HumidityImplausible:
        return curve(QT_TRANSLATE_NOOP("curve", "phi outside 0 to 100 %"));
    case Advice::PowerTorqueMismatch:
        return curve(QT_TRANSLATE_NOOP(
            "curve", "Pe and Me·n/9549 differ by more than 2 %: Me in N·m, n in r/min, Pe in kW?"));
    case Advice::ConsumptionMismatch:
        return curve(QT_TRANSLATE_NOOP(
            "curve", "be and 1000·Gf/Pe differ by more than 2 %: be in g/(kW·h), Gf in kg/h?"));
    case Advice::HumidityMismatch:
        return curve(QT_TRANSLATE_NOOP(
            "curve", "phi more than 10 points off td and tw: is a reading wrong?"));
    }
    // As for regimes, a value that is not an enumerator gives an empty text.
    return {};
}

std::string adviceSeparator() {
    // The disambiguation keeps this "; " apart from any other "; " in the catalogue, so it can
    // have its own Chinese.
    return words::translate("curve", "; ", "between advice items");
}

std::string adviceText(const curve::AdviceSet& advice) {
    return curve::adviceText(advice, curveWords());
}

namespace {

// The window's own message of a calculation's fault, as its error box shows it.
std::string windowMessage(const curve::RowError& error) {
    // The fault message is built from the fault and the shown form of the detail, then wrapped the
    // way the window's error box wraps it.
    return calc::errorBoxText(calc::faultMessage(error.fault, curve::shownText(error.detail)));
}

std::string withQuantity(const curve::RowError& error, const std::string& text) {
    // For example, a quantity whose symbol is "Vh" and the text "Vh = 0, …" give "Vh: Vh = 0, …".
    if (error.quantity)
        return std::string(curve::symbolOf(*error.quantity)) + ": " + text;
    return text;
}

} // namespace

std::string errorText(const curve::RowError& error) {
    using Cause = curve::RowError::Cause;
    std::string text;
    switch (error.cause) {
    case Cause::Fault:
        text = windowMessage(error);
        break;
    case Cause::DieselBoostBelowOne:
        // This text is assigned as it is, without a lookup here.
        text = kDieselBoostBelowOne;
        break;
    case Cause::UnknownEngine:
        // The detail is quoted so that a misspelt engine name is visible as typed, spaces
        // included.
        text =
            curve::filledIn(curve(QT_TRANSLATE_NOOP(
                                "curve", "unknown engine %1 (gasoline, diesel, 汽油机 or 柴油机)")),
                            {"'" + error.detail + "'"});
        break;
    case Cause::LongRow:
        text = curve::filledIn(
            curve(QT_TRANSLATE_NOOP("curve", "the row has %1 fields, the header %2")),
            {std::to_string(error.fields), std::to_string(error.headerFields)});
        break;
    case Cause::NegativeUncertainty:
        text = curve::filledIn(
            curve(QT_TRANSLATE_NOOP("curve", "%1 is negative: an uncertainty is zero or more.")),
            {"'" + error.detail + "'"});
        break;
    case Cause::DryPressureNotPositive:
        // The row's own explanation comes first, then the window's message for the same fault in
        // parentheses.
        text = curve(QT_TRANSLATE_NOOP("curve", "Pw ≥ P, so P − Pw ≤ 0")) + " (" +
               windowMessage(error) + ")";
        break;
    case Cause::AbsoluteTemperatureNotPositive:
        text = curve(QT_TRANSLATE_NOOP("curve", "t ≤ −273 °C, so T ≤ 0 K")) + " (" +
               windowMessage(error) + ")";
        break;
    case Cause::ZeroSpeed:
        text = curve(QT_TRANSLATE_NOOP("curve", "n = 0, so Gf / (Vh · n) divides by zero")) + " (" +
               windowMessage(error) + ")";
        break;
    case Cause::MalformedRecord:
        text = curve::filledIn(curve(QT_TRANSLATE_NOOP("curve", "not valid CSV: %1")),
                               {curve(error.detail.c_str())});
        break;
    case Cause::PercentCell:
        text = curve::filledIn(curve(QT_TRANSLATE_NOOP("curve", "the cell %1 is a percentage, and "
                                                                "this quantity is not one")),
                               {error.detail});
        break;
    case Cause::UncomputedFormula:
        text = curve::filledIn(
            curve(QT_TRANSLATE_NOOP("curve", "the cell %1 is a formula with no computed value: "
                                             "open and save the workbook in a spreadsheet "
                                             "program")),
            {error.detail});
        break;
    case Cause::ZeroDisplacement:
        text = curve(QT_TRANSLATE_NOOP("curve", "Vh = 0, so Gf / (Vh · n) divides by zero")) +
               " (" + windowMessage(error) + ")";
        break;
    }
    // Every cause, including Fault, gets the quantity prefix when the error names a quantity.
    return withQuantity(error, text);
}

std::string messageText(const curve::PhrasedError& error) {
    // an argument is a name or a value as written (quoted, so never taken for
    // one of the catalogue's), a text of the catalogue (a quantity's
    // description, a reason), or a list of them
    std::vector<std::string> arguments = error.arguments();
    for (std::string& argument : arguments) {
        std::string said;
        std::size_t from = 0;
        for (;;) {
            // When no separator is left, end is npos, and substr(from, npos - from) simply takes
            // the rest of the argument.
            const std::size_t end = argument.find(curve::kListItemSeparator, from);
            // A quoted name or value matches no source text, so translate gives it back unchanged;
            // a catalogue text comes back translated.
            said += translate("curve", curve::shownText(argument.substr(from, end - from)).c_str());
            if (end == std::string::npos)
                break;
            said += words::translate("curve", ", ", "between the items of a list");
            // For example, "a" + separator + "b" becomes translate("a") + ", " + translate("b");
            // an argument with no separator is one item.
            from = end + 1;
        }
        argument = std::move(said);
    }
    // The pattern is looked up in the error's own context, which need not be "curve"; only the
    // arguments use "curve".
    return curve::filledIn(translate(error.context(), error.pattern().c_str()), arguments);
}

} // namespace words
