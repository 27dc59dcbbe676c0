#pragma once

#include <string_view>

#include "extended.h"
#include "number_format.h"

namespace calc {

// Text to number. Accepted, with nothing else anywhere:
//   spaces, an optional "+" or "-", digits, optionally the decimal separator
//   and digits, optionally "E"/"e" with an optional sign and digits, spaces.
// The digits before the exponent must be at least one character (a lone
// separator reads as 0); exponent digits stop being read once the exponent
// reaches 500, so a further digit makes the text fail. The digits are
// accumulated in extended and scaled by the power of ten once.
// Failure (also for a result beyond the extended range) is a ConversionError
// quoting the whole text.
Extended parseNumber(std::string_view text, const NumberFormat& format);

// The same for a caller that holds an ExtendedPrecision already (the
// correction factor reads its six boxes under its own): the control word is
// not read again for each text.
Extended parseNumberInExtendedPrecision(std::string_view text, const NumberFormat& format);

// Parse, then store as a single (overflow beyond the single range).
inline Single parseSingle(std::string_view text, const NumberFormat& format) {
    return storeSingle(parseNumber(text, format));
}

} // namespace calc
