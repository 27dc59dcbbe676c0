#pragma once
// What a run is told beside its file: the site conditions and uncertainties
// for every row, the columns named by hand, and the words of its results.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/correction.h"
#include "quantities.h"

namespace curve {

class RowWords;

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

// Site conditions that hold for the whole run, as typed; a column of the same
// name, when the file has one, wins over them.
struct RunOptions {
    std::optional<calc::Engine> engine;
    // The conditions (--t ...) and standard uncertainties (--u-t ..., in each
    // quantity's own unit); a column wins, as for the conditions.
    RunValues values;
    PwRule pwRule = PwRule::Psychrometer;
    // QUANTITY=HEADER as --column gives them: that header is the quantity's
    // column, whatever its name or unit says.
    std::vector<std::pair<std::string, std::string>> columns;
    // Headers passed through without a look at their names (--ignore).
    std::vector<std::string> ignored;
    // The words of the regime, advice and error columns; without them those
    // columns are empty and only RowResult's values say it.
    const RowWords* words = nullptr;
};

// The option that gives `quantity` for the whole run (--t ... --u-Me), if there is one.
inline const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity) {
    return hasRunOption(quantity) ? &options.values[quantity] : nullptr;
}
inline std::optional<std::string>* runOption(RunOptions& options, Quantity quantity) {
    return hasRunOption(quantity) ? &options.values[quantity] : nullptr;
}

} // namespace curve
