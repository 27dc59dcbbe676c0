// The steps of a row: its texts read as the window's boxes would take them,
// its figures, their uncertainty and its advice. One class over 400 lines: the
// steps share the state the setup of the run left (corrector_setup.cpp) and the
// texts reused between rows.
#include "corrector.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "field_text.h"
#include "fuel_per_kwh.h"
#include "row_faults.h"
#include "shown_text.h"
#include "uncertainty.h"

namespace curve {

namespace {

// A row that fails for a reason of its own, not of the arithmetic.
struct RowFailure {
    RowError error;
};

} // namespace

bool CurveCorrector::blank(std::span<const std::string_view> fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return trimmed(f).empty(); });
}

void CurveCorrector::failRecord(std::string_view reason, RowResult& result) const {
    result = RowResult{};
    result.errors.push_back(
        {.cause = RowError::Cause::MalformedRecord, .detail = std::string(reason)});
    writeTexts(result);
}

std::string_view CurveCorrector::textOf(std::span<const std::string_view> fields, Quantity quantity,
                                        const std::optional<std::string>& option) const {
    const std::size_t index = column(quantity);
    return index != kAbsent ? fields[index] : std::string_view(*option);
}

void CurveCorrector::writeTexts(RowResult& result) const {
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
    // rowTexts_ is emptied only where no texts are read: readTexts sets every one
    // (clearing all of them each row was a `rep stos`, slow to start, on every row)
    vapourReadings_.clear();
    impliedHumidity_.reset();
    if (fields.size() > width_ && !blank(fields.subspan(width_))) {
        rowTexts_ = RowTexts{};
        result = RowResult{};
        result.errors.push_back(
            {.cause = RowError::Cause::LongRow, .fields = fields.size(), .headerFields = width_});
        writeTexts(result);
        return;
    }
    // those a short row leaves out are empty
    if (fields.size() < width_) {
        for (std::size_t i = 0; i < width_; ++i)
            padded_[i] = i < fields.size() ? fields[i] : std::string_view();
        fields = padded_;
    } else {
        fields = fields.first(width_);
    }
    fields = convertUnits(fields);
    try {
        compute(fields, result);
    } catch (const calc::FloatingPointError& e) {
        failWithFault(e, result);
    } catch (const RowFailure& e) {
        result = RowResult{};
        result.errors.push_back(e.error);
    }
    writeTexts(result);
}

// The row with each column --unit converts in its quantity's own unit, digit for
// digit; a field that is no number stays as written, for the row to fail on it.
std::span<const std::string_view>
CurveCorrector::convertUnits(std::span<const std::string_view> fields) {
    if (conversions_.empty())
        return fields;
    if (fields.data() != padded_.data())
        std::copy(fields.begin(), fields.end(), padded_.begin());
    for (std::size_t k = 0; k < conversions_.size(); ++k) {
        const auto [index, conversion] = conversions_[k];
        if (std::optional<std::string> product =
                calc::multipliedText(padded_[index], format_, conversion->factor)) {
            converted_[k] = std::move(*product);
            padded_[index] = converted_[k];
        }
    }
    return padded_;
}

namespace {

// A cell's reference: A1, AB12.
std::string cellReference(std::size_t column, std::size_t line) {
    std::string letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(line);
}

RowError cellError(Quantity quantity, RowError::Cause cause, std::string reference) {
    RowError error;
    error.quantity = quantity;
    error.cause = cause;
    error.detail = std::move(reference);
    return error;
}

} // namespace

