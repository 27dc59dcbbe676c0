#pragma once
// A row whose arithmetic failed, said of its fields: the window's message
// names no box, so a row's error names every text that does not read, in the
// order the calculation reads them, and where the arithmetic failed on texts
// that read, what in the row made it fail.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_format.h"
#include "row_result.h"

namespace curve {

// `fault` is what the calculation threw; `vapour` holds the readings (td, tw,
// phi) in the order they were read when the row's Pw came from them, and is
// empty otherwise.
std::vector<RowError> faultErrors(const calc::FloatingPointError& fault,
                                  const calc::CorrectionTextViews& texts,
                                  std::span<const std::pair<Quantity, std::string_view>> vapour,
                                  const calc::NumberFormat& format);

} // namespace curve
