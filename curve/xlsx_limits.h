#pragma once
// How far a workbook is read before it is refused as no curve's: the bounds
// on what a damaged or hostile .xlsx could make the reader inflate and hold,
// and Excel's own grid, A1 to XFD1048576.

#include <cstddef>
#include <optional>
#include <string_view>

namespace xlsx {

// The parts read whole (the workbook, its relations, shared strings, styles),
// inflated; the sheet itself is read a row at a time and has no such bound.
inline constexpr std::size_t kMostPartBytes = 64u << 20;
inline constexpr std::size_t kMostCellTextBytes = 1u << 20;
// all the texts of a row together: a cell's text copied into every column
// would otherwise be 16 GB
inline constexpr std::size_t kMostRowTextBytes = 16u << 20;
inline constexpr std::size_t kMostSharedStrings = 1u << 22;
inline constexpr std::size_t kColumns = 16384; // A to XFD
inline constexpr std::size_t kRows = 1'048'576;

struct CellAt {
    std::size_t row = 0;    // from 1
    std::size_t column = 0; // from 0
};

// "B12" as row 12, column 1; nothing for a reference outside the grid or not
// one (no letters, no row, a leading zero, anything after the digits).
inline std::optional<CellAt> cellReference(std::string_view reference) {
    std::size_t i = 0, column = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 3)
        column = column * 26 + static_cast<std::size_t>(reference[i++] - 'A' + 1);
    if (i == 0 || column > kColumns || i == reference.size() || reference[i] == '0')
        return std::nullopt;
    std::size_t row = 0;
    for (; i < reference.size(); ++i) {
        if (reference[i] < '0' || reference[i] > '9' || row > kRows)
            return std::nullopt;
        row = row * 10 + static_cast<std::size_t>(reference[i] - '0');
    }
    if (row == 0 || row > kRows)
        return std::nullopt;
    return CellAt{row, column - 1};
}

} // namespace xlsx
