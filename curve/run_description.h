#pragma once
// What a run found, as values for a window (RunDescription) and as the one
// line the programs print at its start.

#include <string>

#include "corrector.h"
#include "header_search.h"
#include "quantities.h"
#include "row_result.h"
#include "run.h"
#include "table_source.h"

namespace curve::detail {

// The description of a run reading `format` with `head`, written as `file` asks.
// `sheets` are a workbook's, when the sheet read was not asked for.
RunDescription describeRun(const SourceFormat& format, const TableHead& head,
                           const RunOptions& options, const FileOptions& file,
                           std::vector<std::string> sheets = {});

// The description as one line, in `words` (English without them).
std::string oneLine(const RunDescription& d, const CurveCorrector& corrector,
                    const RowWords* words);

} // namespace curve::detail
