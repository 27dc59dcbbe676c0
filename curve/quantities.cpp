/*
 * Holds the single table describing every Quantity, and the lookups built on it. Rows sit in the
 * order of the enum, so each lookup indexes by the enumerator's value and reads the symbol, units,
 * role or caption from that row. Option names are built from symbols, and engine types are matched
 * from English or Chinese words. Adding a quantity means adding an enumerator and a row in the
 * same position.
 */
#include "quantities.h"

#include <algorithm>
#include <iterator>

#include "field_text.h"
#include "phrased.h"

namespace curve {

namespace {

// One row a quantity, read as a table even where wider than 100 columns:
// quantity, symbol, what it is, Chinese names, units, role, the panel's
// caption, a condition's help line, an uncertainty's quantity.
// clang-format off
const QuantityInfo kQuantityInfo[] = {
    {Quantity::engine, "engine", QT_TRANSLATE_NOOP("curve", "engine type"), {"发动机类型", "机型"}, {}, Role::engine, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "Engine column")},
    {Quantity::t, "t", QT_TRANSLATE_NOOP("curve", "intake temperature"), {"进气温度", "现场进气温度", "环境温度", "气温"}, {"°C", "℃"}, Role::condition, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&t, intake temperature (°C)"), QT_TRANSLATE_NOOP("batch", "intake air temperature, °C")},
    {Quantity::P, "P", QT_TRANSLATE_NOOP("curve", "site pressure"), {"大气压力", "大气压", "进气压力", "环境压力"}, {"kPa"}, Role::condition, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&P, site pressure (kPa)"), QT_TRANSLATE_NOOP("batch", "site atmospheric pressure, kPa")},
    {Quantity::Pw, "Pw", QT_TRANSLATE_NOOP("curve", "water-vapour partial pressure"), {"水蒸气分压", "水蒸汽分压"}, {"kPa"}, Role::condition, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "P&w, water-vapour pressure (kPa)"), QT_TRANSLATE_NOOP("batch", "water-vapour partial pressure, kPa")},
    {Quantity::r, "r", QT_TRANSLATE_NOOP("curve", "boost ratio"), {"增压比"}, {}, Role::condition, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&r, boost ratio"), QT_TRANSLATE_NOOP("batch", "boost ratio, 1 without charging")},
    {Quantity::Vh, "Vh", QT_TRANSLATE_NOOP("curve", "displacement"), {"排量", "发动机排量"}, {"L"}, Role::condition, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "Vh, displacement (L) (&J)"), QT_TRANSLATE_NOOP("batch", "total displacement, L")},
    {Quantity::n, "n", QT_TRANSLATE_NOOP("curve", "speed"), {"转速", "发动机转速"}, {"r/min", "rpm", "1/min"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&n, speed (r/min)")},
    {Quantity::Gf, "Gf", QT_TRANSLATE_NOOP("curve", "fuel consumption"), {"耗油量", "油耗", "燃油消耗量", "燃油流量", "油耗量"}, {"kg/h"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&Gf, fuel consumption (kg/h)")},
    {Quantity::Pe, "Pe", QT_TRANSLATE_NOOP("curve", "effective power"), {"功率", "有效功率", "输出功率"}, {"kW"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "Pe, power (kW) (&L)")},
    {Quantity::Me, "Me", QT_TRANSLATE_NOOP("curve", "torque"), {"扭矩", "转矩", "输出扭矩"}, {"N·m", "N.m", "Nm"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "&Me, torque (N·m)")},
    {Quantity::td, "td", QT_TRANSLATE_NOOP("curve", "dry-bulb temperature"), {"干球温度"}, {"°C", "℃"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "td, dry-bulb temperature (°C) (&Y)")},
    {Quantity::tw, "tw", QT_TRANSLATE_NOOP("curve", "wet-bulb temperature"), {"湿球温度"}, {"°C", "℃"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "tw, wet-bulb temperature (°C) (&Z)")},
    {Quantity::phi, "phi", QT_TRANSLATE_NOOP("curve", "relative humidity"), {"相对湿度", "湿度"}, {"%"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "phi, relative humidity (%) (&B)")},
    {Quantity::be, "be", QT_TRANSLATE_NOOP("curve", "specific fuel consumption"), {"燃油消耗率", "油耗率", "比油耗"}, {"g/(kW·h)", "g/kWh", "g/(kWh)", "g/(kW.h)", "g/kW·h", "g/kW.h"}, Role::data, QT_TRANSLATE_NOOP("curveui::SettingsPanel", "be, specific fuel consumption (g/(kW·h))")},
    // a temperature difference is the same number in kelvin
    {Quantity::u_t, "u_t", QT_TRANSLATE_NOOP("curve", "standard uncertainty of t"), {}, {"°C", "℃", "K"}, Role::uncertainty, nullptr, nullptr, Quantity::t},
    {Quantity::u_P, "u_P", QT_TRANSLATE_NOOP("curve", "standard uncertainty of P"), {}, {"kPa"}, Role::uncertainty, nullptr, nullptr, Quantity::P},
    {Quantity::u_Pw, "u_Pw", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Pw"), {}, {"kPa"}, Role::uncertainty, nullptr, nullptr, Quantity::Pw},
    {Quantity::u_r, "u_r", QT_TRANSLATE_NOOP("curve", "standard uncertainty of r"), {}, {}, Role::uncertainty, nullptr, nullptr, Quantity::r},
    {Quantity::u_Vh, "u_Vh", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Vh"), {}, {"L"}, Role::uncertainty, nullptr, nullptr, Quantity::Vh},
    {Quantity::u_n, "u_n", QT_TRANSLATE_NOOP("curve", "standard uncertainty of n"), {}, {"r/min", "rpm", "1/min"}, Role::uncertainty, nullptr, nullptr, Quantity::n},
    {Quantity::u_Gf, "u_Gf", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Gf"), {}, {"kg/h"}, Role::uncertainty, nullptr, nullptr, Quantity::Gf},
    {Quantity::u_Pe, "u_Pe", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Pe"), {}, {"kW"}, Role::uncertainty, nullptr, nullptr, Quantity::Pe},
    {Quantity::u_Me, "u_Me", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Me"), {}, {"N·m", "N.m", "Nm"}, Role::uncertainty, nullptr, nullptr, Quantity::Me},
};
// clang-format on
static_assert(std::size(kQuantityInfo) == kQuantities); // in the order of Quantity

} // namespace

// The span views the static array itself, so it stays valid for the whole program.
std::span<const QuantityInfo> quantityTable() {
    return kQuantityInfo;
}

const QuantityInfo& infoOf(Quantity quantity) {
    // There is no bounds check. Row i must be enumerator i, and the static_assert checks only the
    // count, not the order.
    return kQuantityInfo[static_cast<std::size_t>(quantity)];
}

std::string_view symbolOf(Quantity quantity) {
    return infoOf(quantity).symbol;
}

// This is a linear, exact, case-sensitive match: "P" finds Quantity::P, but "p" finds nothing.
std::optional<Quantity> quantityNamed(std::string_view symbol) {
    for (const QuantityInfo& info : kQuantityInfo)
        if (symbol == info.symbol)
            return info.quantity;
    return std::nullopt;
}

std::string optionName(std::string_view symbol) {
    // For example, "t" becomes "--t".
    std::string name = "--" + std::string(symbol);
    // Underscores become hyphens and case is kept, so "u_Pw" becomes "--u-Pw".
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

std::string_view unitOf(Quantity quantity) {
    const auto& units = infoOf(quantity).units;
    // An empty units list, as for r or the engine, gives an empty view. Otherwise the first listed
    // unit is used, so n is written in "r/min" and Me in "N·m".
    return units.size() == 0 ? std::string_view() : *units.begin();
}

bool hasRunOption(Quantity quantity) {
    const Role role = infoOf(quantity).role;
    // The engine is excluded because it has its own --engine option. Data quantities such as n or
    // Gf come only from columns.
    return role == Role::condition || role == Role::uncertainty;
}

std::optional<calc::Engine> engineNamed(std::string_view name) {
    // The name is trimmed first. English words match in any ASCII case, while the Chinese names
    // must match exactly.
    name = trimmed(name);
    if (equalsAsciiCaseless(name, "gasoline") || name == "汽油机")
        return calc::Engine::Gasoline;
    if (equalsAsciiCaseless(name, "diesel") || name == "柴油机")
        return calc::Engine::Diesel;
    // Anything else, an empty name included, gives nothing.
    return std::nullopt;
}

std::string_view engineOptionName(calc::Engine engine) {
    // Diesel maps to "diesel" and every other value to "gasoline", which engineNamed reads back as
    // Gasoline.
    return engine == calc::Engine::Diesel ? "diesel" : "gasoline";
}

} // namespace curve
