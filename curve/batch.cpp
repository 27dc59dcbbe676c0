/*
 * Maps a CSV header onto the quantities of the engine-power correction, then corrects one row at a
 * time. Columns are recognised by symbol, by Chinese caption, by a unit in the name or on a units
 * line, and by the --column and --ignore options. Columns that are ambiguous, duplicated or in the
 * wrong unit end the run with a UsageError. The constructor does all the header work once:
 * readColumns classifies the columns, then the constructor turns refusals into messages, parses
 * the options, checks the required quantities and fixes the result columns and their names.
 * correct() pads or cuts each row and calls compute(), which fills texts_, rowTexts_ and
 * vapourTexts_; failWithFault, judge and writeUncertainty read these afterwards for the same row.
 * Problems within a row become RowError entries in the result rather than escaping as exceptions.
 */
#include "batch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "shown_text.h"
#include "uncertainty.h"

namespace curve {

namespace {

// A row that fails for a reason of its own, not of the arithmetic.
struct RowFailure {
    // Thrown by compute to abandon the row; correct catches it and leaves this error as the row's
    // only content.
    RowError error;
};

// What no bench measures: a slipped unit or a typing error, both ends plausible.
constexpr calc::Extended kLeastDisplacement = 0.05L, kGreatestDisplacement = 100;
// judge() flags only values strictly below the least or above the greatest, so each end itself
// passes, and a value that does not read is never flagged.
constexpr calc::Extended kLeastPressure = 50, kGreatestPressure = 120;
constexpr calc::Extended kLeastTemperature = -40, kGreatestTemperature = 60;
constexpr calc::Extended kLeastDelivery = 5, kGreatestDelivery = 200;
constexpr calc::Extended kLeastHumidity = 0, kGreatestHumidity = 100;

// The admissible ranges of the window's help texts, both ends included.
constexpr calc::Extended kLowestIntakeTemperature = 10;
constexpr calc::Extended kHighestIntakeTemperature = 40;
constexpr calc::Single kLowestDryPressure = 80;
constexpr calc::Single kHighestDryPressure = 110;
// Compared against c.X widened with calc::ext, so an X of exactly 0.9 or 1.1 draws no advice.
constexpr calc::Extended kLowestFactor = 0.9L;
constexpr calc::Extended kHighestFactor = 1.1L;

// Spaces, tabs and the ideographic space count as blanks around a name or a number.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& length) {
    // Expects i < s.size(); length is written only when a blank is found, and callers drop that
    // many bytes.
    if (s[i] == ' ' || s[i] == '\t') {
        length = 1;
        return true;
    }
    // substr clamps at the end of s, so a tail shorter than three bytes compares unequal instead
    // of throwing.
    if (s.substr(i, 3) == "\xE3\x80\x80") {
        length = 3;
        return true;
    }
    return false;
}

// Leading blanks go through isBlankAt, trailing ones are matched byte by byte; for example " \tPe
// [kW] " becomes "Pe [kW]". An all-blank field becomes empty.
std::string_view trimmed(std::string_view s) {
    std::size_t length = 0;
    while (!s.empty() && isBlankAt(s, 0, length))
        s.remove_prefix(length);
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        else if (s.ends_with("\xE3\x80\x80"))
            s.remove_suffix(3);
        else
            return s;
    }
}

// Folds only A to Z, so bytes of multibyte UTF-8 characters such as the middle dot in N·m must
// match exactly; "Gasoline" equals "gasoline" but not "gasoline " (sizes differ).
bool equalsAsciiCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void addError(std::vector<RowError>& errors, Quantity quantity, std::string message) {
    errors.push_back({.quantity = quantity, .detail = std::move(message)});
}

// In the order of ResultColumn.
struct ResultColumnInfo {
    // Gives the enumerator, the header text written for it and, through text, the RowResult member
    // that holds its figure, so columnName and operator[] both index this table by the enum value.
    ResultColumn column;
    std::string_view name;
    std::string RowResult::*text;
};
constexpr ResultColumnInfo kResultColumns[] = {
    {ResultColumn::X, "X", &RowResult::X},
    {ResultColumn::uX, "u_X", &RowResult::uX},
    {ResultColumn::UX, "U_X", &RowResult::UX},
    {ResultColumn::Peo, "Peo", &RowResult::Peo},
    {ResultColumn::UPeo, "U_Peo", &RowResult::UPeo},
    {ResultColumn::Meo, "Meo", &RowResult::Meo},
    {ResultColumn::UMeo, "U_Meo", &RowResult::UMeo},
    {ResultColumn::fm, "fm", &RowResult::fm},
    {ResultColumn::regime, "regime", &RowResult::regime},
    {ResultColumn::advice, "advice", &RowResult::advice},
    {ResultColumn::error, "error", &RowResult::error},
};
// Checks at compile time that entry i holds enumerator i; reordering ResultColumn or this table
// without the other fails the build instead of writing figures under the wrong heading.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kResultColumns); ++i)
        if (kResultColumns[i].column != static_cast<ResultColumn>(i))
            return false;
    return true;
}());

// How people head a quantity's column: the symbol (a single letter in its own
// case, longer ones in any case), the Chinese names (the window's captions
// without symbol and colon among them), and the units that may follow.
struct QuantityInfo {
    Quantity quantity;
    std::string_view symbol;
    std::string_view what; // for messages
    // Matched as prefixes of the header name in quantityOfName, so the text after one must be
    // empty or the symbol.
    std::initializer_list<std::string_view> chinese;
    // Compared with equalsAsciiCaseless; a quantity with an empty list turns any unit in its
    // header into WrongUnit.
    std::initializer_list<std::string_view> units; // none: no unit is right
};
// infoOf indexes this table by the Quantity value and several loops walk it in order, so entry 0
// (engine) is treated as the non-numeric one and the u_ entries sit last in the same order as t to
// Me.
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
static_assert(std::size(kQuantityInfo) == kQuantities); // in the order of Quantity

// isUncertainty, uncertaintyOf and uncertaintyIndex all rely on the standard uncertainties being
// the contiguous tail of the table from here on.
constexpr Quantity kFirstUncertainty = Quantity::u_t;

// The words a header of a run quantity has in it, whatever else it says.
struct Stem {
    std::string_view word;
    Quantity quantity;
};
// readHeaderName takes the first stem found in this order, so a name holding both a temperature
// and a pressure word is read as t.
constexpr Stem kStems[] = {
    {"温度", Quantity::t}, {"压力", Quantity::P},  {"气压", Quantity::P},  {"湿度", Quantity::phi},
    {"功率", Quantity::Pe}, {"扭矩", Quantity::Me}, {"转矩", Quantity::Me}, {"转速", Quantity::n},
    {"油耗", Quantity::Gf}, {"燃油", Quantity::Gf},
};
// Names with a stem that plainly say another quantity: a specific consumption
// (g/(kW·h)) is not Gf, an exhaust or oil temperature is not t.
constexpr std::string_view kNotRunQuantities[] = {
    "燃油消耗率", "油耗率", "比油耗", "排气", "机油", "冷却", "水温", "油温", "中冷",
    "燃油温度", "燃油压力", "燃油密度", "g/(kW·h)", "g/kWh", "g/(kWh)", "g/(kW.h)",
};

bool isUncertainty(Quantity quantity) {
    return quantity >= kFirstUncertainty;
}

// u_t for t, ... u_Me for Me.
Quantity uncertaintyOf(Quantity quantity) {
    // Meaningful only for t through Me. With the table's order, t is entry 1 and maps to entry 1 -
    // 1 + 13 = 13, u_t; Pe, entry 8, maps to 20, u_Pe.
    return static_cast<Quantity>(static_cast<std::size_t>(quantity) - 1 +
                                 static_cast<std::size_t>(kFirstUncertainty));
}

