#include "header_names.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "field_text.h"
#include "row_result.h"

namespace curve {

namespace {

// The words a header of a run quantity has in it, whatever else it says.
struct Stem {
    std::string_view word;
    Quantity quantity;
};
constexpr Stem kStems[] = {
    {"温度", Quantity::t},  {"压力", Quantity::P},  {"气压", Quantity::P},  {"湿度", Quantity::phi},
    {"功率", Quantity::Pe}, {"扭矩", Quantity::Me}, {"转矩", Quantity::Me}, {"转速", Quantity::n},
    {"油耗", Quantity::Gf}, {"燃油", Quantity::Gf},
};
// Names with a stem that plainly say another quantity: a specific consumption
// (g/(kW·h), the be of its own row) is not Gf, an exhaust or oil temperature is not t.
constexpr std::string_view kNotRunQuantities[] = {
    "燃油消耗率", "油耗率",   "比油耗",   "排气",     "机油",     "冷却",  "水温",    "油温",
    "中冷",       "燃油温度", "燃油压力", "燃油密度", "g/(kW·h)", "g/kWh", "g/(kWh)", "g/(kW.h)",
};

// A single letter keeps its case (T is not t), and so does the u of a standard
// uncertainty (U is an expanded one).
bool symbolMatches(std::string_view name, std::string_view symbol) {
    if (symbol.starts_with("u_"))
        return name.starts_with("u_") && symbolMatches(name.substr(2), symbol.substr(2));
    return symbol.size() == 1 ? name == symbol : equalsAsciiCaseless(name, symbol);
}

char otherCase(char c) {
    return c >= 'a' && c <= 'z'   ? char(c - 'a' + 'A')
           : c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a')
                                  : c;
}

// T, p, R, N; u_T, U_t, U_Gf: the quantity whose symbol has the same letters
// but where a case that carries meaning differs.
std::optional<Quantity> caseVariantOf(std::string_view name) {
    const bool uncertainty = name.size() > 2 && (name.starts_with("u_") || name.starts_with("U_"));
    const std::string_view letters = uncertainty ? name.substr(2) : name;
    for (const QuantityInfo& info : quantityTable()) {
        if (isUncertainty(info.quantity) != uncertainty)
            continue;
        const std::string_view symbol = uncertainty ? info.symbol.substr(2) : info.symbol;
        const bool same = symbol.size() == 1
                              ? letters.size() == 1 &&
                                    (letters[0] == symbol[0] || letters[0] == otherCase(symbol[0]))
                              : equalsAsciiCaseless(letters, symbol);
        if (same && !symbolMatches(name, info.symbol))
            return info.quantity;
    }
    return std::nullopt;
}

std::optional<Quantity> quantityOfName(std::string_view name) {
    for (const QuantityInfo& info : quantityTable()) {
        if (symbolMatches(name, info.symbol))
            return info.quantity;
        for (std::string_view chinese : info.chinese) {
            if (!name.starts_with(chinese))
                continue;
            // the name alone, or followed by the symbol, as the window's captions are
            const std::string_view rest = trimmed(name.substr(chinese.size()));
            if (rest.empty() || symbolMatches(rest, info.symbol))
                return info.quantity;
        }
    }
    return std::nullopt;
}

// "Pe [kW]", "n (r/min)", "t/°C", "转速（r/min）": the name and the unit.
std::pair<std::string_view, std::optional<std::string_view>> splitUnit(std::string_view s) {
    const std::pair<std::string_view, std::string_view> brackets[] = {
        {"[", "]"}, {"(", ")"}, {"（", "）"}};
    for (auto [open, close] : brackets) {
        if (!s.ends_with(close))
            continue;
        // the bracket that opens the last one: "g/(kW·h)" may stand inside "(...)"
        std::size_t at = std::string_view::npos;
        int depth = 0;
        for (std::size_t i = s.size() - close.size(); i-- > 0;) {
            if (s.substr(i).starts_with(close)) {
                ++depth;
            } else if (s.substr(i).starts_with(open)) {
                if (depth == 0) {
                    at = i;
                    break;
                }
                --depth;
            }
        }
        if (at == std::string_view::npos)
            continue;
        const std::size_t from = at + open.size();
        return {s.substr(0, at), trimmed(s.substr(from, s.size() - close.size() - from))};
    }
    const std::size_t slash = s.find('/');
    if (slash != std::string_view::npos && slash > 0)
        return {s.substr(0, slash), trimmed(s.substr(slash + 1))};
    return {s, std::nullopt};
}

std::string_view withoutColon(std::string_view s) {
    s = trimmed(s);
    if (s.ends_with(':'))
        s.remove_suffix(1);
    else if (s.ends_with("："))
        s.remove_suffix(std::string_view("：").size());
    return trimmed(s);
}

} // namespace

HeaderName readHeaderName(std::string_view text) {
    HeaderName h;
    text = trimmed(text);
    // Pe, Me and be are ours only at the end of a file of ours (columns.cpp)
    if (resultColumnNamed(text) && !quantityNamed(text)) {
        h.kind = HeaderName::Kind::Result;
        return h;
    }
    auto [name, unit] = splitUnit(text);
    name = withoutColon(name);
    if (unit && unit->empty())
        unit.reset();
    const std::optional<Quantity> quantity = quantityOfName(name);
    if (!quantity) {
        // T, p, R, N: the case of a single letter carries meaning (T is kelvin)
        if (const std::optional<Quantity> variant = caseVariantOf(name)) {
            h.kind = HeaderName::Kind::CaseVariant;
            h.quantity = *variant;
            if (unit)
                h.unit = *unit;
            return h;
        }
        const bool other = std::any_of(
            std::begin(kNotRunQuantities), std::end(kNotRunQuantities),
            [&](std::string_view word) { return text.find(word) != std::string_view::npos; });
        for (const Stem& stem : kStems) {
            if (!other && text.find(stem.word) != std::string_view::npos) {
                h.kind = HeaderName::Kind::Stem;
                h.quantity = stem.quantity;
                break;
            }
        }
        return h;
    }
    h.quantity = *quantity;
    h.kind = HeaderName::Kind::Quantity;
    if (unit) {
        h.unit = *unit;
        const auto& units = infoOf(*quantity).units;
        // clang cannot capture a structured binding
        const bool known = std::any_of(units.begin(), units.end(), [&h](std::string_view u) {
            return equalsAsciiCaseless(u, h.unit);
        });
        if (!known)
            h.kind = HeaderName::Kind::WrongUnit;
    }
    return h;
}

bool looksLikeUnit(std::string_view field) {
    std::string_view text = trimmed(field);
    if (text.empty())
        return false;
    // a unit in brackets is one whatever it says
    for (auto [open, close] :
         {std::pair<std::string_view, std::string_view>{"[", "]"}, {"(", ")"}, {"（", "）"}})
        if (text.size() > open.size() + close.size() && text.starts_with(open) &&
            text.ends_with(close))
            return true;
    // the run's own units, and those a bench writes for the same quantities in other scales
    static constexpr std::string_view kOtherUnits[] = {
        "-",   "—",   "K",    "°F",    "Pa",       "hPa",   "MPa",   "bar", "mbar", "mmHg",
        "g/s", "g/h", "kg/s", "L/h",   "l/h",      "mL",    "ml",    "cc",  "cm³",  "cm3",
        "m³",  "W",   "hp",   "PS",    "kN·m",     "lb·ft", "ft·lb", "r/s", "1/s",  "s",
        "min", "h",   "%RH",  "g/kWh", "g/(kW·h)", "mg",    "kg",    "g",   "mm",   "kPa(a)"};
    const auto is = [&](std::string_view unit) { return equalsAsciiCaseless(text, unit); };
    for (const QuantityInfo& info : quantityTable())
        if (std::any_of(info.units.begin(), info.units.end(), is))
            return true;
    return std::any_of(std::begin(kOtherUnits), std::end(kOtherUnits), is);
}

} // namespace curve
