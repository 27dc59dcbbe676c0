#pragma once
// One run: CSV in, the same rows with their figures out, a row at a time.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string_view>

#include "batch.h"

namespace batch {

struct RunSummary {
    std::size_t rows = 0;
    std::size_t failed = 0;
};

// What a run tells an observer about each data row; the views are valid only during the call.
struct RowView {
    std::size_t line = 0;    // line number of the row in the input, from 1
    std::string_view engine; // "gasoline" or "diesel" as resolved for the row; empty if unknown
    // The texts the row's figures were computed from (the column's field or the option's value),
    // Pw as used (the two-decimal helper text when it came from td, tw, phi); empty when absent.
    std::string_view t, P, Pw, r, Vh, n, Gf, Pe, Me;
    const RowResult* result = nullptr; // the figures exactly as written to the CSV
    bool blank = false;                // a blank row: copied, no figures
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void row(const RowView& row) = 0;
};

// Reads the header, then corrects and writes each row as it comes, telling the
// observer, when there is one, about each row after it is written. The output
// keeps the input's byte-order mark and line ends. Nothing is written when the
// header is unusable (UsageError); csv::ReadError and csv::WriteError can
// still end a run halfway.
RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer = nullptr);

} // namespace batch
