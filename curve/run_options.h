#pragma once
// What a run is told beside its file: the site conditions and uncertainties
// for every row, the columns named by hand, and the words of its results.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/correction.h"

namespace curve {

class RowWords;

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
    std::optional<std::string> t, P, Pw, r, Vh;
    PwRule pwRule = PwRule::Psychrometer;
    // Standard uncertainties for the whole run (--u-t ...), in each quantity's
    // own unit; a column u_t ... wins, as for the conditions above.
    struct Uncertainties {
        std::optional<std::string> t, P, Pw, r, Vh, n, Gf, Pe, Me;
    } u;
    // QUANTITY=HEADER as --column gives them: that header is the quantity's
    // column, whatever its name or unit says.
    std::vector<std::pair<std::string, std::string>> columns;
    // Headers passed through without a look at their names (--ignore).
    std::vector<std::string> ignored;
    // The words of the regime, advice and error columns; without them those
    // columns are empty and only RowResult's values say it.
    const RowWords* words = nullptr;
};

} // namespace curve
