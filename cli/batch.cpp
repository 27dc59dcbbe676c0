/*
 * Corrects a measured curve one CSV row at a time. The constructor maps header names to field
 * positions, checks the run-wide option values and decides which result columns follow the input.
 * correct() checks the row width and calls compute(), which turns calculation and row errors into
 * the row's error text. compute() gathers each input's text from its column or its option, calls
 * the correction factor and writes the figures only at the end. rowTexts() reports what the last
 * correct() read, relying on texts_ and PwFromHelper_ from that call.
 */
#include "batch.h"

#include <cmath>
#include <utility>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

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

// Only spaces are stripped, not tabs. An all-space or empty view gives an empty view. Example: "
// ab " has first 2 and last 3, so it gives substr(2, 2), which is "ab".
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Only A to Z are folded, so bytes outside ASCII must match exactly; this is why the Chinese names
// are compared with == instead.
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

// A value outside the three cases gives an empty name.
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

// Items are joined with "; ", for example "r below 1; X outside 0.9 to 1.1".
void addAdvice(std::string& advice, std::string_view item) {
    if (!advice.empty())
        advice += "; ";
    advice += item;
}

// In the order of ResultColumn.
struct ResultColumnInfo {
    ResultColumn column;
    std::string_view name;
    // A pointer to the RowResult member that holds this column's text, read by operator[].
    std::string RowResult::*text;
};
constexpr ResultColumnInfo kResultColumns[] = {
    {ResultColumn::X, "X", &RowResult::X},
    {ResultColumn::Peo, "Peo", &RowResult::Peo},
    {ResultColumn::Meo, "Meo", &RowResult::Meo},
    {ResultColumn::fm, "fm", &RowResult::fm},
    {ResultColumn::regime, "regime", &RowResult::regime},
    {ResultColumn::advice, "advice", &RowResult::advice},
    {ResultColumn::error, "error", &RowResult::error},
};
// Fails to compile unless each entry's position equals its enum value, which columnName and
// operator[] need because they index the table by that value.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kResultColumns); ++i)
        if (kResultColumns[i].column != static_cast<ResultColumn>(i))
            return false;
    return true;
}());

} // namespace

// Any other text, including an empty one, gives no engine; compute() turns that into a row error.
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

// The header's width is kept so that correct() can refuse rows of any other length.
CurveCorrector::CurveCorrector(std::span<const std::string_view> header, const RunOptions& options)
    : width_(header.size()), options_(options) {
    // Each known name is paired with the member that receives its position; names not in this
    // table pass through unused, and matching is case-sensitive after trimming.
    const std::pair<std::string_view, std::size_t*> inputColumns[] = {
        {"engine", &engine_}, {"t", &t_},   {"P", &P_},    {"Pw", &Pw_}, {"r", &r_},
        {"Vh", &Vh_},         {"n", &n_},   {"Gf", &Gf_},  {"Pe", &Pe_}, {"Me", &Me_},
        {"td", &td_},         {"tw", &tw_}, {"phi", &phi_}};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view name = trimmed(header[i]);
        for (auto [known, index] : inputColumns) {
            if (name != known)
                continue;
            if (*index != kAbsent)
                throw UsageError("the column '" + std::string(name) + "' appears twice");
            *index = i;
        }
        // A header column named like any result column, for example "X", stops the run.
        for (const ResultColumnInfo& result : kResultColumns)
            if (name == result.name)
                throw UsageError("the input has a column '" + std::string(name) +
                                 "', which is one of the results; rename or remove it");
    }

    // Each option value is parsed once here and the value is discarded, so a bad option stops the
    // whole run as a UsageError instead of failing every row.
    const std::pair<const char*, const std::optional<std::string>*> numericOptions[] = {
        {"--t", &options_.t},
        {"--P", &options_.P},
        {"--Pw", &options_.Pw},
        {"--r", &options_.r},
        {"--Vh", &options_.Vh}};
    for (auto [name, value] : numericOptions) {
        if (!*value)
            continue;
        try {
            calc::parseSingle(**value, format_);
        } catch (const calc::FloatingPointError& e) {
            throw UsageError(std::string(name) + ": " + calc::errorBoxText(e.what()));
        }
    }

    // Pw can be derived only when all three psychrometer columns are present.
    psychrometer_ = td_ != kAbsent && tw_ != kAbsent && phi_ != kAbsent;
    std::string missing;
    // Collects every missing input before throwing, so a header lacking both n and Gf gives
    // "missing columns: n, Gf".
    const auto require = [&](bool present, std::string_view what) {
        if (!present)
            missing += missing.empty() ? std::string(what) : ", " + std::string(what);
    };
    // compute() dereferences options_.engine whenever there is no engine column, so this check
    // must hold.
    require(engine_ != kAbsent || options_.engine, "engine (or --engine)");
    require(t_ != kAbsent || options_.t, "t (or --t)");
    require(P_ != kAbsent || options_.P, "P (or --P)");
    require(Pw_ != kAbsent || options_.Pw || psychrometer_, "Pw (or --Pw, or td, tw and phi)");
    require(r_ != kAbsent || options_.r, "r (or --r)");
    require(Vh_ != kAbsent || options_.Vh, "Vh (or --Vh)");
    require(n_ != kAbsent, "n");
    require(Gf_ != kAbsent, "Gf");
    if (!missing.empty())
        throw UsageError("missing columns: " + missing);

    // A run counts as all gasoline only when no engine column exists, because a column could name
    // diesel rows, which need fm and regime.
    const bool allGasoline = engine_ == kAbsent && options_.engine == calc::Engine::Gasoline;
    resultColumns_.push_back(ResultColumn::X);
    if (Pe_ != kAbsent)
        resultColumns_.push_back(ResultColumn::Peo);
    if (Me_ != kAbsent)
        resultColumns_.push_back(ResultColumn::Meo);
    if (!allGasoline) {
        resultColumns_.push_back(ResultColumn::fm);
        resultColumns_.push_back(ResultColumn::regime);
    }
    resultColumns_.push_back(ResultColumn::advice);
    resultColumns_.push_back(ResultColumn::error);
}

