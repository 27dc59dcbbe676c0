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

struct CurveSettings : curve::RunSettings {
    // With the words of the language words::use chose.
    curve::RunOptions runOptions() const;
    // fenquar-batch's options for the same run (toArguments, and the language),
    // input and output left out.
    std::vector<std::string> batchArguments() const;

    bool operator==(const CurveSettings&) const = default;
};

} // namespace curveui
