#pragma once
// One run: CSV in, the same rows with their figures out, a row at a time.

#include <cstddef>
#include <istream>
#include <ostream>

#include "batch.h"

namespace batch {

struct RunSummary {
    std::size_t rows = 0;
    std::size_t failed = 0;
};

// Reads the header, then corrects and writes each row as it comes. The output
// keeps the input's byte-order mark and line ends. Nothing is written when the
// header is unusable (UsageError); csv::ReadError and csv::WriteError can
// still end a run halfway.
RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options);

} // namespace batch
