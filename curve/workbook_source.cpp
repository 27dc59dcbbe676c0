/*
 * Serves one workbook sheet's rows as table records through an xlsx sheet reader, and opens a new
 * source on the same bytes for another sheet.
 */
#include "workbook_source.h"

#include <utility>

namespace curve {

WorkbookSource::WorkbookSource(std::string bytes, const std::string& sheet, xlsx::XlsReading xls)
    : reader_(xlsx::openSheetReader(std::move(bytes), sheet, xls)), xls_(std::move(xls)),
      sheetChosen_(!sheet.empty()) {
    format_.container = SourceFormat::Container::Workbook;
    format_.sheet = reader_->sheetName();
}

void WorkbookSource::next(TableRecord& record) {
    // Reset first, so after the last row the caller gets a default record, not stale fields.
    record = {};
    if (!reader_->next(row_))
        return;
    // The record's fields view row_'s cells through views_, so they hold only until the next call.
    views_.assign(row_.cells.begin(), row_.cells.end());
    record.status = RecordStatus::Ok;
    record.fields = views_;
    record.kinds = row_.kinds;
    record.line = row_.number;
}

std::vector<std::string> WorkbookSource::otherSheets() const {
    // An explicitly chosen sheet offers no others.
    return sheetChosen_ ? std::vector<std::string>() : reader_->sheetNames();
}

std::unique_ptr<TableSource> WorkbookSource::sheet(const std::string& name) const {
    return std::make_unique<WorkbookSource>(reader_->bytes(), name, xls_);
}

} // namespace curve
