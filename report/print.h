#pragma once
// The report's own rounding of the figures it prints; the CSV keeps its full
// texts. Every digit comes from calc's number texts, read and written in the
// run's decimal mark.

#include <string>

#include "calc/number_format.h"
#include "comparison.h"

namespace report::print {

// The decimals a text has after its decimal mark.
int decimalsOf(const std::string& text, const calc::NumberFormat& format);

// The text rounded (half up) or padded to `decimals`; the text itself when it
// is no number.
std::string withDecimals(const std::string& text, int decimals, const calc::NumberFormat& format);

// The decimals a comparison shows a run's corrected figure with: Peo and Meo one
// more than the base run's Pe and Me have, beo one.
int comparedFigureDecimals(curve::Figure figure, int basePeDecimals, int baseMeDecimals);

// The factor as the calculator window shows a diesel one: 8 decimals.
std::string factor(const std::string& X, const calc::NumberFormat& format);

// Two significant digits, as an uncertainty is quoted.
std::string uncertainty(const std::string& U, const calc::NumberFormat& format);

} // namespace report::print
