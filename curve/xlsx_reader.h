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
#include "xls_reading.h"

namespace xlsx {

// True when `start` begins like a zip archive (.xlsx, .ods) or an OLE2
// compound file (.xls).
bool isWorkbook(std::string_view start);
bool isCompoundFile(std::string_view start);

struct Row {
    std::size_t number = 0;             // the sheet's row number, from 1
    std::vector<std::string> cells;     // from column A, gaps empty
    std::vector<curve::CellKind> kinds; // of each cell, gaps Text
};

// A workbook's sheet read a row at a time, whatever the format: .xlsx here,
// .ods (ods_reader.h), .xls (xls_reader.h).
class SheetReader {
public:
    virtual ~SheetReader() = default;
    virtual const std::string& sheetName() const = 0;
    // All the workbook's sheets, in its order.
    virtual const std::vector<std::string>& sheetNames() const = 0;
    virtual const std::string& bytes() const = 0;
    // The next row that has a cell; false at the end. Throws curve::InputError.
    virtual bool next(Row& row) = 0;
};

class Reader : public SheetReader {
public:
    // The sheet named `sheet`, or the first when it is empty. Throws
    // curve::InputError for bytes that are not a workbook, curve::RunRefused for a
    // sheet it does not have.
    Reader(std::string bytes, const std::string& sheet);
    ~Reader() override;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const std::string& sheetName() const override { return sheetName_; }
    const std::vector<std::string>& sheetNames() const override { return sheetNames_; }
    const std::string& bytes() const override { return bytes_; }
    bool next(Row& row) override;

    struct Parse; // the sheet's parser state, for expat's callbacks

private:
    std::string bytes_;
    std::string sheetName_;
    std::vector<std::string> sheetNames_;
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::unique_ptr<Parse> parse_;
};

// The reader for a workbook's bytes, by their content: an .ods by its
// mimetype entry, an .xlsx, an .xls (through `xls`). Throws as Reader does.
std::unique_ptr<SheetReader> openSheetReader(std::string bytes, const std::string& sheet,
                                             const XlsReading& xls = {});

} // namespace xlsx
