#pragma once
// Whether a row's values deserve a second look: the ranges of the method (the
// window's help texts) and those no bench measures outside (a slipped unit, a
// typing error). The figures are written all the same; these are advice.

#include <optional>

#include "calc/correction.h"
#include "calc/extended.h"
#include "row_result.h"

namespace curve {

// The values a row's figures came from, each as typed; nothing where the row
// has no number for it (blank, not a number, or not a quantity of the run).
struct RowValues {
    calc::Engine engine = calc::Engine::Diesel;
    calc::Extended t = 0; // always read, the figures need it
    std::optional<calc::Extended> P{}, Pw{}, r{}, Vh{}, n{}, Gf{};
    // td and tw where they give Pw; phi wherever the row has it
    std::optional<calc::Extended> td{}, tw{}, phi{};
};

// Adds the advice that the values and their correction `c` call for.
void judgeRow(const RowValues& values, const calc::Correction& c, AdviceSet& advice);

} // namespace curve
