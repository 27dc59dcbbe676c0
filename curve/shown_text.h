#pragma once
// A text as a message shows it: a NUL byte (a field can hold one) written as
// \0, so that nothing after it is lost where the message passes through a C
// string (what(), the catalogue's look-up).

#include <string>
#include <string_view>

#include "calc/faults.h"

namespace curve {

std::string shownText(std::string_view text);

// The error box's text of a calculation's failure, a conversion's text shown
// whole (the failure's own what() ends at a NUL in it).
std::string faultText(const calc::FloatingPointError& fault);

} // namespace curve
