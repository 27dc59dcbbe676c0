#pragma once
// A comparison as one table, the same bytes from every program: the speed, then
// for each figure the base's, and each other run's with its difference, percent
// and the difference's expanded uncertainty; last, a marker column for each
// other run, "*" where its figures are interpolated. Runs that do not overlap
// the base have no columns (the programs name them). Column names are symbols
// with the run's name in brackets: Peo[base], dPeo[after], dPeo%[after],
// U_dPeo[after], interpolated[after].

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "comparison.h"
#include "csv.h"
#include "run.h"

namespace curve {

// What a marker column holds where the run's figures were interpolated.
inline constexpr std::string_view kInterpolatedMarker = "*";

struct ComparisonTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

ComparisonTable comparisonTable(const Comparison& comparison);

// As CSV in UTF-8. Throws OutputError.
void writeComparisonCsv(const ComparisonTable& table, std::ostream& out, char separator,
                        csv::LineEnd lineEnd);
// As an .xlsx workbook, figures as numbers; `decimalMark` that of the texts.
// Throws OutputError.
void writeComparisonWorkbook(const ComparisonTable& table, std::ostream& out, char decimalMark,
                             const std::string& temporaryFolder, std::string_view sheet);

// As every program writes it, so that each gives the same bytes: a workbook
// (sheet "comparison") when `workbook`, else CSV with the base run's separator
// and line ends; the texts have its decimal mark (compareRuns with the base's
// format). Throws OutputError.
void writeComparison(const ComparisonTable& table, std::ostream& out, const RunDescription& base,
                     bool workbook, const std::string& temporaryFolder);

} // namespace curve
