#pragma once
// A row's water-vapour pressure from its humidity readings, where it gives no
// Pw. The psychrometer's own formula gives the vapour pressure itself:
//   Pw = es(tw) - 6.62e-4 1/K * P * (td - tw)
// (P the row's site pressure); the calculator window's helper multiplies that
// (with 0.0662 kPa/K for 6.62e-4 P) by phi/100 once more, which counts the
// humidity twice, and is kept only as the run's explicit choice (PwRule).
// Either way the result reaches the correction as the window's Pw box would
// hold it: two decimals.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/extended.h"
#include "calc/number_format.h"
#include "quantities.h"
#include "run_options.h"

namespace curve {

// Which readings give Pw, by the columns a run has and its rule.
enum class HumiditySource {
    None,
    Psychrometer, // td and tw, P of the row; phi, where given, only checks
    Humidity,     // td and phi: phi/100 * es(td)
    WindowHelper, // td, tw and phi by the window's helper
};
HumiditySource humiditySource(bool td, bool tw, bool phi, PwRule rule);

struct HumidityTexts {
    std::string_view td, tw, phi, P;
};

struct VapourFigure {
    std::string text; // Pw as the window's box would take it: two decimals
    // the psychrometer's Pw as a relative humidity at td, where phi is given too
    std::optional<calc::Extended> impliedHumidity;
};

// Throws calc's faults as the readings are parsed (as singles, in the order
// `readings` gives) and computed.
VapourFigure vapourFigure(HumiditySource source, const HumidityTexts& texts,
                          const calc::NumberFormat& format);

// The readings `source` parses from `texts`, in its order: for naming those that do not read.
std::vector<std::pair<Quantity, std::string_view>> humidityReadings(HumiditySource source,
                                                                    const HumidityTexts& texts);

// More than 10 points between the humidity the psychrometer implies and the one given.
bool humidityDisagrees(calc::Extended implied, calc::Extended given);

} // namespace curve
