#pragma once
// A row whose arithmetic failed, said of its fields: the window's message
// names no box, so a row's error names every text that does not read, in the
// order the calculation reads them, and where the arithmetic failed on texts
// that read, what in the row made it fail.

#include <string>
#include <vector>

#include "calc/correction.h"
#include "calc/number_format.h"
#include "calc/vapour.h"
#include "row_result.h"

namespace curve {

// `message` is the window's text of the fault; `vapour` holds td, tw and phi
// when the row's Pw came from them, and is null otherwise.
std::vector<RowError> faultErrors(const std::string& message, const calc::CorrectionTexts& texts,
                                  const calc::VapourTexts* vapour,
                                  const calc::NumberFormat& format);

} // namespace curve