std::size_t uncertaintyIndex(Quantity quantity) {
    // The position in the kUncertainties-sized arrays, 0 for u_t up to 8 for u_Me; the argument
    // must be an uncertainty.
    return static_cast<std::size_t>(quantity) - static_cast<std::size_t>(kFirstUncertainty);
}

// --t for t, --u-t for u_t.
std::string optionName(std::string_view symbol) {
    // "u_Pw" gives "--u-Pw"; the symbol's case is kept.
    std::string name = "--" + std::string(symbol);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

const QuantityInfo& infoOf(Quantity quantity) {
    return kQuantityInfo[static_cast<std::size_t>(quantity)];
}

// A single letter keeps its case (T is not t), and so does the u of a standard
// uncertainty (U is an expanded one).
bool symbolMatches(std::string_view name, std::string_view symbol) {
    // "u_P" matches by recursing on "P" against "P"; "u_gf" matches u_Gf, since Gf is two letters
    // and compared caselessly; "U_Gf" never matches, because the name must start with a lowercase
    // "u_".
    if (symbol.starts_with("u_"))
        return name.starts_with("u_") && symbolMatches(name.substr(2), symbol.substr(2));
    // "PW" or "pw" match Pw, while "p" does not match P and "T" does not match t.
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
    // Requires more than two characters, so a bare "u_" or "U_" is compared as letters rather than
    // as an uncertainty prefix.
    const bool uncertainty = name.size() > 2 && (name.starts_with("u_") || name.starts_with("U_"));
    const std::string_view letters = uncertainty ? name.substr(2) : name;
    for (const QuantityInfo& info : kQuantityInfo) {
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
    // Walks the table in order and returns on the first hit; each entry's symbol is tried before
    // its captions.
    for (const QuantityInfo& info : kQuantityInfo) {
        if (symbolMatches(name, info.symbol))
            return info.quantity;
        for (std::string_view chinese : info.chinese) {
            if (!name.starts_with(chinese))
                continue;
            // the name alone, or followed by the symbol, as the window's captions are
            const std::string_view rest = trimmed(name.substr(chinese.size()));
            // "进气温度" alone or "进气温度 t" give t; a caption followed by anything else, such as
            // another quantity's symbol, does not match this entry and the search goes on.
            if (rest.empty() || symbolMatches(rest, info.symbol))
                return info.quantity;
        }
    }
    return std::nullopt;
}

// "Pe [kW]", "n (r/min)", "t/°C", "转速（r/min）": the name and the unit.
std::pair<std::string_view, std::optional<std::string_view>> splitUnit(std::string_view s) {
    // Only a name ending in a closing bracket is split on brackets, at the last opening bracket.
    // "Pe [kW]" gives "Pe " and "kW"; the name is trimmed later by withoutColon. "t/°C" splits at
    // the slash, while a leading slash is not a split. Empty brackets give an empty unit, which
    // readHeaderName drops.
    const std::pair<std::string_view, std::string_view> brackets[] = {
        {"[", "]"}, {"(", ")"}, {"（", "）"}};
    for (auto [open, close] : brackets) {
        if (!s.ends_with(close))
            continue;
        const std::size_t at = s.rfind(open);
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

// Removes one trailing ASCII or full-width colon between blanks, so a window caption such as "进气温度
// t：" reduces to "进气温度 t".
std::string_view withoutColon(std::string_view s) {
    s = trimmed(s);
    if (s.ends_with(':'))
        s.remove_suffix(1);
    else if (s.ends_with("："))
        s.remove_suffix(std::string_view("：").size());
    return trimmed(s);
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Nothing when `text` is a standard uncertainty, a number of zero or more (and
// then `value` is it), else why not.
std::optional<RowError> readUncertainty(std::string_view text, const calc::NumberFormat& format,
                                        calc::Extended& value) {
    // Returns a RowError without a quantity; callers fill it in. A negative value keeps the text
    // as written for the message, and after a parse fault value holds nothing useful.
    try {
        value = calc::parseNumber(text, format); // finite, or it fails
    } catch (const calc::FloatingPointError& e) {
        return RowError{.detail = faultText(e)};
    }
    if (value < 0)
        return RowError{.cause = RowError::Cause::NegativeUncertainty, .detail = std::string(text)};
    return std::nullopt;
}

// The option that gives a quantity for the whole run, if there is one; `Options`
// is RunOptions, const or not.
template <class Options>
auto optionIn(Options& options, Quantity quantity) -> decltype(&options.t) {
    // Returns a pointer to the option's optional text, which is const for const RunOptions, or
    // nullptr for engine, n, Gf, Pe, Me, td, tw and phi, which have no such option here.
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

std::string_view symbolOf(Quantity quantity) {
    return infoOf(quantity).symbol;
}

// Exact and case-sensitive, unlike header matching: "--column pe=..." is refused because "pe"
// names no symbol.
std::optional<Quantity> quantityNamed(std::string_view symbol) {
    for (const QuantityInfo& info : kQuantityInfo)
        if (symbol == info.symbol)
            return info.quantity;
    return std::nullopt;
}

HeaderName readHeaderName(std::string_view text) {
    // The checks go in order. An exact result name gives Result. Otherwise the unit is split off
    // and the colon dropped, and a known quantity gives Quantity or WrongUnit. Failing that, a
    // case variant is tried, then a stem unless a word of kNotRunQuantities appears; anything else
    // keeps the default kind.
    HeaderName h;
    text = trimmed(text);
    for (const ResultColumnInfo& result : kResultColumns) {
        // Compares the whole trimmed text case-sensitively, so "X" is a result column, while "x"
        // or "X [1]" go on to be read as names.
        if (text == result.name) {
            h.kind = HeaderName::Kind::Result;
            return h;
        }
    }
    auto [name, unit] = splitUnit(text);
    name = withoutColon(name);
    // "Pe []" is thus read as Pe with no unit instead of as Pe in an empty unit.
    if (unit && unit->empty())
        unit.reset();
    const std::optional<Quantity> quantity = quantityOfName(name);
    if (!quantity) {
        // T, p, R, N: the case of a single letter carries meaning (T is kelvin)
        if (const std::optional<Quantity> variant = caseVariantOf(name)) {
            // The unit is recorded but not checked, since the column is refused as a case variant
            // either way.
            h.kind = HeaderName::Kind::CaseVariant;
            h.quantity = *variant;
            if (unit)
                h.unit = *unit;
            return h;
        }
        // Searched in the whole text, unit included. "燃油消耗率" holds the stem "燃油" but also an
        // excluded word, so it stays Other and is passed through.
        const bool other = std::any_of(std::begin(kNotRunQuantities), std::end(kNotRunQuantities),
                                       [&](std::string_view word) {
                                           return text.find(word) != std::string_view::npos;
                                       });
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
    // Decides whether a single field reads as a unit: any non-empty bracketed text, or one of the
    // known units in any ASCII case. "[]" alone is not one, since it must be longer than its
    // brackets.
    std::string_view text = trimmed(field);
    if (text.empty())
        return false;
    // a unit in brackets is one whatever it says
    for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"[", "]"},
                               {"(", ")"},
                               {"（", "）"}})
        if (text.size() > open.size() + close.size() && text.starts_with(open) &&
            text.ends_with(close))
            return true;
    // the run's own units, and those a bench writes for the same quantities in other scales
    static constexpr std::string_view kOtherUnits[] = {
        "-",    "—",     "K",     "°F",    "Pa",     "hPa",   "MPa",   "bar",   "mbar",
        "mmHg", "g/s",   "g/h",   "kg/s",  "L/h",    "l/h",   "mL",    "ml",    "cc",
        "cm³",  "cm3",   "m³",    "W",     "hp",     "PS",    "kN·m",  "lb·ft", "ft·lb",
        "r/s",  "1/s",   "s",     "min",   "h",      "%RH",   "g/kWh", "g/(kW·h)", "mg",
        "kg",   "g",     "mm",    "kPa(a)"};
    // Each quantity's own units are checked first, then the units of other scales; both
    // comparisons fold ASCII case.
    const auto is = [&](std::string_view unit) { return equalsAsciiCaseless(text, unit); };
    for (const QuantityInfo& info : kQuantityInfo)
        if (std::any_of(info.units.begin(), info.units.end(), is))
            return true;
    return std::any_of(std::begin(kOtherUnits), std::end(kOtherUnits), is);
}

// Lets callers outside this file read an option without being able to change it; nullptr means the
// quantity has no run option.
const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity) {
    return optionIn(options, quantity);
}

std::optional<calc::Engine> engineNamed(std::string_view name) {
    // English names match in any ASCII case and Chinese ones exactly, after trimming, so " Diesel
    // " gives Diesel; anything else gives nothing, which compute turns into UnknownEngine.
    name = trimmed(name);
    if (equalsAsciiCaseless(name, "gasoline") || name == "汽油机")
        return calc::Engine::Gasoline;
    if (equalsAsciiCaseless(name, "diesel") || name == "柴油机")
        return calc::Engine::Diesel;
    return std::nullopt;
}

std::string_view columnName(ResultColumn column) {
    return kResultColumns[static_cast<std::size_t>(column)].name;
}

// Reaches the figure's member through the table's pointer-to-member, so the enum order set by the
// static_assert decides which string is returned.
const std::string& RowResult::operator[](ResultColumn column) const {
    return this->*kResultColumns[static_cast<std::size_t>(column)].text;
}

std::size_t CurveCorrector::quantityNames(std::span<const std::string_view> header,
                                          const RunOptions& options) {
    // Counts the header fields taken as some quantity: those named in a --column mapping plus
    // every kind except Other and Result. WrongUnit, CaseVariant and Stem columns are counted too,
    // although the constructor refuses them.
    std::size_t count = 0;
    for (std::string_view field : header) {
        const std::string_view name = trimmed(field);
        const bool mapped = std::any_of(options.columns.begin(), options.columns.end(),
                                        [&](const auto& c) { return c.second == name; });
        const HeaderName h = readHeaderName(name);
        if (mapped || (h.kind != HeaderName::Kind::Other && h.kind != HeaderName::Kind::Result))
            ++count;
    }
    return count;
}

namespace {

// The result columns a file of ours ends in: from an X on, each a result name
// (or ours renamed beside a foreign one), in the order we write them, the last
// the error. Gives where they start, or the width when the file has none.
std::size_t ownResultsFrom(std::span<const std::string_view> headers) {
    // Drops one kRenamedPrefix, so a result renamed beside a foreign column still counts, and
    // gives its position in kResultColumns.
    const auto resultAt = [](std::string_view name) -> std::optional<std::size_t> {
        if (name.starts_with(kRenamedPrefix))
            name.remove_prefix(kRenamedPrefix.size());
        for (std::size_t i = 0; i < std::size(kResultColumns); ++i)
            if (name == kResultColumns[i].name)
                return i;
        return std::nullopt;
    };
    // Walks leftwards while the headers are result names. At the first X it reaches, it checks
    // that the names from there to the end strictly increase and end in error. For [a, X, Peo,
    // advice, error] this returns 1. [a, X, advice] gives the full width, as does any header whose
    // last column is not a result name.
    for (std::size_t from = headers.size(); from-- > 0;) {
        const std::optional<std::size_t> at = resultAt(headers[from]);
        if (!at)
            break;
        if (*at != static_cast<std::size_t>(ResultColumn::X))
            continue;
        std::size_t previous = *at;
        bool ordered = true;
        for (std::size_t i = from + 1; i < headers.size() && ordered; ++i) {
            // Every header to the right of from was already seen as a result name on the way left,
            // so the optional always holds a value here.
            const std::size_t next = *resultAt(headers[i]);
            ordered = next > previous;
            previous = next;
        }
        if (ordered && previous == static_cast<std::size_t>(ResultColumn::error))
            return from;
        break;
    }
    return headers.size();
}

} // namespace

std::string phrase(const RowWords* words, const char* pattern,
                   const std::vector<std::string>& arguments) {
    // Without words, the untranslated pattern is filled in directly, as in the command line's own
    // messages.
    return words ? words->phrase(pattern, arguments) : filledIn(pattern, arguments);
}

std::string adviceText(const AdviceSet& advice, const RowWords& words) {
    std::string s;
    // The advice texts follow the Advice enum order, not the order they were added, with the
    // separator only between two texts.
    for (std::size_t i = 0; i < kAdviceKinds; ++i) {
        if (!advice.has(static_cast<Advice>(i)))
            continue;
        if (!s.empty())
            s += words.adviceSeparator();
        s += words.advice(static_cast<Advice>(i));
    }
    return s;
}

std::string errorText(const std::vector<RowError>& errors, const RowWords& words) {
    std::string s;
    for (const RowError& error : errors) {
        // Errors are joined with "; " in the order they were pushed, whatever the language's
        // words.
        if (!s.empty())
            s += "; ";
        s += words.error(error);
    }
    return s;
}

std::vector<ColumnReading> CurveCorrector::readColumns(std::span<const std::string_view> header,
                                                       const RunOptions& options,
                                                       std::span<const std::string_view> units) {
    // Resolves --column and --ignore first, throwing on an unknown symbol or column name. It then
    // classifies each column on its own, and a second pass refuses stem columns whose quantity the
    // run already has. A --column mapping overrides the replaced, ignored and refused
    // classifications.
    const std::size_t width = header.size();
    std::vector<std::string_view> names;
    for (std::string_view field : header)
        names.push_back(trimmed(field));
    const auto find = [&](const std::string& name, const char* option) {
        // Compares trimmed names exactly and takes the first column of that name when the header
        // repeats it.
        const auto at = std::find(names.begin(), names.end(), trimmed(name));
        if (at == names.end())
            throw UsageError(QT_TRANSLATE_NOOP("curve", "%1: the header has no column %2"),
                             {option, quoted(name)});
        return static_cast<std::size_t>(at - names.begin());
    };
    std::vector<std::optional<Quantity>> mapped(width);
    std::vector<bool> ignored(width);
    // Two mappings naming the same column leave the later one; two columns mapped to one symbol
    // both become Quantity here, and the second is then refused as Duplicate.
    for (const auto& [symbol, name] : options.columns) {
        const std::optional<Quantity> quantity = quantityNamed(symbol);
        if (!quantity) {
            std::vector<std::string> known;
            for (const QuantityInfo& info : kQuantityInfo)
                known.emplace_back(info.symbol);
            throw UsageError(QT_TRANSLATE_NOOP("curve", "--column: %1 is not one of %2"),
                             {quoted(symbol), listed(known)});
        }
        mapped[find(name, "--column")] = *quantity;
    }
    for (const std::string& name : options.ignored)
        ignored[find(name, "--ignore")] = true;

    // Everything from ownResults on was written by an earlier run and is dropped, so correcting an
    // output file again replaces its figures instead of stacking a second set.
    const std::size_t ownResults = ownResultsFrom(names);
    std::vector<ColumnReading> readings(width);
    std::array<std::size_t, kQuantities> taken;
    taken.fill(kAbsent);
    for (std::size_t i = 0; i < width; ++i) {
        ColumnReading& reading = readings[i];
        if (i >= ownResults && !mapped[i]) {
            reading.kind = ColumnReading::Kind::Replaced; // an earlier run's result of ours
            continue;
        }
        if (ignored[i] && !mapped[i]) {
            reading.kind = ColumnReading::Kind::Ignored;
            continue;
        }
        HeaderName h;
        if (mapped[i]) {
            h.kind = HeaderName::Kind::Quantity;
            h.quantity = *mapped[i];
            reading.mapped = true;
        } else {
            h = readHeaderName(names[i]);
            // a unit on the line below is checked as one in the name would be
            std::string_view unit = i < units.size() ? trimmed(units[i]) : std::string_view();
            if (unit == "-" || unit == "—")
                unit = {};
            // The unit below is checked by rebuilding "symbol [unit]" and reading it again. For
            // header "Pe" with "W" below the column becomes WrongUnit, and with "kW" below it
            // stays Quantity with unit kW. A header that already has a right unit is overruled
            // only when the unit below is wrong.
            if (!unit.empty() && h.kind == HeaderName::Kind::Quantity) {
                const HeaderName below = readHeaderName(std::string(symbolOf(h.quantity)) + " [" +
                                                        std::string(unit) + "]");
                if (below.kind == HeaderName::Kind::WrongUnit || h.unit.empty()) {
                    h.kind = below.kind;
                    h.unit = unit;
                }
            }
        }
        reading.quantity = h.quantity;
        reading.unit = h.unit;
        switch (h.kind) {
        case HeaderName::Kind::Other:
        case HeaderName::Kind::Result: // another program's: kept, ours goes beside it
        case HeaderName::Kind::Stem:   // judged below, once every column is known
            reading.kind = ColumnReading::Kind::Passed;
            break;
        case HeaderName::Kind::WrongUnit:
            reading.kind = ColumnReading::Kind::Refused;
            reading.refusal = ColumnReading::Refusal::WrongUnit;
            break;
        case HeaderName::Kind::CaseVariant:
            reading.kind = ColumnReading::Kind::Refused;
            // Tested on the trimmed header as written, so "U_Gf [kg/h]" is refused as an expanded
            // uncertainty and "u_T" as a case variant.
            reading.refusal = names[i].starts_with("U_")
                                  ? ColumnReading::Refusal::ExpandedUncertainty
                                  : ColumnReading::Refusal::CaseVariant;
            break;
        case HeaderName::Kind::Quantity: {
            // The first column of a quantity wins; each later one is refused with other pointing
            // at that first column, for the message.
            std::size_t& first = taken[static_cast<std::size_t>(h.quantity)];
            if (first != kAbsent) {
                reading.kind = ColumnReading::Kind::Refused;
                reading.refusal = ColumnReading::Refusal::Duplicate;
                reading.other = first;
            } else {
                reading.kind = ColumnReading::Kind::Quantity;
                first = i;
            }
            break;
        }
        }
    }
    // a column that has a quantity's word in its name, while the run has that
    // quantity from another column or an option: which holds the values is not
    // for us to guess
    for (std::size_t i = 0; i < width; ++i) {
        ColumnReading& reading = readings[i];
        // reading.kind no longer says Stem, so the header is classified again. A stem column whose
        // quantity comes neither from a column nor from an option stays Passed.
        if (reading.kind != ColumnReading::Kind::Passed ||
            readHeaderName(names[i]).kind != HeaderName::Kind::Stem)
            continue;
        const std::size_t other = taken[static_cast<std::size_t>(reading.quantity)];
        const std::optional<std::string>* option = runOption(options, reading.quantity);
        if (other == kAbsent && !(option && *option))
            continue;
        reading.kind = ColumnReading::Kind::Refused;
        reading.refusal = ColumnReading::Refusal::Stem;
        // width stands for "given by an option", which the constructor spells as the option and
        // its value.
        reading.other = other == kAbsent ? width : other;
    }
    return readings;
}

CurveCorrector::CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                               const calc::NumberFormat& format,
                               std::span<const std::string_view> units)
    : width_(header.size()), options_(options), format_(format) {
    // kAbsent marks a quantity with no column; has() and column() read this array.
    columns_.fill(kAbsent);
    for (std::string_view field : header)
        headers_.emplace_back(trimmed(field));
    // The readings are turned into the state below, or into the first refusal met from left to
    // right; later columns then go unchecked.
    const std::vector<ColumnReading> readings = readColumns(header, options_, units);
    for (std::size_t i = 0; i < width_; ++i) {
        const ColumnReading& reading = readings[i];
        const std::string& name = headers_[i];
        const std::string symbol(symbolOf(reading.quantity));
        const std::string what(infoOf(reading.quantity).what);
        switch (reading.kind) {
        case ColumnReading::Kind::Passed:
        case ColumnReading::Kind::Ignored:
            // echoed_ lists the input columns written back to the output, which the result-name
            // collision check below searches.
            echoed_.push_back(i);
            break;
        case ColumnReading::Kind::Replaced:
            break; // an earlier run's result: the new one replaces it
        case ColumnReading::Kind::Quantity:
            column(reading.quantity) = i;
            echoed_.push_back(i);
            break;
        case ColumnReading::Kind::Refused:
            switch (reading.refusal) {
            case ColumnReading::Refusal::WrongUnit: {
                const auto& allowed = infoOf(reading.quantity).units;
                // Quantities whose units list is empty (engine, r, u_r) get a message saying the
                // quantity has no unit.
                if (allowed.size() == 0)
                    throw UsageError(
                        QT_TRANSLATE_NOOP("curve",
                                          "the column %1 is in %2, but %3 has no unit; nothing is "
                                          "converted: convert the column, or if its values are "
                                          "right after all; map it with --column %3=%1 or pass "
                                          "it through with --ignore %1"),
                        {quoted(name), reading.unit, symbol});
                // Names the first listed unit as the expected one, for example kW for Pe.
                throw UsageError(
                    QT_TRANSLATE_NOOP("curve",
                                      "the column %1 is in %2, but %3 is in %4; nothing is "
                                      "converted: convert the column, or if its values are right "
                                      "after all; map it with --column %3=%1 or pass it through "
                                      "with --ignore %1"),
                    {quoted(name), reading.unit, symbol, std::string(*allowed.begin())});
            }
            case ColumnReading::Refusal::ExpandedUncertainty:
                throw UsageError(
                    QT_TRANSLATE_NOOP("curve",
                                      "the column %1 looks like an expanded uncertainty, but the "
                                      "run takes standard ones (%2 = U / k, half of U for k = 2); "
                                      "nothing is converted: convert the column, or pass it "
                                      "through with --ignore %1"),
                    {quoted(name), symbol});
            case ColumnReading::Refusal::CaseVariant:
                throw UsageError(QT_TRANSLATE_NOOP("curve",
                                                   "the column %1 looks like %2 (%3) but is not "
                                                   "taken, since a single letter keeps its case; "
                                                   "map it with --column %2=%1 or pass it through "
                                                   "with --ignore %1"),
                                 {quoted(name), symbol, what});
            case ColumnReading::Refusal::Duplicate:
                // Headers are compared trimmed, so "P" and " P " are reported as one column
                // appearing twice.
                if (headers_[reading.other] == name)
                    throw UsageError(QT_TRANSLATE_NOOP("curve", "the column %1 appears twice"),
                                     {quoted(name)});
                throw UsageError(QT_TRANSLATE_NOOP("curve",
                                                   "the columns %1 and %2 both give %3; pass one "
                                                   "of them through with --ignore %1 or --ignore "
                                                   "%2"),
                                 {quoted(headers_[reading.other]), quoted(name), symbol});
            case ColumnReading::Refusal::Stem: {
                // For a quantity given by an option the message shows it as typed, for example
                // "--t 25".
                const std::string from =
                    reading.other < width_
                        ? quoted(headers_[reading.other])
                        : optionName(symbol) + " " + **runOption(options_, reading.quantity);
                throw UsageError(QT_TRANSLATE_NOOP("curve",
                                                   "the column %1 looks like %2 (%3), which the "
                                                   "run takes from %4; take this column with "
                                                   "--column %2=%1, or pass it through with "
                                                   "--ignore %1"),
                                 {quoted(name), symbol, what, from});
            }
            case ColumnReading::Refusal::None:
                break;
            }
            break;
        }
    }

    // Rewrites each option's text in options_ before anything reads it. With a "," separator, "--P
    // 101.3" becomes "101,3". The search resumes after the inserted separator, so a separator that
    // itself contains "." is not replaced again.
    for (const QuantityInfo& info : kQuantityInfo) {
        std::optional<std::string>* value = optionIn(options_, info.quantity);
        if (!value || !*value)
            continue;
        // a command line is written with "."; the figures carry the file's mark
        if (format_.decimalSeparator != ".")
            for (std::size_t at = (*value)->find('.'); at != std::string::npos;
                 at = (*value)->find('.', at + format_.decimalSeparator.size()))
                (*value)->replace(at, 1, format_.decimalSeparator);
        const std::string name = optionName(info.symbol);
        if (isUncertainty(info.quantity)) {
            // Uncertainty options are parsed once into optionUncertainties_, which seeds every
            // row's uncertainties; any such option turns the uncertainty columns on.
            const std::optional<RowError> problem = readUncertainty(
                **value, format_, optionUncertainties_[uncertaintyIndex(info.quantity)]);
            // A negative value gets its own message; any other parse fault is reported with the
            // fault's text.
            if (problem && problem->cause == RowError::Cause::NegativeUncertainty)
                throw UsageError(QT_TRANSLATE_NOOP("curve",
                                                   "%1: %2 is negative: an uncertainty is zero "
                                                   "or more."),
                                 {name, quoted(**value)});
            if (problem)
                throw UsageError(QT_TRANSLATE_NOOP("curve", "%1: %2"), {name, problem->detail});
            uncertain_ = true;
            continue;
        }
        try {
            // Only checks that the text reads as a single; the value is not kept here, and each
            // row reads the text again as its box would.
            calc::parseSingle(**value, format_);
        } catch (const calc::FloatingPointError& e) {
            throw UsageError(QT_TRANSLATE_NOOP("curve", "%1: %2"),
                             {name, faultText(e)});
        }
    }
    // A column for any standard uncertainty also turns the uncertainty figures on, even if all its
    // cells are empty.
    for (std::size_t i = 0; i < kUncertainties; ++i)
        uncertain_ =
            uncertain_ || columns_[static_cast<std::size_t>(kFirstUncertainty) + i] != kAbsent;

    // The psychrometer needs all three as columns, since td, tw and phi have no run options.
    psychrometer_ = has(Quantity::td) && has(Quantity::tw) && has(Quantity::phi);
    // the gasoline factor needs only t, P and Pw; the rest is read when it is there
    const bool allGasoline = !has(Quantity::engine) && options_.engine == calc::Engine::Gasoline;
    std::vector<std::string> missing;
    const auto require = [&](bool present, const char* what) {
        if (!present)
            missing.emplace_back(what);
    };
    // Every missing quantity is collected before one error is thrown; a diesel run with no r and
    // no Gf reports "missing columns: r (or --r), Gf". n and Gf can only come from columns.
    require(has(Quantity::engine) || options_.engine.has_value(),
            QT_TRANSLATE_NOOP("curve", "engine (or --engine)"));
    require(has(Quantity::t) || options_.t.has_value(), QT_TRANSLATE_NOOP("curve", "t (or --t)"));
    require(has(Quantity::P) || options_.P.has_value(), QT_TRANSLATE_NOOP("curve", "P (or --P)"));
    require(has(Quantity::Pw) || options_.Pw.has_value() || psychrometer_,
            QT_TRANSLATE_NOOP("curve", "Pw (or --Pw, or td, tw and phi)"));
    if (!allGasoline) {
        require(has(Quantity::r) || options_.r.has_value(), QT_TRANSLATE_NOOP("curve", "r (or --r)"));
        require(has(Quantity::Vh) || options_.Vh.has_value(),
                QT_TRANSLATE_NOOP("curve", "Vh (or --Vh)"));
        require(has(Quantity::n), "n");
        require(has(Quantity::Gf), "Gf");
    }
    if (!missing.empty())
        throw UsageError(QT_TRANSLATE_NOOP("curve", "missing columns: %1"), {listed(missing)});

    // The columns are pushed in ascending ResultColumn order and always end with advice and error,
    // which is what ownResultsFrom looks for when this output is read again.
    resultColumns_.push_back(ResultColumn::X);
    if (uncertain_) {
        resultColumns_.push_back(ResultColumn::uX);
        resultColumns_.push_back(ResultColumn::UX);
    }
    if (has(Quantity::Pe)) {
        resultColumns_.push_back(ResultColumn::Peo);
        if (uncertain_)
            resultColumns_.push_back(ResultColumn::UPeo);
    }
    if (has(Quantity::Me)) {
        resultColumns_.push_back(ResultColumn::Meo);
        if (uncertain_)
            resultColumns_.push_back(ResultColumn::UMeo);
    }
    if (!allGasoline) {
        resultColumns_.push_back(ResultColumn::fm);
        resultColumns_.push_back(ResultColumn::regime);
    }
    resultColumns_.push_back(ResultColumn::advice);
    resultColumns_.push_back(ResultColumn::error);
    // ours are renamed where a column we keep has the name
    for (ResultColumn result : resultColumns_) {
        std::string name(columnName(result));
        const auto taken = [&](const std::string& candidate) {
            return std::any_of(echoed_.begin(), echoed_.end(),
                               [&](std::size_t i) { return headers_[i] == candidate; });
        };
        // A result name that a kept column already uses becomes kRenamedPrefix plus the name; if
        // that is taken as well, "_2", "_3" and so on are appended until free. Each rename is
        // recorded for sources().
        if (taken(name)) {
            const std::string base = std::string(kRenamedPrefix) + name;
            name = base;
            for (int n = 2; taken(name); ++n)
                name = base + "_" + std::to_string(n);
            renamed_.emplace_back(std::string(columnName(result)), name);
        }
        resultNames_.push_back(std::move(name));
    }
    // Regime and advice texts are fetched once here, so writeTexts does no lookup per row; when
    // options_.words is null these caches are left as they are.
    if (options_.words) {
        for (std::size_t i = 0; i < regimeWords_.size(); ++i)
            regimeWords_[i] = options_.words->regime(static_cast<calc::EngineFactorRegime>(i));
        for (std::size_t i = 0; i < kAdviceKinds; ++i)
            adviceWords_[i] = options_.words->advice(static_cast<Advice>(i));
        adviceSeparator_ = options_.words->adviceSeparator();
    }
    // padded_ keeps width_ slots so a short row can be widened without allocating per row.
    padded_.resize(width_);
    // the options that stand for a column throughout the run (Pw only where
    // td, tw and phi do not stand in for it)
    for (const Quantity q : {Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh}) {
        const std::optional<std::string>* option = optionIn(options_, q);
        if (!has(q) && option && *option && !(q == Quantity::Pw && psychrometer_))
            optionValues_[static_cast<std::size_t>(q)] = valueOf(**option);
    }
}


std::string CurveCorrector::sources() const {
    // Builds one line naming where each quantity comes from, in table order and joined with the
    // "%1, %2" pattern, for example "engine --engine diesel, t --t 25, P from column 'P'". Option
    // values appear with the file's decimal mark, since the constructor rewrote them.
    const RowWords* words = options_.words;
    std::string s;
    const auto add = [&](const std::string& item) {
        s = s.empty() ? item : phrase(words, QT_TRANSLATE_NOOP("curve", "%1, %2"), {s, item});
    };
    for (const QuantityInfo& info : kQuantityInfo) {
        const Quantity q = info.quantity;
        const std::string symbol(info.symbol);
        const std::size_t index = column(q);
        if (index != kAbsent) {
            // Matches compute: the column's value is used, and td, tw and phi supply Pw only in
            // cells that are blank.
            if (q == Quantity::Pw && psychrometer_)
                add(phrase(words,
                           QT_TRANSLATE_NOOP("curve",
                                             "%1 from column %2 (td, tw, phi where it is empty)"),
                           {symbol, quoted(headers_[index])}));
            else
                add(phrase(words, QT_TRANSLATE_NOOP("curve", "%1 from column %2"),
                           {symbol, quoted(headers_[index])}));
        } else if (q == Quantity::engine && options_.engine) {
            add(std::string("engine --engine ") +
                (*options_.engine == calc::Engine::Diesel ? "diesel" : "gasoline"));
        } else if (q == Quantity::Pw && psychrometer_) {
            add(phrase(words, QT_TRANSLATE_NOOP("curve", "%1 from td, tw, phi"), {symbol}));
        } else if (const std::optional<std::string>* option = optionIn(options_, q);
                   option && *option) {
            add(symbol + " " + optionName(info.symbol) + " " + **option);
        }
    }
    for (const auto& [ours, written] : renamed_)
        s += phrase(words,
                    QT_TRANSLATE_NOOP("curve",
                                      "; the input's own column %1 is kept, the run's is %2"),
                    {quoted(ours), quoted(written)});
    return s;
}

std::vector<std::size_t> CurveCorrector::numericColumns() const {
    // Starts at 1 to skip entry 0, engine, whose column holds a name rather than a number; the
    // indices follow quantity order, not column order.
    std::vector<std::size_t> numeric;
    for (std::size_t q = 1; q < kQuantities; ++q)
        if (columns_[q] != kAbsent)
            numeric.push_back(columns_[q]);
    return numeric;
}

bool CurveCorrector::blank(std::span<const std::string_view> fields) {
    // True for an empty span too, which lets correct accept a row whose extra fields are all
    // blank.
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return trimmed(f).empty(); });
}

void CurveCorrector::failRecord(std::string_view reason, RowResult& result) const {
    // Clears every figure from an earlier row before recording the CSV fault, so a malformed
    // record never shows stale results; writeTexts then sets regime, advice and error text to
    // match.
    result = RowResult{};
    result.errors.push_back({.cause = RowError::Cause::MalformedRecord, .detail = std::string(reason)});
    writeTexts(result);
}

std::string_view CurveCorrector::textOf(std::span<const std::string_view> fields, Quantity quantity,
                                        const std::optional<std::string>& option) const {
    // Requires either a column or a set option; the constructor's required-quantity check
    // guarantees this for t and P. For Pw, compute calls it only when neither a filled column nor
    // the psychrometer applies, so it returns the column's blank field or the option.
    const std::size_t index = column(quantity);
    return index != kAbsent ? fields[index] : std::string_view(*option);
}

void CurveCorrector::writeTexts(RowResult& result) const {
    // All three texts are rebuilt from rule, notes and errors on every call; with no words the
    // error text stays empty even when errors exist.
    result.regime.clear();
    if (result.rule)
        result.regime = regimeWords_[static_cast<std::size_t>(*result.rule)];
    result.advice.clear();
    for (std::size_t i = 0; i < kAdviceKinds && !result.notes.empty(); ++i) {
        if (!result.notes.has(static_cast<Advice>(i)))
            continue;
        if (!result.advice.empty())
            result.advice += adviceSeparator_;
        result.advice += adviceWords_[i];
    }
    result.error.clear();
    if (options_.words && !result.errors.empty())
        result.error = errorText(result.errors, *options_.words);
}

void CurveCorrector::correct(std::span<const std::string_view> fields, RowResult& result) {
    // Per-row state is reset first, because failWithFault decides from vapourRead_ whether the
    // helper's texts belong to this row.
    rowTexts_ = RowTexts{};
    vapourRead_ = false;
    // Trailing extra fields are tolerated only when blank. With width 10, a 12-field row whose
    // last two are empty is cut to 10 and corrected, while one non-empty extra gives LongRow with
    // "12" against "10".
    if (fields.size() > width_ && !blank(fields.subspan(width_))) {
        result = RowResult{};
        result.errors.push_back({.cause = RowError::Cause::LongRow,
                                 .detail = std::to_string(fields.size()),
                                 .expected = std::to_string(width_)});
        writeTexts(result);
        return;
    }
    // those a short row leaves out are empty
    if (fields.size() < width_) {
        for (std::size_t i = 0; i < width_; ++i)
            padded_[i] = i < fields.size() ? fields[i] : std::string_view();
        // From here fields views padded_, whose slots point into the caller's record, so the
        // caller's fields must outlive this call.
        fields = padded_;
    } else {
        fields = fields.first(width_);
    }
    try {
        // An arithmetic fault is diagnosed against the row's texts; a RowFailure carries its own
        // error. Either way the result is reset, so no figure from the attempt is written.
        compute(fields, result);
    } catch (const calc::FloatingPointError& e) {
        failWithFault(e, result);
    } catch (const RowFailure& e) {
        result = RowResult{};
        result.errors.push_back(e.error);
    }
    writeTexts(result);
}

// The window's message names no box; a row's error names every text that does
// not read, in the order the calculation reads them, and where the arithmetic
// failed on texts that read, what in the row made it fail.
void CurveCorrector::failWithFault(const calc::FloatingPointError& e, RowResult& result) {
    // Every text the calculation read is parsed again in the order listed, and each one that does
    // not read gets its own error. Only when all read is the fault attributed to a value instead.
    result = RowResult{};
    const std::string message = faultText(e);
    std::vector<std::pair<Quantity, std::string_view>> order;
    if (vapourRead_)
        order = {{Quantity::td, vapourTexts_.td},
                 {Quantity::tw, vapourTexts_.tw},
                 {Quantity::phi, vapourTexts_.phi}};
    const std::pair<Quantity, std::string_view> boxes[] = {
        {Quantity::P, texts_.P}, {Quantity::Pw, texts_.Pw}, {Quantity::r, texts_.r},
        {Quantity::Vh, texts_.Vh}, {Quantity::n, texts_.n}, {Quantity::Gf, texts_.Gf},
        {Quantity::t, texts_.t}};
    for (const auto& box : boxes)
        if (!(vapourRead_ && box.first == Quantity::Pw)) // not reached: the helper failed first
            order.push_back(box);
    for (auto [quantity, text] : order) {
        try {
            calc::parseSingle(text, format_);
        } catch (const calc::FloatingPointError& again) {
            result.errors.push_back(
                {.quantity = quantity, .detail = faultText(again)});
        }
    }
    if (!result.errors.empty())
        return;
    // every text reads: the arithmetic failed on their values
    RowError error{.detail = message};
    // Skipped when the helper produced an empty Pw text, leaving only the fault message. Otherwise
    // the first test that holds wins: non-positive dry pressure blames P, then non-positive
    // absolute temperature blames t, then zero n, then zero Vh.
    if (!vapourRead_ || !texts_.Pw.empty()) {
        const calc::Extended P = calc::parseNumber(texts_.P, format_);
        const calc::Extended Pw = calc::parseNumber(texts_.Pw, format_);
        const calc::Extended t = calc::parseNumber(texts_.t, format_);
        // Values are stored as single, as the calculation stores them, so a speed that rounds to
        // zero as a single is caught as zero here.
        const calc::Single T = calc::storeSingle(
            t + calc::ext(calc::correction_constants::kZeroCelsius));
        const calc::Extended n = calc::parseNumber(texts_.n, format_);
        const calc::Extended Vh = calc::parseNumber(texts_.Vh, format_);
        if (calc::dryAirPressure(calc::storeSingle(P), calc::storeSingle(Pw)) <= 0)
            error = {Quantity::P, RowError::Cause::DryPressureNotPositive, message, {}};
        else if (T <= 0)
            error = {Quantity::t, RowError::Cause::AbsoluteTemperatureNotPositive, message, {}};
        else if (calc::storeSingle(n) == 0)
            error = {Quantity::n, RowError::Cause::ZeroSpeed, message, {}};
        else if (calc::storeSingle(Vh) == 0)
            error = {Quantity::Vh, RowError::Cause::ZeroDisplacement, message, {}};
    }
    result.errors.push_back(std::move(error));
}

// Returns the measured value when the figure could be written.
std::optional<calc::Extended> CurveCorrector::corrected(const calc::Correction& c,
                                                        Quantity measured, std::string_view text,
                                                        std::string& figure,
                                                        std::vector<RowError>& errors) const {
    // Peo = X * Pe and Meo = X * Me, from the single X, in extended
    figure.clear();
    // An empty cell gives neither a figure nor an error, so a row may carry Pe without Me.
    if (trimmed(text).empty())
        return std::nullopt;
    try {
        const calc::Extended value = calc::parseNumber(text, format_);
        // The product is formed in extended; an infinite one is reported as an Overflow instead of
        // being written, and the error names the measured quantity.
        const calc::Extended product = calc::ext(c.X) * value;
        if (std::isinf(product))
            throw calc::Overflow();
        calc::generalText(product, format_, figure);
        // The measured value is returned only when the figure was written, and writeUncertainty
        // uses it for U_Peo or U_Meo.
        return value;
    } catch (const calc::FloatingPointError& e) {
        addError(errors, measured, faultText(e));
    }
    return std::nullopt;
}

void CurveCorrector::writeUncertainty(std::span<const std::string_view> fields,
                                      const calc::Correction& c, calc::Extended t,
                                      const std::optional<calc::Extended>& Pe,
                                      const std::optional<calc::Extended>& Me, RowResult& result,
                                      AdviceSet& advice, std::vector<RowError>& errors) const {
    // each u as the row gives it (an empty cell is exact) or the run's option
    std::array<calc::Extended, kUncertainties> u = optionUncertainties_;
    std::array<bool, kUncertainties> bad{};
    for (std::size_t i = 0; i < kUncertainties; ++i) {
        const Quantity q = static_cast<Quantity>(static_cast<std::size_t>(kFirstUncertainty) + i);
        const std::size_t index = column(q);
        if (index == kAbsent)
            continue;
        u[i] = 0;
        if (trimmed(fields[index]).empty())
            continue;
        // A bad cell adds its error but leaves the row's other figures in place.
        std::optional<RowError> problem = readUncertainty(fields[index], format_, u[i]);
        bad[i] = problem.has_value();
        if (bad[i]) {
            problem->quantity = q;
            errors.push_back(std::move(*problem));
        }
    }
    // Maps a measured quantity to its uncertainty's index, for example Pe to 7.
    const auto at = [](Quantity q) { return uncertaintyIndex(uncertaintyOf(q)); };
    // a bad u(Pe) or u(Me) costs only U_Peo or U_Meo; any other, every figure
    for (Quantity q : {Quantity::t, Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh,
                       Quantity::n, Quantity::Gf})
        if (bad[at(q)])
            return;

    // the texts parsed as calc parsed them, in extended
    curve::RowQuantities values;
    values.t = t;
    // Parsed again from the same texts the correction read; should one not read, the fault reaches
    // correct's handler, and the row then loses all its figures.
    values.P = calc::parseNumber(texts_.P, format_);
    values.Pw = calc::parseNumber(texts_.Pw, format_);
    values.r = calc::parseNumber(texts_.r, format_);
    values.Vh = calc::parseNumber(texts_.Vh, format_);
    values.n = calc::parseNumber(texts_.n, format_);
    values.Gf = calc::parseNumber(texts_.Gf, format_);
    if (!bad[at(Quantity::Pe)])
        values.Pe = Pe;
    if (!bad[at(Quantity::Me)])
        values.Me = Me;
    const curve::StandardUncertainties standard{.t = u[at(Quantity::t)],
                                                .P = u[at(Quantity::P)],
                                                .Pw = u[at(Quantity::Pw)],
                                                .r = u[at(Quantity::r)],
                                                .Vh = u[at(Quantity::Vh)],
                                                .n = u[at(Quantity::n)],
                                                .Gf = u[at(Quantity::Gf)],
                                                .Pe = u[at(Quantity::Pe)],
                                                .Me = u[at(Quantity::Me)]};
    const std::optional<UncertaintyFigures> figures = propagateUncertainty(c, values, standard);
    // With no figures, the four uncertainty fields stay as compute cleared them, empty, rather
    // than holding the previous row's.
    if (!figures)
        return;
    result.uX = uncertaintyText(figures->uX, format_);
    result.UX = uncertaintyText(figures->UX, format_);
    if (figures->UPeo)
        result.UPeo = uncertaintyText(*figures->UPeo, format_);
    if (figures->UMeo)
        result.UMeo = uncertaintyText(*figures->UMeo, format_);
    if (figures->nearRegimeBoundary)
        advice.add(Advice::FirstOrderOnly);
}


// The plausibility of the values the row's figures came from: each text that
// reads as a number is judged as typed.
std::optional<calc::Extended> CurveCorrector::valueOf(std::string_view text) const {
    // A blank or unreadable text gives nothing, so judge skips that check instead of failing the
    // row.
    if (trimmed(text).empty())
        return std::nullopt;
    try {
        return calc::parseNumber(text, format_);
    } catch (const calc::FloatingPointError&) {
        return std::nullopt;
    }
}

void CurveCorrector::judge(std::span<const std::string_view> fields, const calc::Correction& c,
                           calc::Engine engine, calc::Extended t, AdviceSet& advice) const {
    // a site condition given as an option is read once for the run
    const auto value = [&](std::string_view text) { return valueOf(text); };
    const auto site = [&](Quantity q, std::string_view text) {
        const auto& known = optionValues_[static_cast<std::size_t>(q)];
        return known ? *known : valueOf(text);
    };
    const auto outside = [](std::optional<calc::Extended> v, calc::Extended least,
                            calc::Extended greatest) { return v && (*v < least || *v > greatest); };
    if (const auto Gf = has(Quantity::Gf) ? value(texts_.Gf) : std::nullopt; Gf && *Gf <= 0)
        advice.add(Advice::FuelNotPositive);
    if (const auto n = has(Quantity::n) ? value(texts_.n) : std::nullopt; n && *n <= 0)
        advice.add(Advice::SpeedNotPositive);
    if (outside(has(Quantity::Vh) || options_.Vh ? site(Quantity::Vh, texts_.Vh) : std::nullopt,
                kLeastDisplacement, kGreatestDisplacement))
        advice.add(Advice::DisplacementImplausible);
    // Under the psychrometer optionValues_ holds no Pw, so Pw here is read from texts_.Pw, that is
    // the helper's two-decimal result.
    const auto P = site(Quantity::P, texts_.P), Pw = site(Quantity::Pw, texts_.Pw);
    if (Pw && *Pw < 0)
        advice.add(Advice::VapourNegative);
    if (P && Pw && *Pw >= *P)
        advice.add(Advice::VapourNotBelowPressure);
    if (outside(P, kLeastPressure, kGreatestPressure))
        advice.add(Advice::PressureImplausible);
    // t is the intake temperature already parsed by compute; a plain range test, as it always has
    // a value.
    if (t < kLeastTemperature || t > kGreatestTemperature)
        advice.add(Advice::TemperatureImplausible);
    if (engine == calc::Engine::Diesel && c.diesel && !c.diesel->naturallyAspirated) {
        const auto r = site(Quantity::r, texts_.r);
        // Requires r > 0 before dividing; q = 60 with r = 2 gives 30, inside the range, and draws
        // no advice.
        if (r && *r > 0 &&
            outside(calc::ext(c.diesel->q) / *r, kLeastDelivery, kGreatestDelivery))
            advice.add(Advice::DeliveryImplausible);
    }
    if (psychrometer_) {
        const auto td = value(fields[column(Quantity::td)]);
        const auto tw = value(fields[column(Quantity::tw)]);
        if (td && tw && *tw > *td)
            advice.add(Advice::WetAboveDry);
        if (outside(value(fields[column(Quantity::phi)]), kLeastHumidity, kGreatestHumidity))
            advice.add(Advice::HumidityImplausible);
    } else if (has(Quantity::phi)) {
        if (outside(value(fields[column(Quantity::phi)]), kLeastHumidity, kGreatestHumidity))
            advice.add(Advice::HumidityImplausible);
    }
}

void CurveCorrector::compute(std::span<const std::string_view> fields, RowResult& result) {
    // A row's own engine column wins; an unknown name fails only this row. Otherwise the option is
    // used, which the constructor's required-quantity check guarantees.
    calc::Engine engine = calc::Engine::Diesel;
    if (column(Quantity::engine) != kAbsent) {
        const std::string_view text = fields[column(Quantity::engine)];
        const auto known = engineNamed(text);
        if (!known)
            throw RowFailure{{Quantity::engine, RowError::Cause::UnknownEngine,
                              std::string(text), {}}};
        engine = *known;
    } else {
        engine = *options_.engine;
    }
    rowTexts_.engine = engine == calc::Engine::Diesel ? "diesel" : "gasoline";

    // what the gasoline factor does not use may be left out: the window's box
    // would hold a number there, and 1 is one that changes nothing
    constexpr std::string_view kUnused = "1";
    // A column's field, then the option, then "1". n and Gf pass nullptr, so without a column they
    // are always "1"; the required-quantity check allows that only when every row is gasoline.
    const auto boxText = [&](Quantity q, const std::optional<std::string>* option) {
        if (has(q))
            return fields[column(q)];
        if (option && *option)
            return std::string_view(**option);
        return kUnused;
    };
    texts_.t.assign(textOf(fields, Quantity::t, options_.t));
    texts_.P.assign(textOf(fields, Quantity::P, options_.P));
    texts_.r.assign(boxText(Quantity::r, &options_.r));
    texts_.Vh.assign(boxText(Quantity::Vh, &options_.Vh));
    texts_.n.assign(boxText(Quantity::n, nullptr));
    texts_.Gf.assign(boxText(Quantity::Gf, nullptr));
    texts_.Pw.clear();
    rowTexts_.t = texts_.t;
    rowTexts_.P = texts_.P;
    // rowTexts_ records only texts the row or an option really gave, so the observer sees an empty
    // text instead of a "1" placeholder.
    if (has(Quantity::r) || options_.r)
        rowTexts_.r = texts_.r;
    if (has(Quantity::Vh) || options_.Vh)
        rowTexts_.Vh = texts_.Vh;
    if (has(Quantity::n))
        rowTexts_.n = texts_.n;
    if (has(Quantity::Gf))
        rowTexts_.Gf = texts_.Gf;
    const std::size_t Pw = column(Quantity::Pw);
    // a field of blanks is empty here, and only here: an error quotes it as written
    if (Pw != kAbsent && !trimmed(fields[Pw]).empty()) {
        // The Pw column's own text, blanks included, is what both the calculation and
        // failWithFault read.
        texts_.Pw.assign(fields[Pw]);
    } else if (psychrometer_) {
        // what the helper panel hands to the Pw box: its result, rounded to two decimals
        vapourRead_ = true;
        vapourTexts_.td.assign(fields[column(Quantity::td)]);
        vapourTexts_.tw.assign(fields[column(Quantity::tw)]);
        vapourTexts_.phi.assign(fields[column(Quantity::phi)]);
        // The helper's result passes through transferText as the window hands it to the Pw box; a
        // fault here escapes to correct, where vapourRead_ makes failWithFault check td, tw and
        // phi first.
        texts_.Pw = calc::transferText(calc::vapourPressure(vapourTexts_, format_).text, format_);
    } else {
        texts_.Pw.assign(textOf(fields, Quantity::Pw, options_.Pw));
    }
    rowTexts_.Pw = texts_.Pw;
    if (column(Quantity::Pe) != kAbsent)
        rowTexts_.Pe = fields[column(Quantity::Pe)];
    if (column(Quantity::Me) != kAbsent)
        rowTexts_.Me = fields[column(Quantity::Me)];

    bool boostBelowOne = false;
    // The callback only records that the boost ratio was below one, which becomes advice below.
    calc::Correction c =
        calc::correctionFactor(engine, texts_, format_, [&boostBelowOne] { boostBelowOne = true; });
    // A factor the calculation declines is a row failure with a fixed message, not an arithmetic
    // fault.
    if (c.outcome == calc::Correction::Outcome::NoFactorBelowUnityBoost)
        throw RowFailure{{std::nullopt, RowError::Cause::Message,
                          std::string(kDieselBoostBelowOne), {}}};

    // a bad Pe or Me costs only its own result
    std::vector<RowError> errors;
    // Written into the member buffers, which are swapped into the result only once nothing more
    // can throw.
    const std::optional<calc::Extended> Pe = corrected(c, Quantity::Pe, rowTexts_.Pe, Peo_, errors);
    const std::optional<calc::Extended> Me = corrected(c, Quantity::Me, rowTexts_.Me, Meo_, errors);

    AdviceSet advice;
    if (boostBelowOne)
        advice.add(Advice::BoostBelowOne);
    const calc::Extended t = calc::parseNumber(texts_.t, format_);
    // Both ends are admissible: 40 draws no advice, while 40.01 does.
    if (t < kLowestIntakeTemperature || t > kHighestIntakeTemperature)
        advice.add(Advice::IntakeOutsideRange);
    if (c.ps < kLowestDryPressure || c.ps > kHighestDryPressure)
        advice.add(Advice::DryPressureOutsideRange);
    if (calc::ext(c.X) < kLowestFactor || calc::ext(c.X) > kHighestFactor)
        advice.add(Advice::FactorOutsideRange);
    judge(fields, c, engine, t, advice);
    // Cleared before writeUncertainty, so a row without uncertainty figures never keeps the
    // previous row's.
    result.uX.clear();
    result.UX.clear();
    result.UPeo.clear();
    result.UMeo.clear();
    if (uncertain_)
        writeUncertainty(fields, c, t, Pe, Me, result, advice, errors);

    // the figures are written only here, after every step that can fail
    result.X = std::move(c.text);
    // result.Peo's old buffer moves into Peo_, and corrected clears it before the next row writes
    // there.
    result.Peo.swap(Peo_); // the storage goes round between the two
    result.Meo.swap(Meo_);
    result.notes = advice;
    result.errors = std::move(errors);
    // fm and regime are filled only for diesel rows; a gasoline row in a mixed run leaves them
    // empty.
    result.fm.clear();
    result.rule.reset();
    if (c.diesel) {
        writeEngineFactor(*c.diesel, result.fm);
        result.rule = c.diesel->regime;
    }
}


// Only the fixed-low and fixed-high texts are cached, per corrector and on first use; every other
// regime's fm is formatted each time straight into text.
void CurveCorrector::writeEngineFactor(const calc::DieselDetails& diesel, std::string& text) {
    // the fixed regimes always give the same single, so their texts are made once
    std::string* fixed = diesel.regime == calc::EngineFactorRegime::FixedLow    ? &fixedLowFm_
                         : diesel.regime == calc::EngineFactorRegime::FixedHigh ? &fixedHighFm_
                                                                                : nullptr;
    if (!fixed) {
        calc::generalText(diesel.fm, format_, text);
        return;
    }
    if (fixed->empty())
        *fixed = calc::generalText(diesel.fm, format_);
    text = *fixed;
}

} // namespace curve
