#pragma once
// A measured curve, row by row: the columns a header names, the site
// conditions given once for the run, and for each row the figures the window
// would show for the same inputs. No files here, only texts in and texts out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/number_format.h"
#include "calc/vapour.h"
#include "phrased.h"

namespace curve {

// A run that cannot start: a missing or doubled column, a bad option value.
// `pattern` is an English text with %1, %2 ... for `arguments` (names, values
// as written); what() is it filled in.
class UsageError : public PhrasedError {
public:
    using PhrasedError::PhrasedError;
};

class RowWords;

// Site conditions that hold for the whole run, as typed; a column of the same
// name, when the file has one, wins over them.
struct RunOptions {
    std::optional<calc::Engine> engine;
    std::optional<std::string> t, P, Pw, r, Vh;
    // Standard uncertainties for the whole run (--u-t ...), in each quantity's
    // own unit; a column u_t ... wins, as for the conditions above.
    struct Uncertainties {
        std::optional<std::string> t, P, Pw, r, Vh, n, Gf, Pe, Me;
    } u;
    // QUANTITY=HEADER as --column gives them: that header is the quantity's
    // column, whatever its name or unit says.
    std::vector<std::pair<std::string, std::string>> columns;
    // Headers passed through without a look at their names (--ignore).
    std::vector<std::string> ignored;
    // The words of the regime, advice and error columns; without them those
    // columns are empty and only RowResult's values say it.
    const RowWords* words = nullptr;
};

// The inputs a column can give, in this order everywhere: the u_ ones are the
// standard uncertainties of t ... Me.
// clang-format off
enum class Quantity {
    engine, t, P, Pw, r, Vh, n, Gf, Pe, Me, td, tw, phi,
    u_t, u_P, u_Pw, u_r, u_Vh, u_n, u_Gf, u_Pe, u_Me
};
// clang-format on
inline constexpr std::size_t kQuantities = 22;
inline constexpr std::size_t kUncertainties = 9;
std::string_view symbolOf(Quantity quantity);
std::optional<Quantity> quantityNamed(std::string_view symbol); // exactly as symbolOf writes it

// What a header's name says: which quantity, with which unit, or why not.
struct HeaderName {
    enum class Kind {
        Other,       // passed through
        Quantity,    // the quantity's column
        WrongUnit,   // the quantity's name with another unit
        CaseVariant, // a single letter in the other case (T beside t, u_T, U_t)
        Result,      // a result column's name (ours only when the file ends in them)
        Stem         // not the quantity's name but its word in it (温度1, 燃油): taken for
                     // nothing, and stops a run that has the quantity from elsewhere
    };
    Kind kind = Kind::Other;
    Quantity quantity = Quantity::engine;
    std::string unit; // as written, when there is one
};
HeaderName readHeaderName(std::string_view name);

// A field of a units line below the header: a unit as benches write them
// (kW, g/s, r/min, [kPa], ...), which need not be one the run takes.
bool looksLikeUnit(std::string_view field);

// How a run reads one header column. No words: fenquar-batch and the curve
// window say it each in their own.
struct ColumnReading {
    enum class Kind {
        Quantity, // taken as `quantity`
        Passed,   // not a quantity of the run: copied through
        Ignored,  // copied through as --ignore asks
        Replaced, // a result column of an earlier run: the new results take its place
        Refused   // the run cannot start while it is there; `refusal` says why
    };
    enum class Refusal {
        None,
        WrongUnit,           // `quantity`'s name with another `unit`
        CaseVariant,         // a single letter in the other case (T beside t)
        ExpandedUncertainty, // U_t: an expanded uncertainty where standard ones are taken
        Duplicate,           // `quantity` is given by the column `other` already
        Stem // a quantity's word in a name not taken (温度2), while `quantity` comes from the
             // column `other`, or from its option when `other` is the header's width
    };
    Kind kind = Kind::Passed;
    Quantity quantity = Quantity::engine; // taken, or the one a refusal is about
    Refusal refusal = Refusal::None;
    std::string unit;      // as written, in the name or on the units line
    std::size_t other = 0; // for Duplicate and Stem
    bool mapped = false;   // by --column
};

// The option that gives `quantity` for the whole run (--t ... --u-Me), if there is one.
const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity);

