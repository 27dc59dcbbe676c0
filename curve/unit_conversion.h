#pragma once
// The units of a quantity's own kind that a run converts when told a column is
// in them: only where the factor is exact in decimal and beyond doubt (g/s to
// kg/h is 3.6). A scale with an offset (K to °C) is none of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/decimal_product.h"
#include "quantities.h"

namespace curve {

struct UnitConversion {
    std::string_view from; // the column's unit, as the table spells it
    std::string_view to;   // the quantity's own unit
    calc::DecimalFactor factor;
    // The factor as a sources line says it: "× 3.6", "÷ 1000".
    std::string_view factorText;
};

// The conversion of `unit` into `quantity`'s own unit, if there is one. The case
// counts: mPa is no MPa.
const UnitConversion* unitConversion(Quantity quantity, std::string_view unit);

// The units `quantity` can be converted from, in the table's order.
std::vector<std::string_view> convertibleUnits(Quantity quantity);

// The unit a run's settings say `quantity`'s column is in (--unit Gf=g/s), if any.
std::optional<std::string> saidUnit(const std::vector<std::pair<std::string, std::string>>& units,
                                    Quantity quantity);

} // namespace curve
