// The setup of a run's corrector, once before its rows: the columns taken
// from the header, each option checked and read once, the columns the run
// cannot do without, the result columns and their names, the words asked for.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "columns.h"
#include "corrector.h"
#include "field_text.h"
#include "run_refused.h"
#include "shown_text.h"
#include "uncertainty.h"

namespace curve {

// Builds the corrector once, before any row. The first constructor reads the columns from the
// header and the units line, then hands them to the second, which runs the setup steps in a fixed
// order. takeColumns fills columns_ and sets the humidity and computed-power flags, which the
// later steps read. readOptions rewrites the decimal mark of options_ so that readOptionValues can
// parse them with format_. A refused column, a bad option value or a missing quantity throws
// RunRefused, so any corrector that gets built has every quantity requireColumns asks for.
CurveCorrector::CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                               const calc::NumberFormat& format,
                               std::span<const std::string_view> units)
    : CurveCorrector(header, readColumns(header, options, units), options, format) {}

CurveCorrector::CurveCorrector(std::span<const std::string_view> header,
                               std::span<const ColumnReading> readings, const RunOptions& options,
                               const calc::NumberFormat& format)
    : width_(header.size()), options_(options), format_(format) {
    // The order matters. readOptions counts uncertainty columns from columns_. requireColumns and
    // chooseResults read the flags set by takeColumns and the uncertain_ flag set by readOptions.
    // readOptionValues needs the options already rewritten to the file's decimal mark.
    takeColumns(header, readings);
    readOptions();
    requireColumns();
    chooseResults();
    takeWords();
    // There is one slot for each header field and one text for each --unit conversion, allocated
    // once so that every row writes into the same storage.
    padded_.resize(width_);
    converted_.resize(conversions_.size());
    readOptionValues();
}

void CurveCorrector::takeColumns(std::span<const std::string_view> header,
                                 std::span<const ColumnReading> readings) {
    // kAbsent marks a quantity that has no column; has() compares against it.
    columns_.fill(kAbsent);
    for (std::string_view field : header)
        headers_.emplace_back(trimmed(field));
    refuseColumns(readings, headers_, options_);
    // readings is indexed by header position up to width_, so it must hold one reading for each
    // header field.
    for (std::size_t i = 0; i < width_; ++i) {
        const ColumnReading& reading = readings[i];
        switch (reading.kind) {
        case ColumnReading::Kind::Passed:
        case ColumnReading::Kind::Ignored:
            // Passed and ignored columns are written back unchanged; only replaced ones, and the
            // refused ones that never get here, drop out of echoed_.
            echoed_.push_back(i);
            break;
        case ColumnReading::Kind::Replaced:
            break; // an earlier run's result: the new one replaces it
        case ColumnReading::Kind::Refused:
            break; // refuseColumns has thrown for every one with a refusal
        case ColumnReading::Kind::Quantity:
            column(reading.quantity) = i;
            echoed_.push_back(i);
            // A quantity column is read and also echoed. Its index goes into conversions_ only
            // when --unit gave it a conversion.
            if (reading.conversion)
                conversions_.emplace_back(i, reading.conversion);
            break;
        }
    }
    // None means that no humidity readings stand in for Pw, so Pw must come from its own column or
    // option, as requireColumns checks.
    humidity_ =
        humiditySource(has(Quantity::td), has(Quantity::tw), has(Quantity::phi), options_.pwRule);
    psychrometer_ = humidity_ != HumiditySource::None;
    // At most one of these holds. Columns Me and n without Pe set computePe_. With both Pe and Me,
    // or without n, both stay false.
    computePe_ = !has(Quantity::Pe) && has(Quantity::Me) && has(Quantity::n);
    computeMe_ = !has(Quantity::Me) && has(Quantity::Pe) && has(Quantity::n);
}

