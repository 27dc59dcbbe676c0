#include "quantities.h"

#include <algorithm>
#include <iterator>

#include "field_text.h"
#include "phrased.h"

namespace curve {

namespace {

// One row a quantity, read as a table even where wider than 100 columns.
// clang-format off
const QuantityInfo kQuantityInfo[] = {
    {Quantity::engine, "engine", QT_TRANSLATE_NOOP("curve", "engine type"), {"发动机类型", "机型"}, {}},
    {Quantity::t, "t", QT_TRANSLATE_NOOP("curve", "intake temperature"), {"进气温度", "现场进气温度", "环境温度", "气温"}, {"°C", "℃"}},
    {Quantity::P, "P", QT_TRANSLATE_NOOP("curve", "site pressure"), {"大气压力", "大气压", "进气压力", "环境压力"}, {"kPa"}},
    {Quantity::Pw, "Pw", QT_TRANSLATE_NOOP("curve", "water-vapour partial pressure"), {"水蒸气分压", "水蒸汽分压"}, {"kPa"}},
    {Quantity::r, "r", QT_TRANSLATE_NOOP("curve", "boost ratio"), {"增压比"}, {}},
    {Quantity::Vh, "Vh", QT_TRANSLATE_NOOP("curve", "displacement"), {"排量", "发动机排量"}, {"L"}},
    {Quantity::n, "n", QT_TRANSLATE_NOOP("curve", "speed"), {"转速", "发动机转速"}, {"r/min", "rpm", "1/min"}},
    {Quantity::Gf, "Gf", QT_TRANSLATE_NOOP("curve", "fuel consumption"), {"耗油量", "油耗", "燃油消耗量", "燃油流量", "油耗量"}, {"kg/h"}},
    {Quantity::Pe, "Pe", QT_TRANSLATE_NOOP("curve", "effective power"), {"功率", "有效功率", "输出功率"}, {"kW"}},
    {Quantity::Me, "Me", QT_TRANSLATE_NOOP("curve", "torque"), {"扭矩", "转矩", "输出扭矩"}, {"N·m", "N.m", "Nm"}},
    {Quantity::td, "td", QT_TRANSLATE_NOOP("curve", "dry-bulb temperature"), {"干球温度"}, {"°C", "℃"}},
    {Quantity::tw, "tw", QT_TRANSLATE_NOOP("curve", "wet-bulb temperature"), {"湿球温度"}, {"°C", "℃"}},
    {Quantity::phi, "phi", QT_TRANSLATE_NOOP("curve", "relative humidity"), {"相对湿度", "湿度"}, {"%"}},
    {Quantity::be, "be", QT_TRANSLATE_NOOP("curve", "specific fuel consumption"), {"燃油消耗率", "油耗率", "比油耗"}, {"g/(kW·h)", "g/kWh", "g/(kWh)", "g/(kW.h)", "g/kW·h", "g/kW.h"}},
    // a temperature difference is the same number in kelvin
    {Quantity::u_t, "u_t", QT_TRANSLATE_NOOP("curve", "standard uncertainty of t"), {}, {"°C", "℃", "K"}},
    {Quantity::u_P, "u_P", QT_TRANSLATE_NOOP("curve", "standard uncertainty of P"), {}, {"kPa"}},
    {Quantity::u_Pw, "u_Pw", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Pw"), {}, {"kPa"}},
    {Quantity::u_r, "u_r", QT_TRANSLATE_NOOP("curve", "standard uncertainty of r"), {}, {}},
    {Quantity::u_Vh, "u_Vh", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Vh"), {}, {"L"}},
    {Quantity::u_n, "u_n", QT_TRANSLATE_NOOP("curve", "standard uncertainty of n"), {}, {"r/min", "rpm", "1/min"}},
    {Quantity::u_Gf, "u_Gf", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Gf"), {}, {"kg/h"}},
    {Quantity::u_Pe, "u_Pe", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Pe"), {}, {"kW"}},
    {Quantity::u_Me, "u_Me", QT_TRANSLATE_NOOP("curve", "standard uncertainty of Me"), {}, {"N·m", "N.m", "Nm"}},
};
// clang-format on
static_assert(std::size(kQuantityInfo) == kQuantities); // in the order of Quantity

// The option that gives a quantity for the whole run, if there is one; `Options`
// is RunOptions, const or not.
template <class Options>
auto optionIn(Options& options, Quantity quantity) -> decltype(&options.t) {
    auto& u = options.u;
    switch (quantity) {
    case Quantity::t:
        return &options.t;
    case Quantity::P:
        return &options.P;
    case Quantity::Pw:
        return &options.Pw;
    case Quantity::r:
        return &options.r;
    case Quantity::Vh:
        return &options.Vh;
    case Quantity::u_t:
        return &u.t;
    case Quantity::u_P:
        return &u.P;
    case Quantity::u_Pw:
        return &u.Pw;
    case Quantity::u_r:
        return &u.r;
    case Quantity::u_Vh:
        return &u.Vh;
    case Quantity::u_n:
        return &u.n;
    case Quantity::u_Gf:
        return &u.Gf;
    case Quantity::u_Pe:
        return &u.Pe;
    case Quantity::u_Me:
        return &u.Me;
    default:
        return nullptr;
    }
}

} // namespace

std::span<const QuantityInfo> quantityTable() {
    return kQuantityInfo;
}

const QuantityInfo& infoOf(Quantity quantity) {
    return kQuantityInfo[static_cast<std::size_t>(quantity)];
}

std::string_view symbolOf(Quantity quantity) {
    return infoOf(quantity).symbol;
}

std::optional<Quantity> quantityNamed(std::string_view symbol) {
    for (const QuantityInfo& info : kQuantityInfo)
        if (symbol == info.symbol)
            return info.quantity;
    return std::nullopt;
}

std::string optionName(std::string_view symbol) {
    std::string name = "--" + std::string(symbol);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity) {
    return optionIn(options, quantity);
}

std::optional<std::string>* runOption(RunOptions& options, Quantity quantity) {
    return optionIn(options, quantity);
}

std::optional<calc::Engine> engineNamed(std::string_view name) {
    name = trimmed(name);
    if (equalsAsciiCaseless(name, "gasoline") || name == "汽油机")
        return calc::Engine::Gasoline;
    if (equalsAsciiCaseless(name, "diesel") || name == "柴油机")
        return calc::Engine::Diesel;
    return std::nullopt;
}

} // namespace curve
