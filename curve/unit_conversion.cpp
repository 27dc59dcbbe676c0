/*
 * Looks up how a column's stated unit converts to a quantity's own unit, lists the units a
 * quantity accepts, and finds the unit the run's settings give for a quantity; the first two scan
 * the one fixed table kConversions in its order.
 */
#include "unit_conversion.h"

#include <iterator>

#include "field_text.h"

namespace curve {

namespace {

// clang-format off
constexpr UnitConversion kConversions[] = {
    {"g/s",  "kg/h", {36, -1}, "× 3.6"},
    {"kg/s", "kg/h", {36, 2},  "× 3600"},
    {"g/h",  "kg/h", {1, -3},  "÷ 1000"},
    {"Pa",   "kPa",  {1, -3},  "÷ 1000"},
    {"hPa",  "kPa",  {1, -1},  "÷ 10"},
    {"mbar", "kPa",  {1, -1},  "÷ 10"},
    {"bar",  "kPa",  {1, 2},   "× 100"},
    {"MPa",  "kPa",  {1, 3},   "× 1000"},
};
// clang-format on

} // namespace

// Only the given unit passes through trimmed; the table's spellings are compared with == as they
// stand, and the first row matching both ends wins.
const UnitConversion* unitConversion(Quantity quantity, std::string_view unit) {
    const std::string_view own = unitOf(quantity);
    for (const UnitConversion& conversion : kConversions)
        if (conversion.to == own && trimmed(unit) == conversion.from)
            return &conversion;
    return nullptr;
}

std::vector<std::string_view> convertibleUnits(Quantity quantity) {
    std::vector<std::string_view> units;
    for (const UnitConversion& conversion : kConversions)
        if (conversion.to == unitOf(quantity))
            units.push_back(conversion.from);
    return units;
}

std::optional<std::string> saidUnit(const std::vector<std::pair<std::string, std::string>>& units,
                                    Quantity quantity) {
    // Stays empty when no pair's symbol is the quantity's symbol.
    std::optional<std::string> said;
    for (const auto& [symbol, unit] : units)
        if (symbol == symbolOf(quantity))
            said = unit; // the last one said, as with any option given twice
    return said;
}

} // namespace curve
