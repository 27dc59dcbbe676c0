#pragma once
// What a row's correction gives: the result columns, the advice and the errors
// as values, the texts written for them, and the words a program says them in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/correction.h"
#include "calc/faults.h"
#include "quantities.h"

namespace curve {

// The English of Advice::FirstOrderOnly, as earlier runs wrote it.
inline constexpr std::string_view kFirstOrderOnly = "qc near 40 or 65: u_X first-order only";

// Why a row's figures deserve a second look. The figures are still written; the
// row has not failed. The programs say them in words (RowWords), in this order.
enum class Advice : std::uint8_t {
    BoostBelowOne,           // a gasoline row's r below 1
    IntakeOutsideRange,      // t outside 10 to 40 °C, the method's range
    DryPressureOutsideRange, // ps = P - Pw outside 80 to 110 kPa
    FactorOutsideRange,      // X outside 0.9 to 1.1
    FirstOrderOnly,          // a diesel row's qc near 40 or 65: u_X first-order only
    // values no bench measures: a slipped unit, a typing error
    FuelNotPositive,         // Gf <= 0
    SpeedNotPositive,        // n <= 0
    DisplacementImplausible, // Vh outside 0.05 to 100 L (mL typed as L)
    VapourNegative,          // Pw < 0
    VapourNotBelowPressure,  // Pw >= P
    PressureImplausible,     // P outside 50 to 120 kPa
    TemperatureImplausible,  // t outside -40 to 60 °C
    DeliveryImplausible,     // a charged diesel's qc outside 5 to 200 mg per cycle and litre
    WetAboveDry,             // tw > td
    HumidityImplausible,     // phi outside 0 to 100 %
    // a full-load test's own figures that disagree
    PowerTorqueMismatch, // Pe and pi Me n / 30000 differ by more than 2 %
    ConsumptionMismatch, // the file's be and 1000 Gf / Pe differ by more than 2 %
    HumidityMismatch,    // the phi the psychrometer implies is 10 points off the given phi
};
inline constexpr std::size_t kAdviceKinds = 18;

// The advice of one row, a bit for each.
class AdviceSet {
public:
    void add(Advice a) { bits_ |= bit(a); }
    bool has(Advice a) const { return (bits_ & bit(a)) != 0; }
    bool empty() const { return bits_ == 0; }
    void clear() { bits_ = 0; }
    bool operator==(const AdviceSet&) const = default;
    std::uint32_t bits() const { return bits_; }

private:
    static std::uint32_t bit(Advice a) { return std::uint32_t{1} << static_cast<unsigned>(a); }
    std::uint32_t bits_ = 0;
};

// Before the name of a result column of ours written beside an input column of that name.
inline constexpr std::string_view kRenamedPrefix = "fenquar_";

// Pw_used: Pw as computed from td, tw, phi, and ps_used the dry-air pressure
// P - Pw the correction took from it; Pe and Me: computed from the other
// and n where the input lacks one; be, beo: specific fuel consumption, g/(kW·h).
// clang-format off
enum class ResultColumn {
    X, uX, UX, PwUsed, psUsed, Pe, Peo, UPeo, Me, Meo, UMeo, be, beo, Ubeo, fm, regime, advice, error
};
// clang-format on
std::string_view columnName(ResultColumn column);
// Whether a result column holds a number text (all but regime, advice and error).
constexpr bool holdsNumber(ResultColumn column) {
    return column != ResultColumn::regime && column != ResultColumn::advice &&
           column != ResultColumn::error;
}
// The bytes a number text of a result column is made of, besides the decimal
// mark: digits, a minus sign, the E of an exponent (calc's general and fixed
// texts), and the NAN and INF of an uncertainty that is no finite figure. A
// superset is harmless: it only makes writers look at more texts.
inline constexpr std::string_view kNumberTextBytes = "0123456789+-EINAF";
// The result column of that name, as columnName writes it.
std::optional<ResultColumn> resultColumnNamed(std::string_view name);

// Why a field, or the row, has no figure.
struct RowError {
    enum class Cause : std::uint8_t {
        Fault,               // the calculation's `fault` (a text that is no number: `detail`)
        DieselBoostBelowOne, // a diesel row's r below 1: the window warns and computes nothing
        UnknownEngine,       // `detail` is the engine text
        LongRow,             // the row has `fields` fields, the header `headerFields`
        NegativeUncertainty, // `detail` is the text
        // the calculation's `fault` on texts that read, with what in the row caused it
        DryPressureNotPositive,         // Pw >= P, so P - Pw <= 0
        AbsoluteTemperatureNotPositive, // t <= -273 °C
        ZeroSpeed,                      // n = 0: the delivery divides by zero
        ZeroDisplacement,               // Vh = 0: the same
        MalformedRecord, // the row is not valid CSV; `detail` says why (a text of the
                         // catalogue, the CSV reader's)
        // a workbook's cell, `detail` its reference (E5)
        PercentCell,       // formatted as a percentage for a quantity that is not one
        UncomputedFormula, // a formula whose value was never saved
    };
    std::optional<Quantity> quantity{}; // the field named before the text; none for the row
    Cause cause = Cause::Fault;
    calc::Fault fault = calc::Fault::InvalidOperation;
    std::string detail{};
    std::size_t fields = 0, headerFields = 0;
    bool operator==(const RowError&) const = default;