// Every field is reset so that a reused RowResult keeps nothing from an earlier row.
void CurveCorrector::fail(std::string_view message, RowResult& result) {
    result = RowResult{};
    result.error = message;
}

// Callers need the column or the option to be present; the constructor's required-column checks
// ensure this for t, P, r, Vh and Pw.
std::string_view CurveCorrector::textOf(std::span<const std::string_view> fields,
                                        std::size_t column,
                                        const std::optional<std::string>& option) const {
    return column != kAbsent ? fields[column] : std::string_view(*option);
}

void CurveCorrector::correct(std::span<const std::string_view> fields, RowResult& result) {
    // This is cleared before the width check, so rowTexts() after a refused row does not report an
    // earlier row's helper text.
    PwFromHelper_ = false;
    if (fields.size() != width_) {
        fail("the row has " + std::to_string(fields.size()) + " fields, the header " +
                 std::to_string(width_),
             result);
        return;
    }
    // Only these two kinds of error become the row's error text; any other exception leaves
    // correct().
    try {
        compute(fields, result);
    } catch (const calc::FloatingPointError& e) {
        fail(calc::errorBoxText(e.what()), result);
    } catch (const RowFailure& e) {
        fail(e.what(), result);
    }
}

void CurveCorrector::compute(std::span<const std::string_view> fields, RowResult& result) {
    calc::Engine engine = calc::Engine::Diesel;
    if (engine_ != kAbsent) {
        const auto named = engineNamed(fields[engine_]);
        if (!named)
            throw RowFailure("unknown engine '" + std::string(fields[engine_]) +
                             "' (gasoline, diesel, 汽油机 or 柴油机)");
        engine = *named;
    } else {
        engine = *options_.engine;
    }

    texts_.t.assign(textOf(fields, t_, options_.t));
    texts_.P.assign(textOf(fields, P_, options_.P));
    texts_.r.assign(textOf(fields, r_, options_.r));
    texts_.Vh.assign(textOf(fields, Vh_, options_.Vh));
    texts_.n.assign(fields[n_]);
    texts_.Gf.assign(fields[Gf_]);
    // A non-empty Pw field wins; an empty one falls back to the psychrometer columns when they
    // exist.
    if (Pw_ != kAbsent && !fields[Pw_].empty()) {
        texts_.Pw.assign(fields[Pw_]);
    } else if (psychrometer_) {
        // what the helper panel hands to the Pw box: its result, rounded to two decimals
        vapourTexts_.td.assign(fields[td_]);
        vapourTexts_.tw.assign(fields[tw_]);
        vapourTexts_.phi.assign(fields[phi_]);
        // The helper's general text is parsed again and written with two decimals, and that
        // string, not the unrounded Pw, is what the correction reads.
        texts_.Pw = calc::transferText(calc::vapourPressure(vapourTexts_, format_).text, format_);
        PwFromHelper_ = true;
    } else {
        texts_.Pw.assign(textOf(fields, Pw_, options_.Pw));
    }

    bool boostBelowOne = false;
    // The callback only sets a flag; the advice is added after the figures are known.
    calc::Correction c =
        calc::correctionFactor(engine, texts_, format_, [&boostBelowOne] { boostBelowOne = true; });
    if (c.outcome == calc::Correction::Outcome::NoFactorBelowUnityBoost)
        throw RowFailure(std::string(kDieselBoostBelowOne));

    // Peo = X * Pe and Meo = X * Me, from the single X, in extended
    const auto corrected = [&](std::string_view measured) {
        // X is widened from its single and multiplied by the parsed measured value in extended; an
        // infinite product becomes an Overflow.
        const calc::Extended value = calc::ext(c.X) * calc::parseNumber(measured, format_);
        if (std::isinf(value))
            throw calc::Overflow();
        return calc::generalText(value, format_);
    };
    std::string Peo, Meo;
    // An empty Pe or Me field leaves its corrected text empty without failing the row.
    if (Pe_ != kAbsent && !fields[Pe_].empty())
        Peo = corrected(fields[Pe_]);
    if (Me_ != kAbsent && !fields[Me_].empty())
        Meo = corrected(fields[Me_]);

    std::string advice;
    if (boostBelowOne)
        addAdvice(advice, "r below 1");
    // t is parsed again from its text for the advice check; for example, 45 adds "t outside 10 to
    // 40 °C".
    const calc::Extended t = calc::parseNumber(texts_.t, format_);
    if (t < kLowestIntakeTemperature || t > kHighestIntakeTemperature)
        addAdvice(advice, "t outside 10 to 40 °C");
    if (c.ps < kLowestDryPressure || c.ps > kHighestDryPressure)
        addAdvice(advice, "ps outside 80 to 110 kPa");
    if (calc::ext(c.X) < kLowestFactor || calc::ext(c.X) > kHighestFactor)
        addAdvice(advice, "X outside 0.9 to 1.1");

    // the figures are written only here, after every step that can fail
    result.X = std::move(c.text);
    result.Peo = std::move(Peo);
    result.Meo = std::move(Meo);
    result.advice = std::move(advice);
    result.error.clear();
    // fm and regime are cleared first so that a gasoline row does not keep the previous diesel
    // row's texts in a reused result.
    result.fm.clear();
    result.regime.clear();
    if (c.diesel) {
        writeEngineFactor(*c.diesel, result.fm);
        result.regime = regimeName(c.diesel->regime);
    }
}