void CurveCorrector::correct(std::span<const std::string_view> fields,
                             std::span<const CellKind> kinds, std::size_t line, RowResult& result) {
    std::vector<std::pair<std::size_t, RowError>> faults; // by column, as the fields come
    for (std::size_t q = 0; q < kQuantities; ++q) {
        const std::size_t index = columns_[q];
        if (index == kAbsent || index >= kinds.size())
            continue;
        const auto quantity = static_cast<Quantity>(q);
        if (kinds[index] == CellKind::Uncomputed)
            faults.push_back({index, cellError(quantity, RowError::Cause::UncomputedFormula,
                                               cellReference(index, line))});
        else if (kinds[index] == CellKind::Percent && quantity != Quantity::phi)
            faults.push_back({index, cellError(quantity, RowError::Cause::PercentCell,
                                               cellReference(index, line))});
    }
    std::sort(faults.begin(), faults.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RowError> errors;
    for (auto& fault : faults)
        errors.push_back(std::move(fault.second));
    if (errors.empty())
        return correct(fields, result); // the usual case
    rowTexts_ = RowTexts{};
    result = RowResult{};
    result.errors = std::move(errors);
    writeTexts(result);
}

void CurveCorrector::failWithFault(const calc::FloatingPointError& e, RowResult& result) {
    result = RowResult{};
    result.errors = faultErrors(e, texts_, vapourReadings_, format_);
}

// Returns the measured value when the figure could be written.
std::optional<calc::Extended> CurveCorrector::corrected(const calc::Correction& c,
                                                        Quantity measured, std::string_view text,
                                                        std::string& figure,
                                                        std::vector<RowError>& errors) const {
    // Peo = X * Pe and Meo = X * Me, from the single X, in extended
    figure.clear();
    if (trimmed(text).empty())
        return std::nullopt;
    try {
        const calc::Extended value = calc::parseNumber(text, format_);
        const calc::Extended product = calc::ext(c.X) * value;
        if (std::isinf(product))
            throw calc::Overflow();
        calc::generalText(product, format_, figure);
        return value;
    } catch (const calc::FloatingPointError& e) {
        errors.push_back(RowError::of(e, measured));
    }
    return std::nullopt;
}

void CurveCorrector::writeUncertainty(std::span<const std::string_view> fields,
                                      const calc::Correction& c, calc::Extended t,
                                      const RowPowers& powers, RowResult& result, AdviceSet& advice,
                                      std::vector<RowError>& errors) const {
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
        std::optional<RowError> problem = readUncertainty(fields[index], format_, u[i]);
        bad[i] = problem.has_value();
        if (bad[i]) {
            problem->quantity = q;
            errors.push_back(std::move(*problem));
        }
    }
    const auto at = [](Quantity q) { return uncertaintyIndex(uncertaintyOf(q)); };
    // a bad u(Pe) or u(Me) costs only U_Peo or U_Meo; any other, every figure
    for (Quantity q : {Quantity::t, Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh,
                       Quantity::n, Quantity::Gf})
        if (bad[at(q)])
            return;

    // the texts parsed as calc parsed them, in extended
    curve::RowQuantities values;
    values.t = t;
    values.P = values_.P;
    values.Pw = values_.Pw;
    values.r = values_.r;
    values.Vh = values_.Vh;
    values.n = values_.n;
    values.Gf = values_.Gf;
    // a computed Pe (Me) has the uncertainty of the Me (Pe) and n it came from
    calc::Extended uPe = u[at(Quantity::Pe)], uMe = u[at(Quantity::Me)];
    bool badPe = bad[at(Quantity::Pe)], badMe = bad[at(Quantity::Me)];
    if (computePe_ && powers.Pe && powers.Me) {
        const std::optional<calc::Extended> derived =
            derivedUncertainty(*powers.Pe, *powers.Me, uMe, values.n, u[at(Quantity::n)]);
        badPe = badMe || !derived;
        uPe = derived.value_or(0);
    }
    if (computeMe_ && powers.Pe && powers.Me) {
        const std::optional<calc::Extended> derived =
            derivedUncertainty(*powers.Me, *powers.Pe, uPe, values.n, u[at(Quantity::n)]);
        badMe = badPe || !derived;
        uMe = derived.value_or(0);
    }
    if (!badPe)
        values.Pe = powers.Pe;
    if (!badMe)
        values.Me = powers.Me;
    const curve::StandardUncertainties standard{.t = u[at(Quantity::t)],
                                                .P = u[at(Quantity::P)],
                                                .Pw = u[at(Quantity::Pw)],
                                                .r = u[at(Quantity::r)],
                                                .Vh = u[at(Quantity::Vh)],
                                                .n = u[at(Quantity::n)],
                                                .Gf = u[at(Quantity::Gf)],
                                                .Pe = uPe,
                                                .Me = uMe};
    const std::optional<UncertaintyFigures> figures = propagateUncertainty(c, values, standard);
    if (!figures)
        return;
    uncertaintyText(figures->uX, format_, result.uX);
    uncertaintyText(figures->UX, format_, result.UX);
    if (figures->UPeo)
        uncertaintyText(*figures->UPeo, format_, result.UPeo);
    if (figures->UMeo)
        uncertaintyText(*figures->UMeo, format_, result.UMeo);
    if (figures->UPeo && powers.beo && powers.Gf && powers.Peo)
        if (const std::optional<calc::Extended> U = consumptionUncertainty(
                *powers.beo, *powers.Gf, u[at(Quantity::Gf)], *powers.Peo, *figures->UPeo))
            uncertaintyText(*U, format_, result.Ubeo);
    if (figures->nearRegimeBoundary)
        advice.add(Advice::FirstOrderOnly);
}

