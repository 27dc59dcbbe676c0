/*
 * Turns a row's humidity readings into the Pw text the correction takes. humiditySource picks the
 * readings from the columns present and the run's rule. humidityReadings lists those readings so
 * the ones that fail to parse can be named. vapourFigure parses and computes them into a
 * two-decimal text. For a psychrometer row that also has phi, it adds the implied humidity, which
 * humidityDisagrees can compare with the phi given.
 */
#include "psychrometer.h"

#include <cmath>

#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "calc/vapour.h"
#include "field_text.h"

namespace curve {

namespace {

// percentage points: a psychrometer and a hygrometer read within a few of each other
constexpr calc::Extended kHumidityTolerance = 10;

} // namespace

// Under the window rule all three columns are required. Otherwise td and tw win over td and phi,
// so a row with all three goes by the psychrometer.
HumiditySource humiditySource(bool td, bool tw, bool phi, PwRule rule) {
    if (rule == PwRule::Window)
        return td && tw && phi ? HumiditySource::WindowHelper : HumiditySource::None;
    if (td && tw)
        return HumiditySource::Psychrometer;
    if (td && phi)
        return HumiditySource::Humidity;
    return HumiditySource::None;
}

std::vector<std::pair<Quantity, std::string_view>> humidityReadings(HumiditySource source,
                                                                    const HumidityTexts& texts) {
    switch (source) {
    case HumiditySource::None:
        return {};
    case HumiditySource::Psychrometer:
        // A blank phi is left out, just as vapourFigure parses phi only when it is not blank.
        if (trimmed(texts.phi).empty())
            return {{Quantity::td, texts.td}, {Quantity::tw, texts.tw}};
        return {{Quantity::td, texts.td}, {Quantity::tw, texts.tw}, {Quantity::phi, texts.phi}};
    case HumiditySource::Humidity:
        return {{Quantity::td, texts.td}, {Quantity::phi, texts.phi}};
    case HumiditySource::WindowHelper:
        return {{Quantity::td, texts.td}, {Quantity::tw, texts.tw}, {Quantity::phi, texts.phi}};
    }
    return {};
}

VapourFigure vapourFigure(HumiditySource source, const HumidityTexts& texts,
                          const calc::NumberFormat& format) {
    VapourFigure figure;
    // The helper gets owned copies of the texts, and no implied humidity is set on this path.
    if (source == HumiditySource::WindowHelper) {
        const calc::VapourTexts helper{std::string(texts.td), std::string(texts.tw),
                                       std::string(texts.phi)};
        figure.text = calc::transferText(calc::vapourPressure(helper, format).text, format);
        return figure;
    }
    calc::Extended Pw = 0;
    const calc::Single td = calc::parseSingle(texts.td, format);
    if (source == HumiditySource::Psychrometer) {
        const calc::Single tw = calc::parseSingle(texts.tw, format);
        std::optional<calc::Single> phi;
        if (!trimmed(texts.phi).empty())
            phi = calc::parseSingle(texts.phi, format);
        Pw = calc::psychrometricPressure(td, tw, calc::parseSingle(texts.P, format));
        // The implied humidity is only worked out when phi was given, since it exists only to be
        // checked against phi.
        if (phi)
            figure.impliedHumidity = calc::relativeHumidity(td, Pw);
    } else {
        Pw = calc::humidityPressure(td, calc::parseSingle(texts.phi, format));
    }
    // An infinite or NaN Pw is raised as calc::Overflow rather than written as text.
    if (!std::isfinite(Pw))
        throw calc::Overflow();
    // the same way to two decimals as the helper's result takes
    figure.text = calc::transferText(calc::generalText(Pw, format), format);
    return figure;
}

// The test is strictly more than 10: implied 62 against 50 disagrees, while 60 against 50 agrees.
bool humidityDisagrees(calc::Extended implied, calc::Extended given) {
    return std::fabs(implied - given) > kHumidityTolerance;
}

} // namespace curve
