#pragma once
// What a header field says by itself: the quantity its name gives and the unit
// written beside it, and whether a field of the line below is a unit.

#include <string>
#include <string_view>

#include "quantities.h"

namespace curve {

// What a header's name says: which quantity, with which unit, or why not.
struct HeaderName {
    enum class Kind {
        Other,       // passed through
        Quantity,    // the quantity's column
        WrongUnit,   // the quantity's name with another unit
        CaseVariant, // a single letter in the other case (T beside t, u_T, U_t)
        Result,      // a result column's name (ours only when the file ends in them)
        Stem         // not the quantity's name but its word in it (温度1, 燃油): taken for
                     // nothing, and stops a run that has the quantity from elsewhere
    };
    Kind kind = Kind::Other;
    Quantity quantity = Quantity::engine;
    std::string unit; // as written, when there is one
};
HeaderName readHeaderName(std::string_view name);

// A field of a units line below the header: a unit as benches write them
// (kW, g/s, r/min, [kPa], ...), which need not be one the run takes.
bool looksLikeUnit(std::string_view field);

} // namespace curve
