#pragma once
// A workbook's sheet (.xlsx, .ods, .xls) as a table source, through xlsx_reader: a record
// a row, each cell's text by the value it holds, and its kind; rows without a
// cell are left out, so the line numbers may skip.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table_source.h"
#include "xlsx_reader.h"

namespace curve {

class WorkbookSource : public TableSource {
public:
    // Throws curve::InputError, and RunRefused for a sheet it does not have.
    WorkbookSource(std::string bytes, const std::string& sheet, xlsx::XlsReading xls = {});

    const SourceFormat& format() const override { return format_; }
    void next(TableRecord& record) override;
    // the cells' numbers are written with "." whatever the sheet shows
    std::optional<char> decimalMark() const override { return '.'; }
    std::vector<std::string> otherSheets() const override;
    std::unique_ptr<TableSource> sheet(const std::string& name) const override;

private:
    std::unique_ptr<xlsx::SheetReader> reader_;
    xlsx::XlsReading xls_;
    bool sheetChosen_;
    SourceFormat format_;
    xlsx::Row row_;
    std::vector<std::string_view> views_;
};

} // namespace curve
