#pragma once
// Which cells of an .xls sheet are formatted as percentages, read from the
// workbook's BIFF records ourselves, since freexl gives a cell's value but not
// its format: the FORMAT records (each format's id and code), the XF records
// (each cell format's format id), BOUNDSHEET (where each sheet's records
// start, in the order freexl numbers the sheets) and the number cells (NUMBER,
// RK, MULRK, FORMULA), each naming its XF. A percentage is the rule of
// format_codes.h, as in .xlsx. Runs in the reading program (xls_cells.h), with
// every length and index checked against the stream.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace xlsx {

class XlsPercentCells {
public:
    XlsPercentCells();
    bool has(unsigned row, unsigned column) const;
    void mark(unsigned row, unsigned column);

private:
    std::vector<bool> cells_; // row by row, the sheet's whole grid
};

// The percent cells of the sheet at `sheet` in the Workbook (BIFF8) or Book
// (BIFF5) stream `stream`; nothing when its records are damaged: one runs past
// the stream or is shorter than its kind, a sheet's start is no BOF, a cell
// names an XF the workbook does not have, a substream has no end.
std::optional<XlsPercentCells> xlsPercentCells(std::string_view stream, unsigned sheet);

// What the workbook globals say of the whole book: the code page its CODEPAGE
// record names (0 when it has none) and how many sheets BOUNDSHEET lists; nothing
// when they are damaged. For telling why freexl found no sheet.
struct XlsBookFacts {
    unsigned codePage = 0;
    std::size_t sheets = 0;
};
std::optional<XlsBookFacts> xlsBookFacts(std::string_view stream);

// BIFF8's code page of UTF-16 texts, which freexl always converts.
inline constexpr unsigned kXlsUtf16CodePage = 1200;

} // namespace xlsx
