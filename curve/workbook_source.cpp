#include "workbook_source.h"

#include <utility>

namespace curve {

WorkbookSource::WorkbookSource(std::string bytes, const std::string& sheet)
    : reader_(std::move(bytes), sheet) {
    format_.container = SourceFormat::Container::Workbook;
    format_.sheet = reader_.sheetName();
}

void WorkbookSource::next(TableRecord& record) {
    record = {};
    if (!reader_.next(row_))
        return;
    views_.assign(row_.cells.begin(), row_.cells.end());
    record.status = RecordStatus::Ok;
    record.fields = views_;
    record.line = row_.number;
}

} // namespace curve