// Each option checked once, for the run; the uncertainties kept as values.
void CurveCorrector::readOptions() {
    // Options are changed in place in the run's own copy. For example, with separator "," the
    // option "1.5" becomes "1,5". The search resumes after the inserted separator, so a separator
    // that itself contains "." is not rewritten again.
    for (const QuantityInfo& info : quantityTable()) {
        std::optional<std::string>* value = runOption(options_, info.quantity);
        if (!value || !*value)
            continue;
        // a command line is written with "."; the figures carry the file's mark
        if (format_.decimalSeparator != ".")
            for (std::size_t at = (*value)->find('.'); at != std::string::npos;
                 at = (*value)->find('.', at + format_.decimalSeparator.size()))
                (*value)->replace(at, 1, format_.decimalSeparator);
        // Uncertainty options are parsed into optionUncertainties_ now. A negative value gets its
        // own message and any other problem gets the fault's text; both refuse the run.
        if (isUncertainty(info.quantity)) {
            const std::optional<RowError> problem = readUncertainty(
                **value, format_, optionUncertainties_[uncertaintyIndex(info.quantity)]);
            if (problem && problem->cause == RowError::Cause::NegativeUncertainty)
                throw RunRefused::badValue(info.quantity,
                                           QT_TRANSLATE_NOOP("curve",
                                                             "%1: %2 is negative: an uncertainty "
                                                             "is zero or more."),
                                           {quoted(**value)});
            if (problem)
                throw RunRefused::badValue(info.quantity, QT_TRANSLATE_NOOP("curve", "%1: %2"),
                                           {calc::errorBoxText(calc::faultMessage(
                                               problem->fault, shownText(problem->detail)))});
            // Any accepted uncertainty option turns on the uncertainty columns, zero included.
            uncertain_ = true;
            continue;
        }
        // Other options are only checked here to see that they parse; the parsed value is dropped,
        // and readOptionValues parses P, Pw, r and Vh again to keep them.
        try {
            calc::parseSingle(**value, format_);
        } catch (const calc::FloatingPointError& e) {
            throw RunRefused::badValue(info.quantity, QT_TRANSLATE_NOOP("curve", "%1: %2"),
                                       {faultText(e)});
        }
    }
    // This relies on the kUncertainties uncertainty quantities following kFirstUncertainty without
    // a gap.
    for (std::size_t i = 0; i < kUncertainties; ++i)
        uncertain_ =
            uncertain_ || columns_[static_cast<std::size_t>(kFirstUncertainty) + i] != kAbsent;
}

void CurveCorrector::requireColumns() const {
    // Every missing quantity is collected before throwing, so one refusal names them all.
    std::vector<Quantity> missing;
    const auto require = [&](bool present, Quantity q) {
        if (!present)
            missing.push_back(q);
    };
    // A quantity counts as given by its column or by an option value. n and Gf must be columns,
    // and engine may come from --engine.
    const auto given = [&](Quantity q) { return has(q) || options_.values[q].has_value(); };
    require(has(Quantity::engine) || options_.engine.has_value(), Quantity::engine);
    require(given(Quantity::t), Quantity::t);
    require(given(Quantity::P), Quantity::P);
    require(given(Quantity::Pw) || psychrometer_, Quantity::Pw);
    // A run where any row may be diesel needs r, Vh, n and Gf as well.
    if (!allGasoline()) {
        require(given(Quantity::r), Quantity::r);
        require(given(Quantity::Vh), Quantity::Vh);
        require(has(Quantity::n), Quantity::n);
        require(has(Quantity::Gf), Quantity::Gf);
    }
    if (!missing.empty())
        throw RunRefused::missingQuantities(std::move(missing), options_.pwRule == PwRule::Window);
}

bool CurveCorrector::allGasoline() const {
    // With an engine column each row names its own engine, so such a run is never all gasoline,
    // whatever --engine says.
    return !has(Quantity::engine) && options_.engine == calc::Engine::Gasoline;
}

