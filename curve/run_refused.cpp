/*
 * Builds the RunRefused errors by kind. Each factory fixes the kind, an English pattern with its
 * arguments, and the fields a program reads to say what resolves it. refusedColumn picks its
 * message from the reading's refusal and its sub-case. The helpers at the end format the quoted
 * symbol and sheet lists those messages use.
 */
#include "run_refused.h"

#include <stdexcept>

#include "field_text.h"

namespace curve {

RunRefused RunRefused::missingSheet(std::string sheet, std::vector<std::string> sheets) {
    RunRefused refused(Kind::MissingSheet,
                       QT_TRANSLATE_NOOP("curve", "the workbook has no sheet %1; it has %2"),
                       {quotedSheet(sheet), quotedSheets(sheets)});
    // The names are kept unquoted beside the message, whose arguments are already quoted.
    refused.sheet_ = std::move(sheet);
    refused.sheets_ = std::move(sheets);
    return refused;
}

RunRefused RunRefused::headerOnAnotherSheet(std::string sheet, std::string withHeader,
                                            std::vector<std::string> sheets) {
    RunRefused refused(Kind::HeaderOnAnotherSheet,
                       QT_TRANSLATE_NOOP("curve", "the sheet %1 has no header naming the run's "
                                                  "columns, the sheet %2 has (the workbook's "
                                                  "sheets: %3)"),
                       {quotedSheet(sheet), quotedSheet(withHeader), quotedSheets(sheets)});
    refused.sheet_ = std::move(sheet);
    refused.sheetWithHeader_ = std::move(withHeader);
    refused.sheets_ = std::move(sheets);
    return refused;
}

RunRefused RunRefused::refusedColumn(const ColumnReading& reading,
                                     std::span<const std::string> names, std::size_t at,
                                     std::string runValue) {
    using Refusal = ColumnReading::Refusal;
    const std::string& name = names[at];
    // reading.other indexes the header too; an index past it gives an empty other, which the Stem
    // case reads as the quantity coming from its whole-run value.
    const std::string other = reading.other < names.size() ? names[reading.other] : std::string();
    const std::string symbol(symbolOf(reading.quantity));
    const std::string what(infoOf(reading.quantity).what);
    const auto& allowed = infoOf(reading.quantity).units;
    // The quantity's first listed unit stands for it in the messages; a quantity without units
    // gives an empty one, handled as its own case below.
    const std::string unit = allowed.size() == 0 ? std::string() : std::string(*allowed.begin());
    // Every case returns a RefusedColumn error carrying the same fields; only the pattern and its
    // arguments differ.
    const auto made = [&](const char* pattern, std::vector<std::string> arguments) {
        RunRefused refused(Kind::RefusedColumn, pattern, std::move(arguments));
        refused.reading_ = reading;
        refused.column_ = name;
        refused.otherColumn_ = other;
        refused.runValue_ = runValue;
        refused.quantity_ = reading.quantity;
        return refused;
    };
    switch (reading.refusal) {
    case Refusal::WrongUnit:
        if (unit.empty())
            return made(QT_TRANSLATE_NOOP("curve", "the column %1 is in %2, but %3 has no unit; "
                                                   "nothing is converted"),
                        {quoted(name), reading.unit, symbol});
        // This is tested after the unitless case, so a unit exists to name; the reading's unit
        // text is shown beside the quantity's expected one.
        if (westernUnitReadAsGb18030(reading))
            return made(QT_TRANSLATE_NOOP("curve", "the column %1 is in %2, which is how %3's unit "
                                                   "%4 saved as Windows-1252 reads as GB18030"),
                        {quoted(name), reading.unit, symbol, unit});
        return made(QT_TRANSLATE_NOOP("curve", "the column %1 is in %2, but %3 is in %4; nothing "
                                               "is converted"),
                    {quoted(name), reading.unit, symbol, unit});
    case Refusal::ExpandedUncertainty:
        return made(QT_TRANSLATE_NOOP("curve", "the column %1 looks like an expanded uncertainty, "
                                               "but the run takes standard ones (%2 = U / k, half "
                                               "of U for k = 2); nothing is converted"),
                    {quoted(name), symbol});
    case Refusal::CaseVariant:
        return made(QT_TRANSLATE_NOOP("curve", "the column %1 looks like %2 (%3) but is not taken, "
                                               "since a single letter keeps its case"),
                    {quoted(name), symbol, what});
    case Refusal::Duplicate:
        // An other equal to this column's own name means the header repeats one name, not two
        // names for one quantity.
        if (other == name)
            return made(QT_TRANSLATE_NOOP("curve", "the column %1 appears twice"), {quoted(name)});
        return made(QT_TRANSLATE_NOOP("curve", "the columns %1 and %2 both give %3"),
                    {quoted(other), quoted(name), symbol});
    case Refusal::Stem:
        if (other.empty())
            return made(QT_TRANSLATE_NOOP("curve", "the column %1 looks like %2 (%3), which the "
                                                   "run takes from its value %4 for the whole run"),
                        {quoted(name), symbol, what, runValue});
        return made(QT_TRANSLATE_NOOP("curve", "the column %1 looks like %2 (%3), which the run "
                                               "takes from %4"),
                    {quoted(name), symbol, what, quoted(other)});
    // None, or a value outside the enum, reaches the throw below, since a reading without a
    // refusal has no message to give.
    case Refusal::None:
        break;
    }
    throw std::logic_error("a refused column without a refusal");
}

RunRefused RunRefused::noSuchColumn(std::optional<Quantity> quantity, std::string column) {
    RunRefused refused(Kind::NoSuchColumn,
                       QT_TRANSLATE_NOOP("curve", "the header has no column %1"), {quoted(column)});
    // The quantity is optional: a column passed through without one is still reported.
    refused.quantity_ = quantity;
    refused.column_ = std::move(column);
    return refused;
}

RunRefused RunRefused::noSuchQuantity(std::string symbol, std::string column) {
    RunRefused refused(Kind::NoSuchQuantity, QT_TRANSLATE_NOOP("curve", "%1 is not one of %2"),
                       {quoted(symbol), listed(quantitySymbols())});
    refused.symbol_ = std::move(symbol);
    refused.column_ = std::move(column);
    return refused;
}

RunRefused RunRefused::badValue(Quantity quantity, const char* pattern,
                                std::vector<std::string> rest) {
    // The quantity's symbol goes first, so the pattern's %1 is always the quantity and rest fills
    // %2 onward; e.g. rest {"-5"} becomes %2.
    std::vector<std::string> arguments{std::string(symbolOf(quantity))};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    RunRefused refused(Kind::BadValue, pattern, std::move(arguments));
    refused.quantity_ = quantity;
    return refused;
}

// The message lists symbols, while missing keeps the quantities themselves as passed, together
// with the Pw rule flag.
RunRefused RunRefused::missingQuantities(std::vector<Quantity> missing, bool pwWindowRule) {
    std::vector<std::string> symbols;
    for (Quantity q : missing)
        symbols.emplace_back(symbolOf(q));
    RunRefused refused(Kind::MissingQuantities, QT_TRANSLATE_NOOP("curve", "missing columns: %1"),
                       {listed(symbols)});
    refused.missing_ = std::move(missing);
    refused.pwWindowRule_ = pwWindowRule;
    return refused;
}

// The symbols are in table order, as the NoSuchQuantity message lists them.
std::vector<std::string> quantitySymbols() {
    std::vector<std::string> known;
    for (const QuantityInfo& info : quantityTable())
        known.emplace_back(info.symbol);
    return known;
}

std::string quotedSheet(const std::string& name) {
    return "'" + name + "'";
}

// Each name is quoted first and then joined by listed(), e.g. Data and Sum become 'Data' and 'Sum'
// in one list.
std::string quotedSheets(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    for (const std::string& name : names)
        quoted.push_back(quotedSheet(name));
    return listed(quoted);
}

} // namespace curve
