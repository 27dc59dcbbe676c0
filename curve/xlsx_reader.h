#pragma once
// An .xlsx workbook read as a table of texts: each cell by the value it holds
// (numbers as their 15-digit general text whatever their format shows, a
// percentage as that many percent, shared and inline strings, TRUE/FALSE,
// dates as yyyy-mm-dd, times of day as hh:mm:ss), a formula by its cached
// value, with each cell's kind beside it.
// The container through libzip, the XML through expat; the sheet is parsed
// as it is inflated, a row at a time.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cell_kind.h"

namespace xlsx {

// True when `start` begins like a zip archive, as every workbook does.
bool isWorkbook(std::string_view start);

struct Row {
    std::size_t number = 0;             // the sheet's row number, from 1
    std::vector<std::string> cells;     // from column A, gaps empty
    std::vector<curve::CellKind> kinds; // of each cell, gaps Text
};

class Reader {
public:
    // The sheet named `sheet`, or the first when it is empty. Throws
    // csv::ReadError for bytes that are not a workbook, curve::UsageError for a
    // sheet it does not have.
    Reader(std::string bytes, const std::string& sheet);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const std::string& sheetName() const { return sheetName_; }
    // All the workbook's sheets, in its order.
    const std::vector<std::string>& sheetNames() const { return sheetNames_; }
    const std::string& bytes() const { return bytes_; }
    // The next row that has a cell; false at the end. Throws csv::ReadError.
    bool next(Row& row);

    struct Parse; // the sheet's parser state, for expat's callbacks

private:
    std::string bytes_;
    std::string sheetName_;
    std::vector<std::string> sheetNames_;
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::unique_ptr<Parse> parse_;
};

} // namespace xlsx
