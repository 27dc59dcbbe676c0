/*
 * Turns the curve core's errors into fenquar-batch's messages and names the command-line options
 * that would get past each one. said is the way in: a RunRefused goes to refusalText, which hands
 * sheet, column and missing-quantity refusals to their own helpers, and an InputError goes to
 * inputText. Any other error, or a kind with nothing to add, falls back to words::messageText and
 * the core's own words. Every pattern is marked for the "batch" translation context and filled
 * through a PhrasedError, so %1, %2 and so on take the arguments in order.
 */
#include "refusal_words.h"

#include <vector>

#include "curve_words.h"
#include "field_text.h"
#include "input_error.h"
#include "quantities.h"
#include "run_refused.h"
#include "words.h"

namespace cli {

namespace {

using curve::Quantity;
using curve::RunRefused;

// Wrapping the pattern in a PhrasedError of context "batch" lets messageText translate it and fill
// it the same way as every other message.
std::string say(const char* pattern, std::vector<std::string> arguments) {
    return words::messageText(curve::PhrasedError(pattern, std::move(arguments), "batch"));
}

// Handles two kinds. A sheet that is missing lists the workbook's sheets. Otherwise the header is
// on another sheet, and that sheet's name is given unquoted as %3 so it can follow --sheet as
// typed.
std::string sheetText(const RunRefused& refused) {
    if (refused.kind() == RunRefused::Kind::MissingSheet)
        return say(QT_TRANSLATE_NOOP("batch", "--sheet: the workbook has no sheet %1; it has %2"),
                   {curve::quotedSheet(refused.sheet()), curve::quotedSheets(refused.sheets())});
    return say(QT_TRANSLATE_NOOP("batch", "the sheet %1 has no header naming the run's columns, "
                                          "the sheet %2 has: give --sheet %3 (the workbook's "
                                          "sheets: %4)"),
               {curve::quotedSheet(refused.sheet()), curve::quotedSheet(refused.sheetWithHeader()),
                refused.sheetWithHeader(), curve::quotedSheets(refused.sheets())});
}

// A refused column, with the options that take it or pass it through.
std::string columnText(const RunRefused& refused) {
    using Refusal = curve::ColumnReading::Refusal;
    // Every case quotes the column and names the quantity by its symbol. The first allowed unit is
    // read only after the size check below.
    const curve::ColumnReading& reading = refused.reading();
    const std::string name = curve::quoted(refused.column());
    const std::string other = curve::quoted(refused.otherColumn());
    const std::string symbol(curve::symbolOf(reading.quantity));
    const std::string what(curve::infoOf(reading.quantity).what);
    const auto& allowed = curve::infoOf(reading.quantity).units;
    switch (reading.refusal) {
    case Refusal::WrongUnit:
        // A quantity without a unit has no unit to name, so the message says it has none instead.
        if (allowed.size() == 0)
            return say(QT_TRANSLATE_NOOP("batch", "the column %1 is in %2, but %3 has no unit; "
                                                  "nothing is converted: convert the column, or "
                                                  "if its values are right after all; map it with "
                                                  "--column %3=%1 or pass it through with "
                                                  "--ignore %1"),
                       {name, reading.unit, symbol});
        // This case is for a unit text that is really another quantity's unit, saved as
        // Windows-1252 and read as GB18030. %4 gives the unit it should have been.
        if (curve::westernUnitReadAsGb18030(reading))
            return say(QT_TRANSLATE_NOOP("batch", "the column %1 is in %2, which is how %3's unit "
                                                  "%4 saved as Windows-1252 reads as GB18030: "
                                                  "read the file as Windows-1252 (--encoding "
                                                  "Windows-1252)"),
                       {name, reading.unit, symbol, std::string(*allowed.begin())});
        // %4 is the first of the quantity's allowed units. allowed is known not to be empty here.
        return say(QT_TRANSLATE_NOOP("batch", "the column %1 is in %2, but %3 is in %4; nothing "
                                              "is converted: convert the column, or if its values "
                                              "are right after all; map it with --column %3=%1 or "
                                              "pass it through with --ignore %1"),
                   {name, reading.unit, symbol, std::string(*allowed.begin())});
    case Refusal::ExpandedUncertainty:
        return say(QT_TRANSLATE_NOOP("batch", "the column %1 looks like an expanded uncertainty, "
                                              "but the run takes standard ones (%2 = U / k, half "
                                              "of U for k = 2); nothing is converted: convert the "
                                              "column, or pass it through with --ignore %1"),
                   {name, symbol});
    case Refusal::CaseVariant:
        return say(QT_TRANSLATE_NOOP("batch", "the column %1 looks like %2 (%3) but is not taken, "
                                              "since a single letter keeps its case; map it with "
                                              "--column %2=%1 or pass it through with --ignore "
                                              "%1"),
                   {name, symbol, what});
    case Refusal::Duplicate:
        // When the same column is counted twice, no --ignore can choose between them, so the
        // core's own message stands.
        if (refused.otherColumn() == refused.column())
            return words::messageText(refused); // nothing an option changes
        return say(QT_TRANSLATE_NOOP("batch", "the columns %1 and %2 both give %3; pass one of "
                                              "them through with --ignore %1 or --ignore %2"),
                   {other, name, symbol});
    // %4 is the other column when there is one. Otherwise it is the option and the value the run
    // took from it.
    case Refusal::Stem:
        return say(QT_TRANSLATE_NOOP("batch", "the column %1 looks like %2 (%3), which the run "
                                              "takes from %4; take this column with --column "
                                              "%2=%1, or pass it through with --ignore %1"),
                   {name, symbol, what,
                    refused.otherColumn().empty()
                        ? curve::optionName(reading.quantity) + " " + refused.runValue()
                        : other});
    // A reading with no refusal adds nothing, so the core's message is used after the switch.
    case Refusal::None:
        break;
    }
    return words::messageText(refused);
}

// What the run still needs, each with the option that gives it.
std::string missingText(const RunRefused& refused) {
    // QT_TRANSLATE_NOOP only marks a pattern for extraction. The items are stored in English and
    // translated after the loop.
    std::vector<std::string> missing;
    for (Quantity q : refused.missing())
        switch (q) {
        case Quantity::engine:
            missing.emplace_back(QT_TRANSLATE_NOOP("batch", "engine (or --engine)"));
            break;
        case Quantity::t:
            missing.emplace_back(QT_TRANSLATE_NOOP("batch", "t (or --t)"));
            break;
        case Quantity::P:
            missing.emplace_back(QT_TRANSLATE_NOOP("batch", "P (or --P)"));
            break;
        case Quantity::Pw:
            // pwWindowRule decides which psychrometer readings are enough to derive Pw: all three,
            // or td with either tw or phi.
            missing.emplace_back(
                refused.pwWindowRule()
                    ? QT_TRANSLATE_NOOP("batch", "Pw (or --Pw, or td, tw and phi)")
                    : QT_TRANSLATE_NOOP("batch", "Pw (or --Pw, or td with tw or phi)"));
            break;
        case Quantity::r:
            missing.emplace_back(QT_TRANSLATE_NOOP("batch", "r (or --r)"));
            break;
        case Quantity::Vh:
            missing.emplace_back(QT_TRANSLATE_NOOP("batch", "Vh (or --Vh)"));
            break;
        // A quantity with no option of its own is named by its symbol alone.
        default:
            missing.emplace_back(curve::symbolOf(q));
            break;
        }
    // each item is looked up in the "batch" context with the pattern
    std::vector<std::string> said;
    for (const std::string& item : missing)
        said.push_back(words::translate("batch", item.c_str()));
    // The translated items are joined by curve::listed into %1.
    return say(QT_TRANSLATE_NOOP("batch", "missing columns: %1"), {curve::listed(said)});
}

std::string refusalText(const RunRefused& refused) {
    using Kind = RunRefused::Kind;
    switch (refused.kind()) {
    case Kind::MissingSheet:
    case Kind::HeaderOnAnotherSheet:
        return sheetText(refused);
    case Kind::RefusedColumn:
        return columnText(refused);
    case Kind::NoSuchColumn:
        // A refusal that carries a quantity came from --column; one without came from --ignore.
        return say(QT_TRANSLATE_NOOP("batch", "%1: the header has no column %2"),
                   {refused.quantity() ? "--column" : "--ignore", curve::quoted(refused.column())});
    case Kind::NoSuchQuantity:
        return say(QT_TRANSLATE_NOOP("batch", "--column: %1 is not one of %2"),
                   {curve::quoted(refused.symbol()), curve::listed(curve::quantitySymbols())});
    // arguments[0] holds the quantity in the core's words. It is replaced with the option's name
    // so the message points at what the user typed. The quantity must be set for this kind.
    case Kind::BadValue: {
        // the core's own pattern, with its quantity said as the option
        std::vector<std::string> arguments = refused.arguments();
        arguments[0] = curve::optionName(*refused.quantity());
        return words::messageText(curve::PhrasedError(refused.pattern(), std::move(arguments)));
    }
    case Kind::MissingQuantities:
        return missingText(refused);
    // Settings and empty-input refusals have no option to suggest, so the core's text is used.
    case Kind::Settings:
    case Kind::EmptyInput:
        break;
    }
    return words::messageText(refused);
}

// For each of these kinds the arguments are the line number and the encoding tried, used as %1 and
// %2.
std::string inputText(const curve::InputError& error) {
    using Kind = curve::InputError::Kind;
    const std::vector<std::string>& where = error.arguments();
    switch (error.kind()) {
    case Kind::WesternDegreeByte:
        return say(QT_TRANSLATE_NOOP("batch", "line %1: not valid %2; its byte B0 is the ° of "
                                              "Windows-1252 and ISO-8859-1: read it as "
                                              "Windows-1252 (--encoding Windows-1252)"),
                   where);
    case Kind::NotInEncodingAsked:
        return say(QT_TRANSLATE_NOOP("batch", "line %1: not valid %2 as --encoding asks; another "
                                              "--encoding may read it"),
                   where);
    case Kind::NotInUtf8AfterValid:
        return say(QT_TRANSLATE_NOOP("batch", "line %1: not valid %2, though the text before it "
                                              "is: --encoding GB18030 reads it as GB18030, "
                                              "--encoding UTF-8 stops there"),
                   where);
    case Kind::NotInEncoding:
        return say(QT_TRANSLATE_NOOP("batch", "line %1: not valid %2 (--encoding chooses another)"),
                   where);
    // An unreadable file has no encoding advice to give, so the core's text is used.
    case Kind::Unreadable:
        break;
    }
    return words::messageText(error);
}

} // namespace

// The type is tested with dynamic_cast, RunRefused first, so a subclass of either type still
// reaches its own handler.
std::string said(const curve::PhrasedError& error) {
    if (const auto* refused = dynamic_cast<const RunRefused*>(&error))
        return refusalText(*refused);
    if (const auto* input = dynamic_cast<const curve::InputError*>(&error))
        return inputText(*input);
    return words::messageText(error);
}

} // namespace cli
