#pragma once
// A measured curve, row by row: the columns a header names, the site
// conditions given once for the run, and for each row the figures the window
// would show for the same inputs. No files here, only texts in and texts out.

#include <array>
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

namespace batch {

// A run that cannot start: a missing or doubled column, a bad option value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
        Result       // a result column of an earlier run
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
        Duplicate            // `quantity` is given by the column `other` already
    };
    Kind kind = Kind::Passed;
    Quantity quantity = Quantity::engine; // taken, or the one a refusal is about
    Refusal refusal = Refusal::None;
    std::string unit;      // as written, in the name or on the units line
    std::size_t other = 0; // for Duplicate
    bool mapped = false;   // by --column
};

// The option that gives `quantity` for the whole run (--t ... --u-Me), if there is one.
const std::optional<std::string>* runOption(const RunOptions& options, Quantity quantity);

// "gasoline"/"diesel" (any case) or 汽油机/柴油机, spaces around allowed.
std::optional<calc::Engine> engineNamed(std::string_view name);

// Written instead of figures for a diesel row whose boost ratio is below 1:
// the window warns and computes nothing there.
inline constexpr std::string_view kDieselBoostBelowOne = "非增压柴油机r=1；增压柴油机r>1";

// The advice of a diesel row whose qc lies within 2 u(qc) of a regime boundary.
inline constexpr std::string_view kFirstOrderOnly = "qc near 40 or 65: u_X first-order only";

enum class ResultColumn { X, uX, UX, Peo, UPeo, Meo, UMeo, fm, regime, advice, error };
std::string_view columnName(ResultColumn column);

// The texts a row's figures were computed from (the column's field or the
// option's value); valid until the next row.
struct RowTexts {
    std::string_view engine; // "gasoline", "diesel", or empty when not known
    std::string_view t, P, Pw, r, Vh, n, Gf, Pe, Me;
};

struct RowResult {
    std::string X, Peo, Meo, fm, regime, advice, error;
    // Standard and expanded (k = 2) uncertainty of X, expanded of Peo and Meo;
    // empty unless the run was given uncertainties.
    std::string uX, UX, UPeo, UMeo;

    bool failed() const { return !error.empty(); }
    const std::string& operator[](ResultColumn column) const;
};

class CurveCorrector {
public:
    // Finds the columns by name (surrounding blanks ignored); throws UsageError.
    // `format` is the decimal mark of the file's numbers, which the results use
    // too; the options may use "." either way. `units`, when the file has a
    // units line, holds its fields, each checked as a unit in the name would be.
    CurveCorrector(std::span<const std::string_view> header, const RunOptions& options,
                   const calc::NumberFormat& format = {},
                   std::span<const std::string_view> units = {});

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
    // The input's columns written back: all but the results of an earlier run.
    const std::vector<std::size_t>& echoedColumns() const { return echoed_; }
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

    // A row that could not be read as CSV fields gets just this message.
    static void fail(std::string_view message, RowResult& result);

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    void compute(std::span<const std::string_view> fields, RowResult& result);
    std::optional<calc::Extended> corrected(const calc::Correction& c, Quantity measured,
                                            std::string_view text, std::string& figure,
                                            std::string& errors) const;
    void writeUncertainty(std::span<const std::string_view> fields, const calc::Correction& c,
                          calc::Extended t, const std::optional<calc::Extended>& Pe,
                          const std::optional<calc::Extended>& Me, RowResult& result,
                          std::string& advice, std::string& errors) const;
    std::string named(const calc::FloatingPointError& e) const;
    void writeEngineFactor(const calc::DieselDetails& diesel, std::string& text);
    std::string_view textOf(std::span<const std::string_view> fields, Quantity quantity,
                            const std::optional<std::string>& option) const;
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
    std::vector<std::string_view> padded_; // a short or blank-filled row, completed
    RowTexts rowTexts_;

    const calc::NumberFormat format_;
    calc::CorrectionTexts texts_; // kept between rows so their storage is reused
    calc::VapourTexts vapourTexts_;
    std::string fixedLowFm_, fixedHighFm_;
    std::string Peo_, Meo_; // the next row's, in the storage of the row before
};

} // namespace batch