// The plausibility of the values the row's figures came from: each text that
// reads as a number is judged as typed.
std::optional<calc::Extended> CurveCorrector::valueOf(std::string_view text) const {
    if (trimmed(text).empty())
        return std::nullopt;
    try {
        return calc::parseNumber(text, format_);
    } catch (const calc::FloatingPointError&) {
        return std::nullopt;
    }
}

calc::Engine CurveCorrector::engineOf(std::span<const std::string_view> fields) const {
    if (column(Quantity::engine) == kAbsent)
        return *options_.engine;
    const std::string_view text = fields[column(Quantity::engine)];
    const auto known = engineNamed(text);
    if (!known)
        throw RowFailure{{.quantity = Quantity::engine,
                          .cause = RowError::Cause::UnknownEngine,
                          .detail = std::string(text)}};
    return *known;
}

// The window's boxes as the row fills them, and the row's texts as they came.
void CurveCorrector::readTexts(std::span<const std::string_view> fields) {
    // what the gasoline factor does not use may be left out: the window's box
    // would hold a number there, and 1 is one that changes nothing
    constexpr std::string_view kUnused = "1";
    const auto boxText = [&](Quantity q, const std::optional<std::string>* option) {
        if (has(q))
            return fields[column(q)];
        if (option && *option)
            return std::string_view(**option);
        return kUnused;
    };
    texts_.t = textOf(fields, Quantity::t, options_.values[Quantity::t]);
    texts_.P = textOf(fields, Quantity::P, options_.values[Quantity::P]);
    texts_.r = boxText(Quantity::r, &options_.values[Quantity::r]);
    texts_.Vh = boxText(Quantity::Vh, &options_.values[Quantity::Vh]);
    texts_.n = boxText(Quantity::n, nullptr);
    texts_.Gf = boxText(Quantity::Gf, nullptr);
    texts_.Pw = {};
    // every text set before anything can throw: the humidity's step leaves Pw,
    // Pe and Me empty when it fails
    rowTexts_.t = texts_.t;
    rowTexts_.P = texts_.P;
    const bool r = has(Quantity::r) || options_.values[Quantity::r];
    rowTexts_.r = r ? texts_.r : std::string_view();
    const bool Vh = has(Quantity::Vh) || options_.values[Quantity::Vh];
    rowTexts_.Vh = Vh ? texts_.Vh : std::string_view();
    rowTexts_.n = has(Quantity::n) ? texts_.n : std::string_view();
    rowTexts_.Gf = has(Quantity::Gf) ? texts_.Gf : std::string_view();
    rowTexts_.Pw = {};
    rowTexts_.Pe = {};
    rowTexts_.Me = {};
    const std::size_t Pw = column(Quantity::Pw);
    // a field of blanks is empty here, and only here: an error quotes it as written
    if (Pw != kAbsent && !trimmed(fields[Pw]).empty()) {
        texts_.Pw = fields[Pw];
    } else if (psychrometer_) {
        readHumidity(fields);
    } else {
        texts_.Pw = textOf(fields, Quantity::Pw, options_.values[Quantity::Pw]);
    }
    rowTexts_.Pw = texts_.Pw;
    if (column(Quantity::Pe) != kAbsent)
        rowTexts_.Pe = fields[column(Quantity::Pe)];
    if (column(Quantity::Me) != kAbsent)
        rowTexts_.Me = fields[column(Quantity::Me)];
}

// Pw from the row's humidity readings, as the window's box would take it.
void CurveCorrector::readHumidity(std::span<const std::string_view> fields) {
    const auto reading = [&](Quantity q) {
        return has(q) ? fields[column(q)] : std::string_view();
    };
    const HumidityTexts texts{.td = reading(Quantity::td),
                              .tw = reading(Quantity::tw),
                              .phi = reading(Quantity::phi),
                              .P = texts_.P};
    vapourReadings_ = humidityReadings(humidity_, texts);
    VapourFigure figure = vapourFigure(humidity_, texts, format_);
    vapourPw_ = std::move(figure.text);
    texts_.Pw = vapourPw_;
    impliedHumidity_ = figure.impliedHumidity;
}

