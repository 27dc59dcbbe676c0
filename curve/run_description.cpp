/*
 * Gathers what reading a run found into a RunDescription and renders it as one printable line.
 * describeRun copies a workbook's sheet and sheet list, or a text file's encodings, separator and
 * line end. It also copies the head's header, units and column readings. describeSources then
 * records where quantities come from: a column first, else an option, the psychrometer or a
 * computation. oneLine phrases the result through the optional words and closes with the
 * corrector's account of sources.
 */
#include "run_description.h"

#include "psychrometer.h"

namespace curve::detail {

namespace {

// A tab is named, since quotes around it would show nothing; any other separator is quoted, so a
// semicolon gives ';'.
std::string separatorName(char separator) {
    return separator == '\t' ? "tab" : std::string("'") + separator + "'";
}

// Where each quantity comes from, by the columns as read and the options.
void describeSources(RunDescription& d, const RunOptions& options) {
    const auto at = [&](Quantity q) -> QuantitySource& {
        return d.sources[static_cast<std::size_t>(q)];
    };
    // Columns are recorded first, with their index; the loop below skips any quantity a column
    // gives, so a column outranks an option for it.
    for (std::size_t i = 0; i < d.columns.size(); ++i)
        if (d.columns[i].kind == ColumnReading::Kind::Quantity)
            at(d.columns[i].quantity) = {QuantitySource::Kind::Column, i, {}};
    const auto has = [&](Quantity q) { return at(q).kind == QuantitySource::Kind::Column; };
    // Whether td, tw and phi columns, under the options' Pw rule, let Pw be derived; it reads
    // column sources only, so it is settled before the loop.
    const bool psychrometer =
        humiditySource(has(Quantity::td), has(Quantity::tw), has(Quantity::phi), options.pwRule) !=
        HumiditySource::None;
    d.pwRule = options.pwRule;
    for (std::size_t q = 0; q < kQuantities; ++q) {
        const auto quantity = static_cast<Quantity>(q);
        if (has(quantity))
            continue;
        if (quantity == Quantity::engine && options.engine) {
            at(quantity) = {QuantitySource::Kind::Option, 0,
                            *options.engine == calc::Engine::Diesel ? "diesel" : "gasoline"};
        } else if (quantity == Quantity::Pw && psychrometer) {
            at(quantity).kind = QuantitySource::Kind::Psychrometer;
        } else if ((quantity == Quantity::Pe && has(Quantity::Me) && has(Quantity::n)) ||
                   (quantity == Quantity::Me && has(Quantity::Pe) && has(Quantity::n))) {
            // Pe and Me are each computed from the other with n only when that other is a column,
            // so two missing ones never lean on each other.
            at(quantity).kind = QuantitySource::Kind::Computed;
        } else if (const std::optional<std::string>* option = runOption(options, quantity);
                   option && *option) {
            // A null pointer or an unset option leaves the quantity's source as it was.
            at(quantity) = {QuantitySource::Kind::Option, 0, **option};
        }
    }
}

} // namespace

RunDescription describeRun(const SourceFormat& format, const TableHead& head,
                           const RunOptions& options, const FileOptions& file,
                           std::vector<std::string> sheets) {
    RunDescription d;
    if (format.container == SourceFormat::Container::Workbook) {
        d.container = RunDescription::Container::Workbook;
        d.sheet = format.sheet;
        d.sheets = sheets;
    } else {
        d.encoding = format.encoding;
        d.byteOrderMark = format.byteOrderMark;
        // The output is written in the input's encoding unless the file options ask otherwise;
        // oneLine mentions only a difference.
        d.outputEncoding = file.outputEncoding.value_or(format.encoding);
        d.separator = format.separator;
        d.lineEnd = format.lineEnd;
    }
    d.decimalMark = head.decimalMark;
    d.headerLine = head.header.line;
    d.header = head.header.fields;
    if (head.units) {
        d.unitsLine = head.units->line;
        d.units = head.units->fields;
    }
    d.columns = head.columns;
    describeSources(d, options);
    return d;
}

std::string oneLine(const RunDescription& d, const CurveCorrector& corrector,
                    const RowWords* words) {
    std::string description;
    if (d.container == RunDescription::Container::Workbook) {
        description =
            phrase(words, QT_TRANSLATE_NOOP("curve", "workbook, sheet %1, row %2 as header"),
                   {"'" + d.sheet + "'", std::to_string(d.headerLine)});
    } else {
        std::string encodings(text::encodingName(d.encoding));
        if (d.outputEncoding != d.encoding)
            encodings = phrase(words, QT_TRANSLATE_NOOP("curve", "%1 (written as %2)"),
                               {encodings, std::string(text::encodingName(d.outputEncoding))});
        description = phrase(
            words,
            QT_TRANSLATE_NOOP("curve", "%1, separator %2, decimal mark '%3', header on line %4"),
            {encodings, separatorName(d.separator), std::string(1, d.decimalMark),
             std::to_string(d.headerLine)});
    }
    // A units line number of 0 means the table has none.
    if (d.unitsLine != 0)
        description += phrase(words, QT_TRANSLATE_NOOP("curve", ", units on line %1"),
                              {std::to_string(d.unitsLine)});
    return phrase(words, QT_TRANSLATE_NOOP("curve", "%1; %2"), {description, corrector.sources()});
}

} // namespace curve::detail