void CurveCorrector::chooseResults() {
    // Results are written in the order pushed here, and resultNames_ below is built in the same
    // order, index for index.
    resultColumns_.push_back(ResultColumn::X);
    if (uncertain_) {
        resultColumns_.push_back(ResultColumn::uX);
        resultColumns_.push_back(ResultColumn::UX);
    }
    if (psychrometer_) {
        resultColumns_.push_back(ResultColumn::PwUsed);
        resultColumns_.push_back(ResultColumn::psUsed);
    }
    if (computePe_)
        resultColumns_.push_back(ResultColumn::Pe);
    if (hasPower()) {
        resultColumns_.push_back(ResultColumn::Peo);
        if (uncertain_)
            resultColumns_.push_back(ResultColumn::UPeo);
    }
    if (computeMe_)
        resultColumns_.push_back(ResultColumn::Me);
    if (hasTorque()) {
        resultColumns_.push_back(ResultColumn::Meo);
        if (uncertain_)
            resultColumns_.push_back(ResultColumn::UMeo);
    }
    // be and beo need a fuel flow and a power, either given or computed.
    if (has(Quantity::Gf) && hasPower()) {
        resultColumns_.push_back(ResultColumn::be);
        resultColumns_.push_back(ResultColumn::beo);
        if (uncertain_)
            resultColumns_.push_back(ResultColumn::Ubeo);
    }
    if (!allGasoline()) {
        resultColumns_.push_back(ResultColumn::fm);
        resultColumns_.push_back(ResultColumn::regime);
    }
    resultColumns_.push_back(ResultColumn::advice);
    resultColumns_.push_back(ResultColumn::error);
    // ours are renamed where a column we keep has the name
    for (ResultColumn result : resultColumns_) {
        std::string name(columnName(result));
        // Only echoed columns count, so a replaced result of an earlier run with the same name
        // forces no rename.
        const auto taken = [&](const std::string& candidate) {
            return std::any_of(echoed_.begin(), echoed_.end(),
                               [&](std::size_t i) { return headers_[i] == candidate; });
        };
        if (taken(name)) {
            const std::string base = std::string(kRenamedPrefix) + name;
            name = base;
            // For example, with kept columns "X" and kRenamedPrefix plus "X", ours is written as
            // kRenamedPrefix plus "X_2".
            for (int n = 2; taken(name); ++n)
                name = base + "_" + std::to_string(n);
            // These pairs are listed at the end of the sources line.
            renamed_.emplace_back(std::string(columnName(result)), name);
        }
        resultNames_.push_back(std::move(name));
    }
}

// The regime and advice texts are the same for every row: asked for once.
void CurveCorrector::takeWords() {
    // Without words, the regime and advice words stay empty and the separator stays "; ".
    if (!options_.words)
        return;
    // Each array is indexed by its enum's value, counted from zero up to the array's size.
    for (std::size_t i = 0; i < regimeWords_.size(); ++i)
        regimeWords_[i] = options_.words->regime(static_cast<calc::EngineFactorRegime>(i));
    for (std::size_t i = 0; i < kAdviceKinds; ++i)
        adviceWords_[i] = options_.words->advice(static_cast<Advice>(i));
    adviceSeparator_ = options_.words->adviceSeparator();
}

void CurveCorrector::readOptionValues() {
    // the options that stand for a column throughout the run (Pw only where
    // td, tw and phi do not stand in for it)
    for (const Quantity q : {Quantity::P, Quantity::Pw, Quantity::r, Quantity::Vh}) {
        const std::optional<std::string>* option = runOption(options_, q);
        // An option counts only where no column gives the quantity. Pw's option is skipped while
        // humidity readings supply Pw, and a blank option stays nothing.
        if (!has(q) && option && *option && !(q == Quantity::Pw && psychrometer_))
            optionValues_[static_cast<std::size_t>(q)] = valueOf(**option);
    }
    // the factor takes them as parsed here (the same text, the same format)
    // rather than parsing each on every row
    const auto known = [this](Quantity q) { return optionValues_[static_cast<std::size_t>(q)]; };
    knownValues_ = {.P = known(Quantity::P),
                    .Pw = known(Quantity::Pw),
                    .r = known(Quantity::r),
                    .Vh = known(Quantity::Vh)};
}

} // namespace curve