// "gasoline"/"diesel" (any case) or 汽油机/柴油机, spaces around allowed.
std::optional<calc::Engine> engineNamed(std::string_view name);

// Written instead of figures for a diesel row whose boost ratio is below 1:
// the window warns and computes nothing there.
inline constexpr std::string_view kDieselBoostBelowOne = "非增压柴油机r=1；增压柴油机r>1";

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
};
inline constexpr std::size_t kAdviceKinds = 15;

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

enum class ResultColumn { X, uX, UX, Peo, UPeo, Meo, UMeo, fm, regime, advice, error };
std::string_view columnName(ResultColumn column);

// The texts a row's figures were computed from (the column's field or the
// option's value); valid until the next row.
struct RowTexts {
    std::string_view engine; // "gasoline", "diesel", or empty when not known
    std::string_view t, P, Pw, r, Vh, n, Gf, Pe, Me;
};

// Why a field, or the row, has no figure.
struct RowError {
    enum class Cause : std::uint8_t {
        Message,        // `detail` as it is: the window's own message, or the reader's
        UnknownEngine,  // `detail` is the engine text
        LongRow,        // `detail` is the row's count of fields, `expected` the header's
        NegativeUncertainty, // `detail` is the text
        // the window's bare fault (in `detail`), with what in the row caused it
        DryPressureNotPositive, // Pw >= P, so P - Pw <= 0
        AbsoluteTemperatureNotPositive, // t <= -273 °C
        ZeroSpeed,              // n = 0: the delivery divides by zero
        ZeroDisplacement,       // Vh = 0: the same
        MalformedRecord,        // the row is not valid CSV; `detail` says why (a text of the
                                // catalogue)
    };
    std::optional<Quantity> quantity{}; // the field named before the text; none for the row
    Cause cause = Cause::Message;
    std::string detail{};
    std::string expected{};
    bool operator==(const RowError&) const = default;
};

struct RowResult {
    // The texts of the output's columns; regime, advice and error in the
    // language of the run's RowWords (empty without words).
    std::string X, Peo, Meo, fm, regime, advice, error;
    // Standard and expanded (k = 2) uncertainty of X, expanded of Peo and Meo;
    // empty unless the run was given uncertainties.
    std::string uX, UX, UPeo, UMeo;
    // The same as values, for a program to say in its own words.
    std::optional<calc::EngineFactorRegime> rule; // a diesel row's fm rule
    AdviceSet notes;
    std::vector<RowError> errors; // in the order of the fields

    bool failed() const { return !errors.empty(); }
    const std::string& operator[](ResultColumn column) const;
};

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