// The values the row's advice is judged by: those the factor was computed
// from (every text it reads has parsed by now), a site condition given as an
// option read once for the run.
RowValues CurveCorrector::rowValues(std::span<const std::string_view> fields,
                                    calc::Engine engine) const {
    const auto site = [&](Quantity q, calc::Extended parsed) {
        const auto& known = optionValues_[static_cast<std::size_t>(q)];
        return known ? *known : parsed;
    };
    RowValues values{.engine = engine, .t = values_.t};
    values.P = site(Quantity::P, values_.P);
    values.Pw = site(Quantity::Pw, values_.Pw);
    values.r = site(Quantity::r, values_.r);
    if (has(Quantity::Vh) || options_.values[Quantity::Vh])
        values.Vh = site(Quantity::Vh, values_.Vh);
    if (has(Quantity::n))
        values.n = values_.n;
    if (has(Quantity::Gf))
        values.Gf = values_.Gf;
    if (psychrometer_ && has(Quantity::td))
        values.td = valueOf(fields[column(Quantity::td)]);
    if (psychrometer_ && has(Quantity::tw))
        values.tw = valueOf(fields[column(Quantity::tw)]);
    if (has(Quantity::phi))
        values.phi = valueOf(fields[column(Quantity::phi)]);
    return values;
}

void CurveCorrector::compute(std::span<const std::string_view> fields, RowResult& result) {
    const calc::Engine engine = [&] {
        try {
            return engineOf(fields);
        } catch (const RowFailure&) {
            rowTexts_ = RowTexts{}; // failed before any text was read
            throw;
        }
    }();
    rowTexts_.engine = engine == calc::Engine::Diesel ? "diesel" : "gasoline";
    readTexts(fields);

    bool boostBelowOne = false;
    calc::Correction c = calc::correctionFactor(
        engine, texts_, format_, [&boostBelowOne] { boostBelowOne = true; }, &values_,
        &knownValues_);
    if (c.outcome == calc::Correction::Outcome::NoFactorBelowUnityBoost)
        throw RowFailure{{.cause = RowError::Cause::DieselBoostBelowOne}};

    // a bad Pe or Me costs only its own result
    std::vector<RowError> errors;
    // the figures go straight into the result: a step that fails after
    // leaves a result of nothing but its error
    const std::optional<calc::Extended> Pe =
        corrected(c, Quantity::Pe, rowTexts_.Pe, result.Peo, errors);
    const std::optional<calc::Extended> Me =
        corrected(c, Quantity::Me, rowTexts_.Me, result.Meo, errors);

    AdviceSet advice;
    if (boostBelowOne)
        advice.add(Advice::BoostBelowOne);
    const calc::Extended t = values_.t;
    const RowValues judged = rowValues(fields, engine);
    judgeRow(judged, c, advice);
    if (impliedHumidity_ && has(Quantity::phi)) {
        const std::optional<calc::Extended>& phi = judged.phi;
        if (phi && humidityDisagrees(*impliedHumidity_, *phi))
            advice.add(Advice::HumidityMismatch);
    }
    result.PwUsed.clear();
    result.psUsed.clear();
    if (!vapourReadings_.empty()) {
        result.PwUsed = texts_.Pw;
        // the single the correction stored, written as fm is
        calc::generalText(c.ps, format_, result.psUsed);
    }
    RowPowers powers = completePowers(c, Pe, Me, result, errors, advice);
    writeConsumption(powers, fields, result, advice);
    result.uX.clear();
    result.UX.clear();
    result.UPeo.clear();
    result.UMeo.clear();
    result.Ubeo.clear();
    if (uncertain_)
        writeUncertainty(fields, c, t, powers, result, advice, errors);

    result.X = std::move(c.text);
    result.notes = advice;
    result.errors = std::move(errors);
    result.fm.clear();
    result.rule.reset();
    if (c.diesel) {
        writeEngineFactor(*c.diesel, result.fm);
        result.rule = c.diesel->regime;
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

} // namespace curve
