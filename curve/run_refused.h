#pragma once
// A run that cannot start: the settings do not fit the input (a missing or
// doubled column, a bad value for the whole run), or the input has nothing to
// correct. The kind and its values tell a program what resolves it; what()
// says the fact in English. Each program says what resolves it in its own
// words: the command line names its options (--sheet, --column, --ignore, --t),
// the curve window its controls.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "columns.h"
#include "phrased.h"

namespace curve {

class RunRefused : public PhrasedError {
public:
    enum class Kind {
        Settings,   // the settings do not fit this input
        EmptyInput, // not even a header line: no settings would help
        // The sheet asked for is not in the workbook: sheet() and sheets() say
        // which was asked and which there are.
        MissingSheet,
        // The sheet read (sheet(), the first: none was asked for) has no
        // header, and sheetWithHeader() has one; sheets() as above.
        HeaderOnAnotherSheet,
        // The header's column column() cannot be taken as it is: reading() says
        // why; otherColumn() is the column it clashes with (Duplicate, Stem), or
        // empty when a Stem's quantity comes from runValue(), its whole-run value.
        RefusedColumn,
        // The settings take column() (for quantity(), or passed through when
        // it has none), which the header does not have.
        NoSuchColumn,
        // The settings take column() for symbol(), which names no quantity.
        NoSuchQuantity,
        // The whole-run value of quantity() cannot be taken; what() says why.
        BadValue,
        // The run needs missing() (in the order of the quantity table) from a
        // column or a value for the whole run; Pw also from td with tw or phi
        // (all three under the calculator window's rule, pwWindowRule()).
        MissingQuantities,
    };

    // As for PhrasedError; the kind is Settings.
    explicit RunRefused(const std::string& message) : PhrasedError(message) {}
    RunRefused(std::string pattern, std::vector<std::string> arguments,
               const char* context = "curve")
        : PhrasedError(std::move(pattern), std::move(arguments), context) {}
    RunRefused(Kind kind, std::string pattern, std::vector<std::string> arguments)
        : PhrasedError(std::move(pattern), std::move(arguments)), kind_(kind) {}

    // The workbook has no sheet `sheet`; its sheets are `sheets`, in order.
    static RunRefused missingSheet(std::string sheet, std::vector<std::string> sheets);
    // The sheet `sheet` has no header naming the run's columns, `withHeader` has.
    static RunRefused headerOnAnotherSheet(std::string sheet, std::string withHeader,
                                           std::vector<std::string> sheets);

    // The column `reading` of the header `names` (at `at`) refused; `runValue`
    // is a Stem's whole-run value of its quantity, when that is where it comes from.
    static RunRefused refusedColumn(const ColumnReading& reading,
                                    std::span<const std::string> names, std::size_t at,
                                    std::string runValue);
    static RunRefused noSuchColumn(std::optional<Quantity> quantity, std::string column);
    static RunRefused noSuchQuantity(std::string symbol, std::string column);
    // `pattern` says why the whole-run value of `quantity` is not taken; its %1 is
    // the quantity (a program says it as its own setting), the others `rest`.
    static RunRefused badValue(Quantity quantity, const char* pattern,
                               std::vector<std::string> rest);
    static RunRefused missingQuantities(std::vector<Quantity> missing, bool pwWindowRule);

    Kind kind() const { return kind_; }
    const std::string& column() const { return column_; }
    const std::string& otherColumn() const { return otherColumn_; }
    const std::string& runValue() const { return runValue_; }
    const std::string& symbol() const { return symbol_; }
    const ColumnReading& reading() const { return reading_; }
    std::optional<Quantity> quantity() const { return quantity_; }
    const std::vector<Quantity>& missing() const { return missing_; }
    bool pwWindowRule() const { return pwWindowRule_; }
    const std::string& sheet() const { return sheet_; }
    const std::vector<std::string>& sheets() const { return sheets_; }
    const std::string& sheetWithHeader() const { return sheetWithHeader_; }

private:
    Kind kind_ = Kind::Settings;
    std::string sheet_;
    std::vector<std::string> sheets_;
    std::string sheetWithHeader_;
    std::string column_, otherColumn_, runValue_, symbol_;
    ColumnReading reading_;
    std::optional<Quantity> quantity_;
    std::vector<Quantity> missing_;
    bool pwWindowRule_ = false;
};

// The symbols of the quantity table, in its order.
std::vector<std::string> quantitySymbols();

// The sheet's name as messages show it, in single quotes.
std::string quotedSheet(const std::string& name);
// The names as one list argument of a message (listed()), each quoted.
std::string quotedSheets(const std::vector<std::string>& names);

} // namespace curve
