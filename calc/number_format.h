#pragma once

#include <string>

namespace calc {

// The one locale-dependent fact of number texts: the decimal separator, read
// from the user's locale once at start-up and used by parsing and writing alike.
struct NumberFormat {
    std::string decimalSeparator = ".";
};

} // namespace calc