    // The calculation's fault, from a field's text or the row's arithmetic.
    static RowError of(const calc::FloatingPointError& fault,
                       std::optional<Quantity> quantity = std::nullopt);
};

// The texts a row's figures were computed from (the column's field or the
// option's value), as views (valid until the next row) or kept.
template <class Text> struct BasicRowTexts {
    Text engine; // "gasoline", "diesel", or empty when not known
    Text t, P, Pw, r, Vh, n, Gf, Pe, Me;

    template <class Other> void assign(const BasicRowTexts<Other>& other) {
        engine = other.engine;
        t = other.t, P = other.P, Pw = other.Pw, r = other.r, Vh = other.Vh;
        n = other.n, Gf = other.Gf, Pe = other.Pe, Me = other.Me;
    }
};
using RowTexts = BasicRowTexts<std::string_view>;

struct RowResult {
    // The texts of the output's columns; regime, advice and error in the
    // language of the run's RowWords (empty without words).
    std::string X, Peo, Meo, fm, regime, advice, error;
    // Pw as computed (empty where the row gave it) and the ps stored from it, Pe
    // or Me computed from the other and n, and the specific fuel consumption,
    // measured and corrected.
    std::string PwUsed, psUsed, Pe, Me, be, beo;
    // Standard and expanded (k = 2) uncertainty of X, expanded of Peo, Meo and
    // beo; empty unless the run was given uncertainties.
    std::string uX, UX, UPeo, UMeo, Ubeo;
    // The same as values, for a program to say in its own words.
    std::optional<calc::EngineFactorRegime> rule; // a diesel row's fm rule
    AdviceSet notes;
    std::vector<RowError> errors; // in the order of the fields

    bool failed() const { return !errors.empty(); }
    const std::string& operator[](ResultColumn column) const;
};

namespace detail {
// The texts of RowResult in the order of ResultColumn (checked in
// row_result.cpp): looked up for every field written, so inline.
inline constexpr std::string RowResult::*kResultTexts[] = {
    &RowResult::X,      &RowResult::uX,   &RowResult::UX,   &RowResult::PwUsed,
    &RowResult::psUsed, &RowResult::Pe,   &RowResult::Peo,  &RowResult::UPeo,
    &RowResult::Me,     &RowResult::Meo,  &RowResult::UMeo, &RowResult::be,
    &RowResult::beo,    &RowResult::Ubeo, &RowResult::fm,   &RowResult::regime,
    &RowResult::advice, &RowResult::error};
} // namespace detail

inline const std::string& RowResult::operator[](ResultColumn column) const {
    return this->*detail::kResultTexts[static_cast<std::size_t>(column)];
}

// The words of a row's results in one language. The curve core has none; a
// program hands its own (i18n's curveWords()) to the run through RunOptions.
class RowWords {
public:
    virtual ~RowWords() = default;
    virtual std::string regime(calc::EngineFactorRegime regime) const = 0;
    virtual std::string advice(Advice advice) const = 0;
    // One error, with its quantity's symbol before it ("Gf: ...").
    virtual std::string error(const RowError& error) const = 0;
    // Any other text the run tells people (the line that says what was found):
    // `pattern` is English, marked with QT_TRANSLATE_NOOP("curve", ...), with
    // %1 ... for `arguments`.
    virtual std::string phrase(const char* pattern,
                               const std::vector<std::string>& arguments) const = 0;
    // Between the items of a row's advice: "; " in English.
    virtual std::string adviceSeparator() const { return "; "; }
};

// The phrase in `words`, or in English without them.
std::string phrase(const RowWords* words, const char* pattern,
                   const std::vector<std::string>& arguments = {});

// In the order of Advice or of the errors, as the CSV has them: the advice
// joined by the words' separator, the errors by "; ".
std::string adviceText(const AdviceSet& advice, const RowWords& words);
std::string errorText(const std::vector<RowError>& errors, const RowWords& words);

} // namespace curve
