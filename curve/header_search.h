#pragma once
// Where a table's header is, read through any TableSource: the first record
// within the first 50 that names two of the run's columns (or the one asked
// for), the records above it (the preamble), the units line right below it,
// the decimal mark of its numbers, and how each column is read. Found once
// for the run and handed on.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"
#include "run_options.h"
#include "table_source.h"

namespace curve {

// A record kept while the source reads on.
struct KeptRecord {
    std::vector<std::string> fields;
    std::vector<CellKind> kinds; // TableRecord::kinds
    std::string problem;         // empty when it was read well
    std::string raw;             // TableRecord::raw
    std::size_t line = 0;

    KeptRecord() = default;
    explicit KeptRecord(const TableRecord& record)
        : fields(record.fields.begin(), record.fields.end()),
          kinds(record.kinds.begin(), record.kinds.end()), problem(record.problem), raw(record.raw),
          line(record.line) {}
    // valid while the record is neither changed nor moved
    std::vector<std::string_view> views() const { return {fields.begin(), fields.end()}; }
};

struct TableHead {
    std::vector<KeptRecord> preamble; // the records above the header, in its layout
    KeptRecord header;
    std::optional<KeptRecord> units;
    // records below the header already read (to find the units line and the
    // decimal mark): the first rows of the run
    std::vector<KeptRecord> pending;
    char decimalMark = '.';
    std::vector<ColumnReading> columns; // how each header column is read
};

// Settles the source's layout to the header's. Throws InputError for an input
// that is no measured curve (binary bytes, or no line naming two of the run's
// quantities, or one where the run's values give the others), RunRefused (no
// header, a header that is not valid, an option naming no column) and what the
// source throws.
TableHead findTableHead(TableSource& source, const RunOptions& options,
                        std::optional<std::size_t> headerLine);

} // namespace curve
