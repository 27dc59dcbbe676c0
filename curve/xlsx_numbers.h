#pragma once
// The numbers of a workbook libxlsxwriter wrote, stored as their shortest
// text: it writes every number with 16 significant digits, so 75.4 (whose
// double is 75.400000000000005684...) is stored as 75.40000000000001, which a
// spreadsheet then shows and exports. The same double, stored as 75.4.

#include <string>
#include <string_view>

namespace xlsx {

// The value of a <v> as the shortest text that reads as the same double; a
// text that is no plain number comes back as it is.
std::string shortestNumber(std::string_view stored);

// The workbook `bytes` with each number of the sheet part `part` so stored.
// Throws curve::OutputError.
std::string withShortestNumbers(std::string bytes, const char* part);

} // namespace xlsx
