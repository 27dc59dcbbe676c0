#pragma once
// fenquar-batch --compare: each file corrected by the single run's rules, then
// the runs side by side at their common speeds, written as one table.

#include "batch_options.h"

namespace cli {

// The exit status: 0 every row of every file corrected and every run compared;
// 1 some rows failed or a run has no speed within the base's (named, left
// out); 2 a file that cannot be read or run, an output refused, or nothing to
// compare, and then no output is written or replaced.
int runComparison(const BatchRequest& request);

} // namespace cli
