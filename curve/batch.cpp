#include "batch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "uncertainty.h"

namespace batch {

namespace {

// A row that fails for a reason of its own, not of the arithmetic.
class RowFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The admissible ranges of the window's help texts, both ends included.
constexpr calc::Extended kLowestIntakeTemperature = 10;
constexpr calc::Extended kHighestIntakeTemperature = 40;
constexpr calc::Single kLowestDryPressure = 80;
constexpr calc::Single kHighestDryPressure = 110;
constexpr calc::Extended kLowestFactor = 0.9L;
constexpr calc::Extended kHighestFactor = 1.1L;

// Spaces, tabs and the ideographic space count as blanks around a name or a number.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& length) {
    if (s[i] == ' ' || s[i] == '\t') {
        length = 1;
        return true;
    }
    if (s.substr(i, 3) == "\xE3\x80\x80") {
        length = 3;
        return true;
    }
    return false;
}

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

std::string_view regimeName(calc::EngineFactorRegime regime) {
    switch (regime) {
    case calc::EngineFactorRegime::FixedLow:
        return "fixed-low";
    case calc::EngineFactorRegime::Linear:
        return "linear";
    case calc::EngineFactorRegime::FixedHigh:
        return "fixed-high";
    }
    return {};
}

void addAdvice(std::string& advice, std::string_view item) {
    if (!advice.empty())
        advice += "; ";
    advice += item;
}

void addError(std::string& errors, std::string_view symbol, std::string_view message) {
    if (!errors.empty())
        errors += "; ";
    errors += symbol;
    errors += ": ";
    errors += message;
}

// In the order of ResultColumn.
struct ResultColumnInfo {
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
    std::initializer_list<std::string_view> chinese;
    std::initializer_list<std::string_view> units; // none: no unit is right
};
const QuantityInfo kQuantityInfo[] = {
    {Quantity::engine, "engine", "engine type", {"发动机类型", "机型"}, {}},
    {Quantity::t, "t", "intake temperature", {"进气温度", "现场进气温度"}, {"°C", "℃"}},
    {Quantity::P, "P", "site pressure", {"大气压力", "进气压力"}, {"kPa"}},
    {Quantity::Pw, "Pw", "water-vapour partial pressure", {"水蒸气分压", "水蒸汽分压"}, {"kPa"}},
    {Quantity::r, "r", "boost ratio", {"增压比"}, {}},
    {Quantity::Vh, "Vh", "displacement", {"排量", "发动机排量"}, {"L"}},
    {Quantity::n, "n", "speed", {"转速", "发动机转速"}, {"r/min", "rpm", "1/min"}},
    {Quantity::Gf, "Gf", "fuel consumption", {"耗油量", "油耗"}, {"kg/h"}},
    {Quantity::Pe, "Pe", "effective power", {"功率"}, {"kW"}},
    {Quantity::Me, "Me", "torque", {"扭矩", "转矩"}, {"N·m", "N.m", "Nm"}},
    {Quantity::td, "td", "dry-bulb temperature", {"干球温度"}, {"°C", "℃"}},
    {Quantity::tw, "tw", "wet-bulb temperature", {"湿球温度"}, {"°C", "℃"}},
    {Quantity::phi, "phi", "relative humidity", {"相对湿度"}, {"%"}},
    // a temperature difference is the same number in kelvin
    {Quantity::u_t, "u_t", "standard uncertainty of t", {}, {"°C", "℃", "K"}},
    {Quantity::u_P, "u_P", "standard uncertainty of P", {}, {"kPa"}},
    {Quantity::u_Pw, "u_Pw", "standard uncertainty of Pw", {}, {"kPa"}},
    {Quantity::u_r, "u_r", "standard uncertainty of r", {}, {}},
    {Quantity::u_Vh, "u_Vh", "standard uncertainty of Vh", {}, {"L"}},
    {Quantity::u_n, "u_n", "standard uncertainty of n", {}, {"r/min", "rpm", "1/min"}},
    {Quantity::u_Gf, "u_Gf", "standard uncertainty of Gf", {}, {"kg/h"}},
    {Quantity::u_Pe, "u_Pe", "standard uncertainty of Pe", {}, {"kW"}},
    {Quantity::u_Me, "u_Me", "standard uncertainty of Me", {}, {"N·m", "N.m", "Nm"}},
};
static_assert(std::size(kQuantityInfo) == kQuantities); // in the order of Quantity

constexpr Quantity kFirstUncertainty = Quantity::u_t;

bool isUncertainty(Quantity quantity) {
    return quantity >= kFirstUncertainty;
}

// u_t for t, ... u_Me for Me.
Quantity uncertaintyOf(Quantity quantity) {
    return static_cast<Quantity>(static_cast<std::size_t>(quantity) - 1 +
                                 static_cast<std::size_t>(kFirstUncertainty));
}

std::size_t uncertaintyIndex(Quantity quantity) {
    return static_cast<std::size_t>(quantity) - static_cast<std::size_t>(kFirstUncertainty);
}

// --t for t, --u-t for u_t.
std::string optionName(std::string_view symbol) {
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
    for (const QuantityInfo& info : kQuantityInfo) {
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

// Empty when `text` is a standard uncertainty, a number of zero or more (and
// then `value` is it), else why not, as a row's error says it.
std::string readUncertainty(std::string_view text, const calc::NumberFormat& format,
                            calc::Extended& value) {
    try {
        value = calc::parseNumber(text, format); // finite, or it fails
    } catch (const calc::FloatingPointError& e) {
        return calc::errorBoxText(e.what());
    }
    if (value < 0)
        return quoted(text) + " is negative: an uncertainty is zero or more.";
    return {};
}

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

std::string_view symbolOf(Quantity quantity) {
    return infoOf(quantity).symbol;
}

std::optional<Quantity> quantityNamed(std::string_view symbol) {
    for (const QuantityInfo& info : kQuantityInfo)
        if (symbol == info.symbol)
            return info.quantity;
    return std::nullopt;
}

HeaderName readHeaderName(std::string_view text) {
    HeaderName h;
    text = trimmed(text);
    for (const ResultColumnInfo& result : kResultColumns) {
        if (text == result.name) {
            h.kind = HeaderName::Kind::Result;
            return h;
        }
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
        }
        return h;
    }
    h.quantity = *quantity;
    h.kind = HeaderName::Kind::Quantity;
    if (unit) {
        h.unit = *unit;
        const auto& units = infoOf(*quantity).units;
        const bool known = std::any_of(units.begin(), units.end(), [&](std::string_view u) {
            return equalsAsciiCaseless(u, *unit);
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
    const auto is = [&](std::string_view unit) { return equalsAsciiCaseless(text, unit); };
    for (const QuantityInfo& info : kQuantityInfo)
        if (std::any_of(info.units.begin(), info.units.end(), is))
            return true;
    return std::any_of(std::begin(kOtherUnits), std::end(kOtherUnits), is);
}

const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity) {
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

std::string_view columnName(ResultColumn column) {
    return kResultColumns[static_cast<std::size_t>(column)].name;
}

const std::string& RowResult::operator[](ResultColumn column) const {
    return this->*kResultColumns[static_cast<std::size_t>(column)].text;
}

std::size_t CurveCorrector::quantityNames(std::span<const std::string_view> header,
                                          const RunOptions& options) {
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

std::vector<ColumnReading> CurveCorrector::readColumns(std::span<const std::string_view> header,
                                                      const RunOptions& options,
                                                      std::span<const std::string_view> units) {
    const std::size_t width = header.size();
    std::vector<std::string_view> names;
    for (std::string_view field : header)
        names.push_back(trimmed(field));
    const auto find = [&](const std::string& name, const char* option) {
        const auto at = std::find(names.begin(), names.end(), trimmed(name));
        if (at == names.end())
            throw UsageError(std::string(option) + ": the header has no column " + quoted(name));
        return static_cast<std::size_t>(at - names.begin());
    };
    std::vector<std::optional<Quantity>> mapped(width);
    std::vector<bool> ignored(width);
    for (const auto& [symbol, name] : options.columns) {
        const std::optional<Quantity> quantity = quantityNamed(symbol);
        if (!quantity) {
            std::string known;
            for (const QuantityInfo& info : kQuantityInfo)
                known += (known.empty() ? "" : ", ") + std::string(info.symbol);
            throw UsageError("--column: " + quoted(symbol) + " is not one of " + known);
        }
        mapped[find(name, "--column")] = *quantity;
    }
    for (const std::string& name : options.ignored)
        ignored[find(name, "--ignore")] = true;

    std::vector<ColumnReading> readings(width);
    std::array<std::size_t, kQuantities> taken;
    taken.fill(kAbsent);
    for (std::size_t i = 0; i < width; ++i) {
        ColumnReading& reading = readings[i];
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
            reading.kind = ColumnReading::Kind::Passed;
            break;
        case HeaderName::Kind::Result:
            reading.kind = ColumnReading::Kind::Replaced;
            break;
        case HeaderName::Kind::WrongUnit:
            reading.kind = ColumnReading::Kind::Refused;
            reading.refusal = ColumnReading::Refusal::WrongUnit;
            break;
        case HeaderName::Kind::CaseVariant:
            reading.kind = ColumnReading::Kind::Refused;
            reading.refusal = names[i].starts_with("U_")
                                  ? ColumnReading::Refusal::ExpandedUncertainty
                                  : ColumnReading::Refusal::CaseVariant;
            break;
        case HeaderName::Kind::Quantity: {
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
    return readings;
}

CurveCorrector::CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                               const calc::NumberFormat& format,
                               std::span<const std::string_view> units)
    : width_(header.size()), options_(options), format_(format) {
    columns_.fill(kAbsent);
    for (std::string_view field : header)
        headers_.emplace_back(trimmed(field));
    const std::vector<ColumnReading> readings = readColumns(header, options_, units);
    for (std::size_t i = 0; i < width_; ++i) {
        const ColumnReading& reading = readings[i];
        const std::string& name = headers_[i];
        const std::string_view symbol = symbolOf(reading.quantity);
        const std::string howToMap = "; map it with --column " + std::string(symbol) + "=" +
                                     quoted(name) + " or pass it through with --ignore " +
                                     quoted(name);
        switch (reading.kind) {
        case ColumnReading::Kind::Passed:
        case ColumnReading::Kind::Ignored:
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
                const std::string expected =
                    allowed.size() == 0 ? "no unit" : "in " + std::string(*allowed.begin());
                throw UsageError("the column " + quoted(name) + " is in " + reading.unit +
                                 ", but " + std::string(symbol) + " is " + expected +
                                 "; nothing is converted: convert the column, or if its values "
                                 "are right after all" +
                                 howToMap);
            }
            case ColumnReading::Refusal::ExpandedUncertainty:
                throw UsageError("the column " + quoted(name) +
                                 " looks like an expanded uncertainty, but the run takes "
                                 "standard ones (" +
                                 std::string(symbol) +
                                 " = U / k, half of U for k = 2); nothing is converted: convert "
                                 "the column, or pass it through with --ignore " +
                                 quoted(name));
            case ColumnReading::Refusal::CaseVariant:
                throw UsageError("the column " + quoted(name) + " looks like " +
                                 std::string(symbol) + " (" +
                                 std::string(infoOf(reading.quantity).what) +
                                 ") but is not taken, since a single letter keeps its case" +
                                 howToMap);
            case ColumnReading::Refusal::Duplicate:
                if (headers_[reading.other] == name)
                    throw UsageError("the column " + quoted(name) + " appears twice");
                throw UsageError("the columns " + quoted(headers_[reading.other]) + " and " +
                                 quoted(name) + " both give " + std::string(symbol));
            case ColumnReading::Refusal::None:
                break;
            }
            break;
        }
    }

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
            const std::string problem = readUncertainty(
                **value, format_, optionUncertainties_[uncertaintyIndex(info.quantity)]);
            if (!problem.empty())
                throw UsageError(name + ": " + problem);
            uncertain_ = true;
            continue;
        }
        try {
            calc::parseSingle(**value, format_);
        } catch (const calc::FloatingPointError& e) {
            throw UsageError(name + ": " + calc::errorBoxText(e.what()));
        }
    }
    for (std::size_t i = 0; i < kUncertainties; ++i)
        uncertain_ =
            uncertain_ || columns_[static_cast<std::size_t>(kFirstUncertainty) + i] != kAbsent;

    psychrometer_ = column(Quantity::td) != kAbsent && column(Quantity::tw) != kAbsent &&
                    column(Quantity::phi) != kAbsent;
    std::string missing;
    const auto require = [&](bool present, std::string_view what) {
        if (!present)
            missing += missing.empty() ? std::string(what) : ", " + std::string(what);
    };
    const auto has = [&](Quantity q) { return column(q) != kAbsent; };
    require(has(Quantity::engine) || options_.engine, "engine (or --engine)");
    require(has(Quantity::t) || options_.t, "t (or --t)");
    require(has(Quantity::P) || options_.P, "P (or --P)");
    require(has(Quantity::Pw) || options_.Pw || psychrometer_, "Pw (or --Pw, or td, tw and phi)");
    require(has(Quantity::r) || options_.r, "r (or --r)");
    require(has(Quantity::Vh) || options_.Vh, "Vh (or --Vh)");
    require(has(Quantity::n), "n");
    require(has(Quantity::Gf), "Gf");
    if (!missing.empty())
        throw UsageError("missing columns: " + missing);

    const bool allGasoline = !has(Quantity::engine) && options_.engine == calc::Engine::Gasoline;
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
    padded_.resize(width_);
}

std::string CurveCorrector::sources() const {
    std::string s;
    const auto add = [&](Quantity q, const std::string& from) {
        if (!s.empty())
            s += ", ";
        s += std::string(symbolOf(q)) + " " + from;
    };
    for (const QuantityInfo& info : kQuantityInfo) {
        const Quantity q = info.quantity;
        const std::size_t index = column(q);
        if (index != kAbsent) {
            add(q, "from column " + quoted(headers_[index]));
            if (q == Quantity::Pw && psychrometer_)
                s += " (td, tw, phi where it is empty)";
        } else if (q == Quantity::engine && options_.engine) {
            add(q, std::string("--engine ") +
                       (*options_.engine == calc::Engine::Diesel ? "diesel" : "gasoline"));
        } else if (q == Quantity::Pw && psychrometer_) {
            add(q, "from td, tw, phi");
        } else if (const std::optional<std::string>* option = optionIn(options_, q);
                   option && *option) {
            add(q, optionName(info.symbol) + " " + **option);
        }
    }
    return s;
}

std::vector<std::size_t> CurveCorrector::numericColumns() const {
    std::vector<std::size_t> numeric;
    for (std::size_t q = 1; q < kQuantities; ++q)
        if (columns_[q] != kAbsent)
            numeric.push_back(columns_[q]);
    return numeric;
}

bool CurveCorrector::blank(std::span<const std::string_view> fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return trimmed(f).empty(); });
}

void CurveCorrector::fail(std::string_view message, RowResult& result) {
    result = RowResult{};
    result.error = message;
}

std::string_view CurveCorrector::textOf(std::span<const std::string_view> fields, Quantity quantity,
                                        const std::optional<std::string>& option) const {
    const std::size_t index = column(quantity);
    return index != kAbsent ? fields[index] : std::string_view(*option);
}

void CurveCorrector::correct(std::span<const std::string_view> fields, RowResult& result) {
    rowTexts_ = RowTexts{};
    if (fields.size() > width_ && !blank(fields.subspan(width_))) {
        fail("the row has " + std::to_string(fields.size()) + " fields, the header " +
                 std::to_string(width_),
             result);
        return;
    }
    // a field of blanks is empty, and so are those a short row leaves out
    bool completed = fields.size() < width_;
    const std::size_t given = std::min(fields.size(), width_);
    for (std::size_t i = 0; i < given && !completed; ++i)
        completed = !fields[i].empty() && (fields[i].front() == ' ' || fields[i].front() == '\t') &&
                    trimmed(fields[i]).empty();
    if (completed) {
        for (std::size_t i = 0; i < width_; ++i)
            padded_[i] = i < given && !trimmed(fields[i]).empty() ? fields[i] : std::string_view();
        fields = padded_;
    } else {
        fields = fields.first(width_);
    }
    try {
        compute(fields, result);
    } catch (const calc::FloatingPointError& e) {
        fail(named(e), result);
    } catch (const RowFailure& e) {
        fail(e.what(), result);
    }
}

// The window's message names no box; a row's error says which text failed, found
// by reading the texts again in the order the calculation reads them.
std::string CurveCorrector::named(const calc::FloatingPointError& e) const {
    const std::string message = calc::errorBoxText(e.what());
    if (dynamic_cast<const calc::ConversionError*>(&e) == nullptr &&
        dynamic_cast<const calc::Overflow*>(&e) == nullptr)
        return message;
    std::vector<std::pair<Quantity, std::string_view>> order;
    if (rowTexts_.Pw.empty() && psychrometer_)
        order = {{Quantity::td, vapourTexts_.td},
                 {Quantity::tw, vapourTexts_.tw},
                 {Quantity::phi, vapourTexts_.phi}};
    for (auto q : {Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh, Quantity::n, Quantity::Gf,
                   Quantity::t}) {
        const std::string_view* text = q == Quantity::P    ? &rowTexts_.P
                                       : q == Quantity::Pw ? &rowTexts_.Pw
                                       : q == Quantity::r  ? &rowTexts_.r
                                       : q == Quantity::Vh ? &rowTexts_.Vh
                                       : q == Quantity::n  ? &rowTexts_.n
                                       : q == Quantity::Gf ? &rowTexts_.Gf
                                                           : &rowTexts_.t;
        order.emplace_back(q, *text);
    }
    for (auto [quantity, text] : order) {
        try {
            calc::parseSingle(text, format_);
        } catch (const calc::FloatingPointError& again) {
            if (std::string_view(again.what()) == e.what())
                return std::string(symbolOf(quantity)) + ": " + message;
        }
    }
    return message;
}

// Returns the measured value when the figure could be written.
std::optional<calc::Extended> CurveCorrector::corrected(const calc::Correction& c,
                                                        Quantity measured, std::string_view text,
                                                        std::string& figure,
                                                        std::string& errors) const {
    // Peo = X * Pe and Meo = X * Me, from the single X, in extended
    figure.clear();
    if (text.empty())
        return std::nullopt;
    try {
        const calc::Extended value = calc::parseNumber(text, format_);
        const calc::Extended product = calc::ext(c.X) * value;
        if (std::isinf(product))
            throw calc::Overflow();
        calc::generalText(product, format_, figure);
        return value;
    } catch (const calc::FloatingPointError& e) {
        addError(errors, symbolOf(measured), calc::errorBoxText(e.what()));
    }
    return std::nullopt;
}

void CurveCorrector::writeUncertainty(std::span<const std::string_view> fields,
                                      const calc::Correction& c, calc::Extended t,
                                      const std::optional<calc::Extended>& Pe,
                                      const std::optional<calc::Extended>& Me, RowResult& result,
                                      std::string& advice, std::string& errors) const {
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
        const std::string problem = readUncertainty(fields[index], format_, u[i]);
        bad[i] = !problem.empty();
        if (bad[i])
            addError(errors, symbolOf(q), problem);
    }
    const auto at = [](Quantity q) { return uncertaintyIndex(uncertaintyOf(q)); };
    // a bad u(Pe) or u(Me) costs only U_Peo or U_Meo; any other, every figure
    for (Quantity q : {Quantity::t, Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh,
                       Quantity::n, Quantity::Gf})
        if (bad[at(q)])
            return;

