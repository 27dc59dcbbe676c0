#pragma once
// One run: a curve file in, the same rows with their figures out, a row at a time.

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "batch.h"
#include "encoding.h"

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
    const calc::NumberFormat* format = nullptr; // the run's decimal mark, that of every text
};
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void row(const RowView& row) = 0;
    // Each line above the header, without its line end, before the first row.
    virtual void preamble(std::string_view /*line*/) {}
};

// How the file is written; each left empty is found in the file itself.
struct FileOptions {
    std::optional<text::Encoding> encoding;       // of the input
    std::optional<text::Encoding> outputEncoding; // else the input's
    std::optional<char> separator;                // ',', ';' or '\t'
    std::optional<char> decimalMark;              // '.' or ','
    // Told once the header is found: encoding, separator, decimal mark and
    // where each quantity comes from, as one line.
    std::function<void(const std::string& description)> started;
    // Called every few thousand rows.
    std::function<void(std::size_t rows)> progress;
};

// Finds the header within the first 50 lines (those before it are copied as
// they are), then corrects and writes each row as it comes. The output has the
// input's encoding, byte-order mark, separator, decimal mark and line ends
// unless `file` says otherwise. Nothing is written when no usable header is
// found (UsageError); csv::ReadError and csv::WriteError can still end a run
// halfway.
RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer = nullptr, const FileOptions& file = {});

} // namespace batch
