#pragma once
// What the window lets the user choose for a run: the run's settings as the
// curve core takes them (which turn into the corrector's options by the same
// rule as fenquar-batch's), and fenquar-batch's arguments for the same run
// (shown to the user, and what the tests run the command line with to compare
// the bytes).

#include <string>
#include <vector>

#include "run_settings.h"

namespace curveui {

using curve::kConditions;
inline constexpr const char* kConditionSymbols[kConditions] = {"t", "P", "Pw", "r", "Vh"};
// The standard uncertainties: u_t ... u_Me.
inline constexpr const char* kUncertaintySymbols[curve::kUncertainties] = {
    "t", "P", "Pw", "r", "Vh", "n", "Gf", "Pe", "Me"};

struct CurveSettings : curve::RunSettings {
    // With the words of the language words::use chose.
    curve::RunOptions runOptions() const;
    // fenquar-batch's options for the same run (the language too), input and output left out.
    std::vector<std::string> batchArguments() const;

    bool operator==(const CurveSettings&) const = default;
};

} // namespace curveui