    // the texts parsed as calc parsed them, in extended
    batch::RowQuantities values;
    values.t = t;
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
    const batch::StandardUncertainties standard{.t = u[at(Quantity::t)],
                                                .P = u[at(Quantity::P)],
                                                .Pw = u[at(Quantity::Pw)],
                                                .r = u[at(Quantity::r)],
                                                .Vh = u[at(Quantity::Vh)],
                                                .n = u[at(Quantity::n)],
                                                .Gf = u[at(Quantity::Gf)],
                                                .Pe = u[at(Quantity::Pe)],
                                                .Me = u[at(Quantity::Me)]};
    const std::optional<UncertaintyFigures> figures = propagateUncertainty(c, values, standard);
    if (!figures)
        return;
    result.uX = uncertaintyText(figures->uX, format_);
    result.UX = uncertaintyText(figures->UX, format_);
    if (figures->UPeo)
        result.UPeo = uncertaintyText(*figures->UPeo, format_);
    if (figures->UMeo)
        result.UMeo = uncertaintyText(*figures->UMeo, format_);
    if (figures->nearRegimeBoundary)
        addAdvice(advice, kFirstOrderOnly);
}

void CurveCorrector::compute(std::span<const std::string_view> fields, RowResult& result) {
    calc::Engine engine = calc::Engine::Diesel;
    if (column(Quantity::engine) != kAbsent) {
        const std::string_view text = fields[column(Quantity::engine)];
        const auto known = engineNamed(text);
        if (!known)
            throw RowFailure("engine: unknown engine " + quoted(text) +
                             " (gasoline, diesel, 汽油机 or 柴油机)");
        engine = *known;
    } else {
        engine = *options_.engine;
    }
    rowTexts_.engine = engine == calc::Engine::Diesel ? "diesel" : "gasoline";

    texts_.t.assign(textOf(fields, Quantity::t, options_.t));
    texts_.P.assign(textOf(fields, Quantity::P, options_.P));
    texts_.r.assign(textOf(fields, Quantity::r, options_.r));
    texts_.Vh.assign(textOf(fields, Quantity::Vh, options_.Vh));
    texts_.n.assign(fields[column(Quantity::n)]);
    texts_.Gf.assign(fields[column(Quantity::Gf)]);
    rowTexts_.t = texts_.t;
    rowTexts_.P = texts_.P;
    rowTexts_.r = texts_.r;
    rowTexts_.Vh = texts_.Vh;
    rowTexts_.n = texts_.n;
    rowTexts_.Gf = texts_.Gf;
    const std::size_t Pw = column(Quantity::Pw);
    if (Pw != kAbsent && !fields[Pw].empty()) {
        texts_.Pw.assign(fields[Pw]);
    } else if (psychrometer_) {
        // what the helper panel hands to the Pw box: its result, rounded to two decimals
        vapourTexts_.td.assign(fields[column(Quantity::td)]);
        vapourTexts_.tw.assign(fields[column(Quantity::tw)]);
        vapourTexts_.phi.assign(fields[column(Quantity::phi)]);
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
    calc::Correction c =
        calc::correctionFactor(engine, texts_, format_, [&boostBelowOne] { boostBelowOne = true; });
    if (c.outcome == calc::Correction::Outcome::NoFactorBelowUnityBoost)
        throw RowFailure(std::string(kDieselBoostBelowOne));

    // a bad Pe or Me costs only its own result
    std::string errors;
    const std::optional<calc::Extended> Pe = corrected(c, Quantity::Pe, rowTexts_.Pe, Peo_, errors);
    const std::optional<calc::Extended> Me = corrected(c, Quantity::Me, rowTexts_.Me, Meo_, errors);

    std::string advice;
    if (boostBelowOne)
        addAdvice(advice, "r below 1");
    const calc::Extended t = calc::parseNumber(texts_.t, format_);
    if (t < kLowestIntakeTemperature || t > kHighestIntakeTemperature)
        addAdvice(advice, "t outside 10 to 40 °C");
    if (c.ps < kLowestDryPressure || c.ps > kHighestDryPressure)
        addAdvice(advice, "ps outside 80 to 110 kPa");
    if (calc::ext(c.X) < kLowestFactor || calc::ext(c.X) > kHighestFactor)
        addAdvice(advice, "X outside 0.9 to 1.1");
    result.uX.clear();
    result.UX.clear();
    result.UPeo.clear();
    result.UMeo.clear();
    if (uncertain_)
        writeUncertainty(fields, c, t, Pe, Me, result, advice, errors);

    // the figures are written only here, after every step that can fail
    result.X = std::move(c.text);
    result.Peo.swap(Peo_); // the storage goes round between the two
    result.Meo.swap(Meo_);
    result.advice = std::move(advice);
    result.error = std::move(errors);
    result.fm.clear();
    result.regime.clear();
    if (c.diesel) {
        writeEngineFactor(*c.diesel, result.fm);
        result.regime = regimeName(c.diesel->regime);
    }
}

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

} // namespace batch
