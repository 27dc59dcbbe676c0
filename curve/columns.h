#pragma once
// How a run reads its header: what each column is taken for, refused columns
// included, from the names, the units line and the options that map or
// ignore columns by hand.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quantities.h"
#include "run_options.h"

namespace curve {

// How a run reads one header column. No words: fenquar-batch and the curve
// window say it each in their own.
struct ColumnReading {
    enum class Kind {
        Quantity, // taken as `quantity`
        Passed,   // not a quantity of the run: copied through
        Ignored,  // copied through as --ignore asks
        Replaced, // a result column of an earlier run: the new results take its place
        Refused   // the run cannot start while it is there; `refusal` says why
    };
    enum class Refusal {
        None,
        WrongUnit,           // `quantity`'s name with another `unit`
        CaseVariant,         // a single letter in the other case (T beside t)
        ExpandedUncertainty, // U_t: an expanded uncertainty where standard ones are taken
        Duplicate,           // `quantity` is given by the column `other` already
        Stem // a quantity's word in a name not taken (温度2), while `quantity` comes from the
             // column `other`, or from its option when `other` is the header's width
    };
    Kind kind = Kind::Passed;
    Quantity quantity = Quantity::engine; // taken, or the one a refusal is about
    Refusal refusal = Refusal::None;
    std::string unit;      // as written, in the name or on the units line
    std::size_t other = 0; // for Duplicate and Stem
    bool mapped = false;   // by --column
};

// A refused column's unit is its quantity's own unit saved as Windows-1252 and read
// as GB18030 (癈 for °C): reading the file as Windows-1252 resolves it.
bool westernUnitReadAsGb18030(const ColumnReading& reading);

// What each column of `header` is taken for, refusals included. `units`, when
// the file has a units line, holds its fields, each checked as a unit in the
// name would be. Throws RunRefused only for an option that names no column
// (--column, --ignore).
std::vector<ColumnReading> readColumns(std::span<const std::string_view> header,
                                       const RunOptions& options,
                                       std::span<const std::string_view> units = {});

// How many of the names are, or look like, the run's columns: a line with
// two is taken for the header.
std::size_t quantityNames(std::span<const std::string_view> header, const RunOptions& options);

// Throws RunRefused for the first column of the header that `readings` refuses,
// saying why and what to do; `names` are the header's names without blanks around.
void refuseColumns(std::span<const ColumnReading> readings, std::span<const std::string> names,
                   const RunOptions& options);

} // namespace curve
