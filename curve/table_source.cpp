#include "table_source.h"

#include "text_source.h"
#include "workbook_source.h"
#include "xlsx_reader.h"

namespace curve {

std::unique_ptr<TableSource> openTableSource(text::DecodedInput& decoded,
                                             const SourceOptions& options) {
    // a workbook is known by its bytes, whatever its name
    if (!options.encoding && xlsx::isWorkbook(decoded.start()))
        return std::make_unique<WorkbookSource>(decoded.rawRest(), options.sheet, options.xls);
    return std::make_unique<TextSource>(decoded, options.separator, options.decimalMark);
}

} // namespace curve