class CurveCorrector {
public:
    // Finds the columns by name (surrounding blanks ignored); throws UsageError.
    // `format` is the decimal mark of the file's numbers, which the results use
    // too; the options may use "." either way. `units`, when the file has a
    // units line, holds its fields, each checked as a unit in the name would be.
    CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                   const calc::NumberFormat& format = {},
                   std::span<const std::string_view> units = {});
    // The same with the columns as readColumns read them, found once for the run.
    CurveCorrector(std::span<const std::string_view> header,
                   std::span<const ColumnReading> readings, const RunOptions& options,
                   const calc::NumberFormat& format = {});

    // What each column of `header` is taken for, refusals included. Throws
    // UsageError only for an option that names no column (--column, --ignore).
    static std::vector<ColumnReading> readColumns(std::span<const std::string_view> header,
                                                  const RunOptions& options,
                                                  std::span<const std::string_view> units = {});

    // How many of the names are, or look like, the run's columns: a line with
    // two is taken for the header.
    static std::size_t quantityNames(std::span<const std::string_view> header,
                                     const RunOptions& options);

    // Where each quantity comes from, for the line at the start of the run.
    std::string sources() const;
    // The input's columns written back: all but the results of an earlier run
    // of ours (a file that ends in our result columns, in our order).
    const std::vector<std::size_t>& echoedColumns() const { return echoed_; }
    // The name each result column is written under: its own, or, beside an
    // input column of that name that is not ours, "fenquar_" and it.
    const std::vector<std::string>& resultNames() const { return resultNames_; }
    // The results so renamed: (our name, the name written).
    const std::vector<std::pair<std::string, std::string>>& renamedResults() const {
        return renamed_;
    }
    // The columns whose fields are numbers.
    std::vector<std::size_t> numericColumns() const;
    const RowTexts& rowTexts() const { return rowTexts_; }

    // A row of nothing but blanks: copied, no figures.
    static bool blank(std::span<const std::string_view> fields);

    // Which results follow the input's own columns, in order: X, Peo and Meo
    // when the input has Pe and Me, fm and regime unless the run is all
    // gasoline, advice, error. Given any uncertainty, u_X and U_X follow X,
    // U_Peo follows Peo and U_Meo Meo.
    const std::vector<ResultColumn>& resultColumns() const { return resultColumns_; }
    std::size_t inputWidth() const { return width_; }

    // The figures for one row, or its error. `fields` are the row's fields in
    // the header's order; missing ones at the end are empty, and so are fields
    // of blanks.
    void correct(std::span<const std::string_view> fields, RowResult& result);

    // A row that could not be read as CSV fields gets just this error; `reason`
    // is csv::Record::malformed.
    void failRecord(std::string_view reason, RowResult& result) const;

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    void compute(std::span<const std::string_view> fields, RowResult& result);
    void failWithFault(const calc::FloatingPointError& e, RowResult& result);
    void writeTexts(RowResult& result) const;
    void judge(std::span<const std::string_view> fields, const calc::Correction& c,
               calc::Engine engine, calc::Extended t, AdviceSet& advice) const;
    // A text's value; nothing for one that is blank or no number.
    std::optional<calc::Extended> valueOf(std::string_view text) const;
    std::optional<calc::Extended> corrected(const calc::Correction& c, Quantity measured,
                                            std::string_view text, std::string& figure,
                                            std::vector<RowError>& errors) const;
    void writeUncertainty(std::span<const std::string_view> fields, const calc::Correction& c,
                          calc::Extended t, const std::optional<calc::Extended>& Pe,
                          const std::optional<calc::Extended>& Me, RowResult& result,
                          AdviceSet& advice, std::vector<RowError>& errors) const;
    void writeEngineFactor(const calc::DieselDetails& diesel, std::string& text);
    std::string_view textOf(std::span<const std::string_view> fields, Quantity quantity,
                            const std::optional<std::string>& option) const;
    bool has(Quantity quantity) const { return column(quantity) != kAbsent; }
    std::size_t& column(Quantity quantity) { return columns_[static_cast<std::size_t>(quantity)]; }
    std::size_t column(Quantity quantity) const {
        return columns_[static_cast<std::size_t>(quantity)];
    }

    std::size_t width_ = 0;
    std::array<std::size_t, kQuantities> columns_;
    std::vector<std::string> headers_; // as written, for the sources line
    bool psychrometer_ = false;
    RunOptions options_;
    bool uncertain_ = false; // any u option or column: the run writes the uncertainty figures
    std::array<calc::Extended, kUncertainties> optionUncertainties_{}; // of u_t ... u_Me
    std::vector<ResultColumn> resultColumns_;
    std::vector<std::size_t> echoed_;
    std::vector<std::string> resultNames_;
    std::vector<std::pair<std::string, std::string>> renamed_;
    std::array<std::string, 3> regimeWords_;                // by EngineFactorRegime
    std::array<std::string, kAdviceKinds> adviceWords_;     // by Advice
    std::string adviceSeparator_ = "; ";
    // the values of the options that give a quantity for every row, read once
    std::array<std::optional<calc::Extended>, kQuantities> optionValues_{};
    bool vapourRead_ = false; // the row's Pw came from td, tw, phi
    std::vector<std::string_view> padded_; // a short or blank-filled row, completed
    RowTexts rowTexts_;

    const calc::NumberFormat format_;
    calc::CorrectionTexts texts_; // kept between rows so their storage is reused
    calc::VapourTexts vapourTexts_;
    std::string fixedLowFm_, fixedHighFm_;
    std::string Peo_, Meo_; // the next row's, in the storage of the row before
};

} // namespace curve