// The returned views point into fields, options_ and texts_, so they stay valid only while those
// are unchanged.
RowTexts CurveCorrector::rowTexts(std::span<const std::string_view> fields) const {
    // a row cut short has only its first fields
    const auto field = [&](std::size_t column) {
        return column != kAbsent && column < fields.size() ? fields[column] : std::string_view();
    };
    const auto text = [&](std::size_t column, const std::optional<std::string>& option) {
        if (column != kAbsent)
            return field(column);
        return option ? std::string_view(*option) : std::string_view();
    };
    RowTexts texts;
    // Gives no engine when the row's engine text is not a known name.
    texts.engine = engine_ != kAbsent ? engineNamed(field(engine_)) : options_.engine;
    texts.t = text(t_, options_.t);
    texts.P = text(P_, options_.P);
    // Same order as compute(): helper text, then a non-empty column, then the column or option
    // when no psychrometer columns exist; otherwise Pw stays empty.
    if (PwFromHelper_)
        texts.Pw = texts_.Pw;
    else if (Pw_ != kAbsent && !field(Pw_).empty())
        texts.Pw = field(Pw_);
    else if (!psychrometer_)
        texts.Pw = text(Pw_, options_.Pw);
    texts.r = text(r_, options_.r);
    texts.Vh = text(Vh_, options_.Vh);
    texts.n = field(n_);
    texts.Gf = field(Gf_);
    texts.Pe = field(Pe_);
    texts.Me = field(Me_);
    return texts;
}

// The cache is keyed only by regime, which holds because a fixed regime always gives the same
// single and format_ never changes.
void CurveCorrector::writeEngineFactor(const calc::DieselDetails& diesel, std::string& text) {
    // the fixed regimes always give the same single, so their texts are made once
    std::string* fixed = diesel.regime == calc::EngineFactorRegime::FixedLow    ? &fixedLowFm_
                         : diesel.regime == calc::EngineFactorRegime::FixedHigh ? &fixedHighFm_
                                                                                : nullptr;
    if (!fixed) {
        text = calc::generalText(diesel.fm, format_);
        return;
    }
    if (fixed->empty())
        *fixed = calc::generalText(diesel.fm, format_);
    text = *fixed;
}

} // namespace batch
