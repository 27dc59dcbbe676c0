#pragma once
// How a run's rows are corrected, as settings: the engine, the values that
// hold for the whole run, the rule for Pw, the columns named by hand. One half
// of RunSettings (the other says how the file is read and written); RunOptions
// is this half as the corrector takes it, with the words of its results.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/correction.h"
#include "quantities.h"

namespace curve {

// A value for the whole run of each quantity that takes one (hasRunOption:
// t, P, Pw, r, Vh and u_t ... u_Me), as typed; empty where not given.
using RunValues = ByQuantity<std::optional<std::string>>;

// How a row's Pw comes from td, tw and phi where no Pw is given.
enum class PwRule {
    // The psychrometer formula with the row's P (phi only checks it); td and
    // phi alone give phi/100 * es(td).
    Psychrometer,
    // The calculator window's helper: the psychrometer's value times phi/100,
    // kept to reproduce the window's figures.
    Window,
};

struct CorrectionSettings {
    std::optional<calc::Engine> engine;
    // The conditions (--t ...) and standard uncertainties (--u-t ..., in each
    // quantity's own unit) for every row; a column of the same name, when the
    // file has one, wins over them.
    RunValues values;
    PwRule pwRule = PwRule::Psychrometer;
    // QUANTITY=HEADER as --column gives them: that header is the quantity's
    // column, whatever its name or unit says.
    std::vector<std::pair<std::string, std::string>> columns;
    // Headers passed through without a look at their names (--ignore, or a
    // quantity set to no column).
    std::vector<std::string> ignored;
    // QUANTITY=UNIT as --unit gives them: a column of that quantity in that unit
    // (g/s for Gf) is converted into the quantity's own unit (unit_conversion.h)
    // where it would be refused.
    std::vector<std::pair<std::string, std::string>> units;

    bool operator==(const CorrectionSettings&) const = default;
};

// The option that gives `quantity` for the whole run (--t ... --u-Me), if there is one.
inline const std::optional<std::string>* runOption(const CorrectionSettings& settings,
                                                   Quantity quantity) {
    return hasRunOption(quantity) ? &settings.values[quantity] : nullptr;
}
inline std::optional<std::string>* runOption(CorrectionSettings& settings, Quantity quantity) {
    return hasRunOption(quantity) ? &settings.values[quantity] : nullptr;
}

} // namespace curve
