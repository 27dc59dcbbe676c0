#pragma once
// An .xlsx workbook's sheet as a table source, through xlsx_reader: a record
// a row, each cell's text as the spreadsheet shows it; rows without a cell are
// left out, so the line numbers may skip.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table_source.h"
#include "xlsx_reader.h"

namespace curve {

class WorkbookSource : public TableSource {
public:
    // Throws csv::ReadError, and UsageError for a sheet it does not have.
    WorkbookSource(std::string bytes, const std::string& sheet);

    const SourceFormat& format() const override { return format_; }
    void next(TableRecord& record) override;
    // the cells' numbers are written with "." whatever the sheet shows
    std::optional<char> decimalMark() const override { return '.'; }

private:
    xlsx::Reader reader_;
    SourceFormat format_;
    xlsx::Row row_;
    std::vector<std::string_view> views_;
};

} // namespace curve
