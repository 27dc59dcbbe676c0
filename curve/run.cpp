#include "run.h"

#include "calc/extended_precision.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "columns.h"
#include "corrector.h"
#include "csv.h"
#include "header_names.h"
#include "psychrometer.h"
#include "xlsx_reader.h"
#include "xlsx_writer.h"

namespace curve {

namespace {

constexpr std::size_t kHeaderSearchLines = 50;
constexpr std::size_t kProgressRows = 4096;
constexpr char kSeparators[] = {',', ';', '\t'};

// One line with its line end (LF, CRLF or CR alone), for the lines before the
// header, which are copied as they are. The first line end met is kept in `seen`.
bool readLine(std::streambuf& in, std::string& line, std::optional<csv::LineEnd>& seen) {
    using traits = std::streambuf::traits_type;
    line.clear();
    for (int c = in.sbumpc(); c != traits::eof(); c = in.sbumpc()) {
        line += static_cast<char>(c);
        if (c == '\n') {
            if (!seen)
                seen = csv::LineEnd::Lf;
            break;
        }
        if (c == '\r') {
            const bool pair = in.sgetc() == '\n';
            if (pair)
                line += static_cast<char>(in.sbumpc());
            if (!seen)
                seen = pair ? csv::LineEnd::CrLf : csv::LineEnd::Cr;
            break;
        }
        if (line.size() > csv::Reader::kMaxRecordBytes)
            throw csv::ReadError(
                QT_TRANSLATE_NOOP("curve", "a line longer than 1 MiB before the header"), {});
    }
    return !line.empty();
}

std::string_view withoutLineEnd(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

struct HeaderLine {
    std::vector<std::string> fields;
    std::vector<std::string_view> views;
    std::string malformed;
    char separator = ',';
    std::size_t names = 0;
};

HeaderLine splitLine(std::string_view line, char separator, const RunOptions& options) {
    std::istringstream in{std::string(line)};
    csv::Reader reader(in, separator);
    csv::Record record;
    HeaderLine h;
    h.separator = separator;
    if (reader.nextRow(record)) {
        h.fields.assign(record.fields.begin(), record.fields.end());
        h.malformed = record.malformed;
    }
    h.views.assign(h.fields.begin(), h.fields.end());
    h.names = quantityNames(h.views, options);
    return h;
}

std::string separatorName(char separator) {
    return separator == '\t' ? "tab" : std::string("'") + separator + "'";
}

struct PendingRow {
    std::vector<std::string> fields;
    std::string malformed;
    std::size_t line = 0;
};

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A spreadsheet's line of averages or totals below the points: its first
// field that is not empty is one of these words, with or without a colon.
bool summaryRow(std::span<const std::string_view> fields) {
    static constexpr std::string_view kWords[] = {"平均",   "平均值", "合计",   "总计",    "最大",
                                                  "最大值", "最小",   "最小值", "Average", "Mean",
                                                  "Total",  "Sum",    "Max",    "Min"};
    // a point's row starts with a number: the usual case, decided at once
    if (!fields.empty() && !fields[0].empty() && fields[0][0] >= '0' && fields[0][0] <= '9')
        return false;
    for (std::string_view field : fields) {
        std::string_view word = trimmedBlanks(field);
        if (word.empty())
            continue;
        if (word.ends_with(':'))
            word.remove_suffix(1);
        else if (word.ends_with("："))
            word.remove_suffix(std::string_view("：").size());
        return std::find(std::begin(kWords), std::end(kWords), trimmedBlanks(word)) !=
               std::end(kWords);
    }
    return false;
}

// The line right below the header whose fields are units, or empty.
bool unitsLine(std::span<const std::string_view> fields) {
    bool any = false;
    for (std::string_view field : fields) {
        if (trimmedBlanks(field).empty())
            continue;
        if (!looksLikeUnit(field))
            return false;
        any = true;
    }
    return any;
}

// Where each quantity comes from, by the columns as read and the options.
void describeSources(RunDescription& d, const RunOptions& options) {
    const auto at = [&](Quantity q) -> QuantitySource& {
        return d.sources[static_cast<std::size_t>(q)];
    };
    for (std::size_t i = 0; i < d.columns.size(); ++i)
        if (d.columns[i].kind == ColumnReading::Kind::Quantity)
            at(d.columns[i].quantity) = {QuantitySource::Kind::Column, i, {}};
    const auto has = [&](Quantity q) { return at(q).kind == QuantitySource::Kind::Column; };
    const bool psychrometer = humiditySource(has(Quantity::td), has(Quantity::tw),
                                             has(Quantity::phi),
                                             options.pwRule) != HumiditySource::None;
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
            at(quantity).kind = QuantitySource::Kind::Computed;
        } else if (const std::optional<std::string>* option = runOption(options, quantity);
                   option && *option) {
            at(quantity) = {QuantitySource::Kind::Option, 0, **option};
        }
    }
}

std::vector<std::size_t> numericColumns(const std::vector<ColumnReading>& columns) {
    std::vector<std::size_t> numeric;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == ColumnReading::Kind::Quantity &&
            columns[i].quantity != Quantity::engine)
            numeric.push_back(i);
    return numeric;
}

// The decimal mark a row's numbers use: ',' when one of them has a comma and none a point.
std::optional<char> decimalMarkOf(std::span<const std::string_view> fields,
                                  const std::vector<std::size_t>& numeric) {
    if (CurveCorrector::blank(fields))
        return std::nullopt;
    bool comma = false, point = false;
    for (std::size_t i : numeric) {
        if (i < fields.size()) {
            comma = comma || fields[i].find(',') != std::string_view::npos;
            point = point || fields[i].find('.') != std::string_view::npos;
        }
    }
    return comma && !point ? ',' : '.';
}

// The rows of a CSV output through the writer of csv.h.
class CsvSink {
public:
    CsvSink(std::ostream& out, csv::LineEnd lineEnd, char separator, bool byteOrderMark)
        : writer_(out, lineEnd, separator, byteOrderMark) {}
    static constexpr bool kJoins = true;
    void raw(std::string_view line, std::span<const std::string_view>) { writer_.raw(line); }
    void copied(std::span<const std::string_view> fields) {
        for (std::string_view f : fields)
            writer_.field(f);
        writer_.endRecord();
    }
    void field(std::string_view text) { writer_.field(text); }
    void figure(std::string_view text) { writer_.field(text); }
    void joinedFields(std::string_view line) { writer_.joinedFields(line); }
    void endRecord() { writer_.endRecord(); }
    void finish() { writer_.flush(); }

private:
    csv::Writer writer_;
};

// The rows of a workbook output: figures as numbers in their cells.
class WorkbookSink {
public:
    WorkbookSink(std::ostream& out, char decimalMark) : writer_(out, decimalMark) {}
    static constexpr bool kJoins = false;
    void raw(std::string_view, std::span<const std::string_view> fields) { copied(fields); }
    void copied(std::span<const std::string_view> fields) {
        for (std::string_view f : fields)
            writer_.text(f);
        writer_.endRow();
    }
    void field(std::string_view text) { writer_.cell(text); }
    void figure(std::string_view text) { writer_.cell(text); }
    void joinedFields(std::string_view) {}
    void endRecord() { writer_.endRow(); }
    void finish() { writer_.finish(); }

private:
    xlsx::Writer writer_;
};

// The same rows, however they were read and written: blank and summary rows
// copied, the rest corrected, each told to the observer.
template <class Sink> class Rows {
public:
    Rows(Sink& sink, CurveCorrector& corrector, const calc::NumberFormat& format,
         RunObserver* observer, const FileOptions& file, std::size_t width)
        : sink_(sink), corrector_(corrector), format_(format), observer_(observer), file_(file),
          width_(width), echoed_(corrector.echoedColumns()) {}

    void header(std::span<const std::string_view> fields) {
        for (std::size_t i : echoed_)
            sink_.field(fields[i]);
        for (const std::string& name : corrector_.resultNames())
            sink_.field(name);
        sink_.endRecord();
    }

    // The units line: the input's units, and Pe's and Me's beside Peo and Meo.
    void units(std::span<const std::string_view> fields, const RunDescription& d) {
        copyInput(fields);
        const auto unitOf = [&](Quantity q) {
            const QuantitySource& s = d.sources[static_cast<std::size_t>(q)];
            return s.kind == QuantitySource::Kind::Column && s.column < fields.size()
                       ? fields[s.column]
                       : std::string_view();
        };
        const auto unitOr = [&](Quantity q, std::string_view computed) {
            const std::string_view unit = unitOf(q);
            return unit.empty() ? computed : unit;
        };
        for (ResultColumn column : corrector_.resultColumns()) {
            using enum ResultColumn;
            const bool power = column == Pe || column == Peo || column == UPeo;
            const bool torque = column == Me || column == Meo || column == UMeo;
            const bool consumption = column == be || column == beo || column == Ubeo;
            sink_.field(power         ? unitOr(Quantity::Pe, "kW")
                        : torque      ? unitOr(Quantity::Me, "N·m")
                        : consumption ? std::string_view("g/(kW·h)")
                        : column == PwUsed ? unitOr(Quantity::Pw, "kPa")
                                           : std::string_view());
        }
        sink_.endRecord();
    }

    // `plainLine`: the row as it stands when it has no quotes, else null.
    void row(std::span<const std::string_view> fields, std::string_view malformed, std::size_t line,
             const std::string_view* plainLine) {
        const bool blank = malformed.empty() && CurveCorrector::blank(fields);
        const bool summary = !blank && malformed.empty() && summaryRow(fields);
        if (blank) {
            for (std::size_t i : echoed_) // as it came, no wider
                if (i < fields.size())
                    sink_.field(fields[i]);
        } else if (summary) {
            copyInput(fields); // in the result columns' places, nothing
            for (std::size_t i = 0; i < corrector_.resultColumns().size(); ++i)
                sink_.field({});
            summary_.summaryLines.push_back(line);
        }
        if (blank || summary) {
            sink_.endRecord();
            if (observer_) {
                RowView view;
                view.line = line;
                view.blank = blank;
                view.summary = summary;
                view.format = &format_;
                observer_->row(view);
            }
            return;
        }
        if (malformed.empty())
            corrector_.correct(fields, result_);
        else
            corrector_.failRecord(malformed, result_);
        // the input's columns as read, padded to the header's width
        if (Sink::kJoins && plainLine && fields.size() == width_ && echoed_.size() == width_) {
            sink_.joinedFields(*plainLine); // the same bytes, without taking them apart
        } else {
            for (std::size_t i : echoed_)
                sink_.field(i < fields.size() ? fields[i] : std::string_view());
        }
        for (ResultColumn column : corrector_.resultColumns())
            sink_.figure(result_[column]);
        // a long row's fields beyond the header's are kept, after the results
        if (fields.size() > width_ && !CurveCorrector::blank(fields.subspan(width_)))
            for (std::size_t i = width_; i < fields.size(); ++i)
                sink_.field(fields[i]);
        sink_.endRecord();
        ++summary_.rows;
        if (result_.failed())
            ++summary_.failed;
        if (observer_) {
            RowView view;
            view.line = line;
            view.format = &format_;
            if (malformed.empty()) {
                const RowTexts& t = corrector_.rowTexts();
                view.engine = t.engine;
                view.t = t.t, view.P = t.P, view.Pw = t.Pw, view.r = t.r, view.Vh = t.Vh;
                view.n = t.n, view.Gf = t.Gf, view.Pe = t.Pe, view.Me = t.Me;
                if (!result_.Pe.empty())
                    view.Pe = result_.Pe;
                if (!result_.Me.empty())
                    view.Me = result_.Me;
            }
            view.result = &result_;
            observer_->row(view);
        }
        if (file_.progress && summary_.rows % kProgressRows == 0 && !file_.progress(summary_.rows))
            throw Stopped();
    }

    // Nothing is written when no data row was found: a header alone is not a result.
    RunSummary finish(std::size_t headerLine) {
        if (summary_.rows == 0)
            throw UsageError(
                QT_TRANSLATE_NOOP("curve", "no data rows below the header on line %1"),
                {std::to_string(headerLine)});
        sink_.finish();
        return std::move(summary_);
    }

private:
    void copyInput(std::span<const std::string_view> fields) {
        for (std::size_t i : echoed_)
            sink_.field(i < fields.size() ? fields[i] : std::string_view());
    }

    Sink& sink_;
    CurveCorrector& corrector_;
    const calc::NumberFormat& format_;
    RunObserver* observer_;
    const FileOptions& file_;
    std::size_t width_;
    const std::vector<std::size_t>& echoed_;
    RowResult result_;
    RunSummary summary_;
};

std::string oneLine(const RunDescription& d, const CurveCorrector& corrector,
                    const RowWords* words) {
    std::string description;
    if (d.container == RunDescription::Container::Workbook) {
        description = phrase(words, QT_TRANSLATE_NOOP("curve", "workbook, sheet %1, row %2 as header"),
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
    if (d.unitsLine != 0)
        description += phrase(words, QT_TRANSLATE_NOOP("curve", ", units on line %1"),
                              {std::to_string(d.unitsLine)});
    return phrase(words, QT_TRANSLATE_NOOP("curve", "%1; %2"), {description, corrector.sources()});
}

// What follows the header in either container: the readings, the description,
// the corrector, and the rows through the sink the output asks for.
struct Found {
    RunDescription description;
    std::vector<std::string_view> header;
    std::vector<std::string_view> units;
};

void tell(const FileOptions& file, Found& found, const RunOptions& options,
          RunObserver* observer) {
    RunDescription& d = found.description;
    d.columns = readColumns(found.header, options, found.units);
    describeSources(d, options);
    if (file.found)
        file.found(d);
    if (observer)
        observer->described(d);
}

template <class Body>
RunSummary withSink(std::ostream& out, const RunDescription& d, bool workbook, bool byteOrderMark,
                    Body&& body) {
    if (workbook) {
        WorkbookSink sink(out, d.decimalMark);
        return body(sink);
    }
    std::unique_ptr<text::EncodedOutput> encoder;
    std::unique_ptr<std::ostream> encoded;
    std::ostream* target = &out;
    if (d.outputEncoding != text::Encoding::Utf8) {
        encoder = std::make_unique<text::EncodedOutput>(out, d.outputEncoding);
        encoded = std::make_unique<std::ostream>(encoder.get());
        encoded->exceptions(std::ios::badbit); // a conversion error comes through as itself
        target = encoded.get();
    }
    CsvSink sink(*target, d.lineEnd, d.separator, byteOrderMark);
    return body(sink);
}

RunSummary correctWorkbook(std::string bytes, std::ostream& out, const RunOptions& options,
                           RunObserver* observer, const FileOptions& file) {
    xlsx::Reader reader(std::move(bytes), file.sheet);
    Found found;
    RunDescription& d = found.description;
    d.container = RunDescription::Container::Workbook;
    d.sheet = reader.sheetName();

    // the header: the first row, within the first 50, that names two of the run's columns
    std::vector<PendingRow> preamble;
    std::optional<PendingRow> header;
    xlsx::Row row;
    while ((file.headerLine || preamble.size() < kHeaderSearchLines) && reader.next(row)) {
        std::vector<std::string_view> views(row.cells.begin(), row.cells.end());
        if (file.headerLine ? row.number >= *file.headerLine
                            : quantityNames(views, options) >= 2) {
            if (file.headerLine && row.number > *file.headerLine)
                break; // the row asked for is empty: a sheet leaves empty rows out
            header = PendingRow{std::move(row.cells), {}, row.number};
            break;
        }
        preamble.push_back({std::move(row.cells), {}, row.number});
    }
    if (!header && file.headerLine)
        throw UsageError(QT_TRANSLATE_NOOP("curve", "the header line %1 is not in the input, or empty"),
                         {std::to_string(*file.headerLine)});
    if (!header) {
        const auto first = std::find_if(preamble.begin(), preamble.end(), [](const PendingRow& p) {
            std::vector<std::string_view> views(p.fields.begin(), p.fields.end());
            return !CurveCorrector::blank(views);
        });
        if (first == preamble.end())
            throw UsageError(QT_TRANSLATE_NOOP("curve", "the sheet %1 is empty: no header row"),
                             {"'" + d.sheet + "'"});
        header = std::move(*first);
        preamble.erase(first, preamble.end());
    }
    d.headerLine = header->line;
    d.header = header->fields;
    found.header.assign(d.header.begin(), d.header.end());

    std::vector<PendingRow> pending;
    if (reader.next(row)) {
        std::vector<std::string_view> views(row.cells.begin(), row.cells.end());
        if (row.number == d.headerLine + 1 && unitsLine(views)) {
            d.unitsLine = row.number;
            d.units = std::move(row.cells);
            found.units.assign(d.units.begin(), d.units.end());
        } else {
            pending.push_back({std::move(row.cells), {}, row.number});
        }
    }
    // the cells' numbers are written with "." whatever the sheet shows
    tell(file, found, options, observer);
    calc::NumberFormat format;
    CurveCorrector corrector(found.header, options, format, found.units);
    if (file.started)
        file.started(oneLine(d, corrector, options.words));

    return withSink(out, d, file.outputWorkbook, false, [&](auto& sink) {
        Rows rows(sink, corrector, format, observer, file, found.header.size());
        for (const PendingRow& p : preamble) {
            std::vector<std::string_view> views(p.fields.begin(), p.fields.end());
            sink.copied(views);
        }
        rows.header(found.header);
        if (d.unitsLine != 0)
            rows.units(found.units, d);
        std::vector<std::string_view> views;
        for (const PendingRow& p : pending) {
            views.assign(p.fields.begin(), p.fields.end());
            rows.row(views, {}, p.line, nullptr);
        }
        while (reader.next(row)) {
            views.assign(row.cells.begin(), row.cells.end());
            rows.row(views, {}, row.number, nullptr);
        }
        return rows.finish(d.headerLine);
    });
}

} // namespace

RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer, const FileOptions& file) {
    // the whole run at the x87 precision calc needs, on whatever thread it runs
    const calc::ExtendedPrecision precision;
    text::DecodedInput decoded(in, file.encoding);
    if (!file.encoding && xlsx::isWorkbook(decoded.start()))
        return correctWorkbook(decoded.rawRest(), out, options, observer, file);
    std::istream input(&decoded);
    input.exceptions(std::ios::badbit); // a decoding error comes through as itself

    // The header: the first line, within the first 50, that names the run's columns.
    std::vector<std::string> preamble;
    std::optional<HeaderLine> header, firstLine;
    std::size_t headerLine = 0, firstLineNumber = 0, lineNumber = 0;
    std::optional<csv::LineEnd> lineEnd;
    std::string line;
    while ((file.headerLine || lineNumber < kHeaderSearchLines) &&
           readLine(*input.rdbuf(), line, lineEnd)) {
        ++lineNumber;
        if (file.headerLine && lineNumber < *file.headerLine) {
            preamble.push_back(line);
            continue;
        }
        const std::string_view content = withoutLineEnd(line);
        std::optional<HeaderLine> best;
        for (const char separator : kSeparators) {
            if (file.separator && *file.separator != separator)
                continue;
            HeaderLine h = splitLine(content, separator, options);
            if (!best || h.names > best->names)
                best = std::move(h);
        }
        if (file.headerLine || best->names >= 2) {
            header = std::move(best);
            headerLine = lineNumber;
            break;
        }
        if (!firstLine && !CurveCorrector::blank(best->views)) {
            firstLine = std::move(best);
            firstLineNumber = lineNumber;
        }
        preamble.push_back(line);
    }
    if (!header && file.headerLine)
        throw UsageError(QT_TRANSLATE_NOOP("curve", "the header line %1 is not in the input, or empty"),
                         {std::to_string(*file.headerLine)});
    if (!header) {
        if (!firstLine)
            throw UsageError(QT_TRANSLATE_NOOP("curve", "the input is empty: no header line"), {});
        // the first line is as near to a header as there is: let it say what is missing
        header = std::move(firstLine);
        headerLine = firstLineNumber;
        preamble.resize(firstLineNumber - 1);
    }
    if (!header->malformed.empty())
        throw UsageError(QT_TRANSLATE_NOOP("curve", "the header line is not valid CSV: %1"),
                         {header->malformed});
    const char separator = header->separator;

    Found found;
    RunDescription& d = found.description;
    d.encoding = decoded.encoding();
    d.byteOrderMark = decoded.byteOrderMark();
    d.outputEncoding = file.outputEncoding.value_or(decoded.encoding());
    d.separator = separator;
    d.lineEnd = lineEnd.value_or(csv::LineEnd::Lf);
    d.headerLine = headerLine;
    d.header = header->fields;
    found.header = header->views;

    csv::Reader reader(input, separator, headerLine + 1, d.lineEnd == csv::LineEnd::Cr);
    csv::Record record;

    // The units line, right below the header; the rows read to find it and the
    // decimal mark wait here.
    std::vector<PendingRow> pending;
    if (reader.nextRow(record)) {
        if (record.malformed.empty() && unitsLine(record.fields)) {
            d.unitsLine = record.line;
            d.units.assign(record.fields.begin(), record.fields.end());
            found.units.assign(d.units.begin(), d.units.end());
        } else {
            pending.push_back(
                {{record.fields.begin(), record.fields.end()}, record.malformed, record.line});
        }
    }

    // The decimal mark: as told, "." beside a comma separator, else what the
    // first row's numbers use.
    char decimalMark = file.decimalMark.value_or('.');
    if (!file.decimalMark && separator != ',') {
        const std::vector<std::size_t> numeric =
            numericColumns(readColumns(found.header, options, found.units));
        std::optional<char> mark;
        std::vector<std::string_view> views;
        for (const PendingRow& p : pending) {
            views.assign(p.fields.begin(), p.fields.end());
            mark = decimalMarkOf(views, numeric);
        }
        while (!mark && pending.size() < kHeaderSearchLines && reader.nextRow(record)) {
            pending.push_back(
                {{record.fields.begin(), record.fields.end()}, record.malformed, record.line});
            mark = decimalMarkOf(record.fields, numeric);
        }
        decimalMark = mark.value_or('.');
    }
    d.decimalMark = decimalMark;
    tell(file, found, options, observer);

    calc::NumberFormat format;
    format.decimalSeparator = std::string(1, decimalMark);
    CurveCorrector corrector(found.header, options, format, found.units);
    if (file.started)
        file.started(oneLine(d, corrector, options.words));

    // A mark only as the output encoding's own: UTF-16 always, UTF-8 when the
    // input had one or it is asked for, GB18030 never (its encoded U+FEFF is
    // garbage to spreadsheets).
    const bool utf16 =
        d.outputEncoding == text::Encoding::Utf16le || d.outputEncoding == text::Encoding::Utf16be;
    const bool byteOrderMark = utf16 || (d.outputEncoding == text::Encoding::Utf8 &&
                                         (decoded.byteOrderMark() || file.outputByteOrderMark));
    return withSink(out, d, file.outputWorkbook, byteOrderMark, [&](auto& sink) {
        Rows rows(sink, corrector, format, observer, file, found.header.size());
        for (const std::string& copied : preamble) {
            if constexpr (std::decay_t<decltype(sink)>::kJoins) {
                sink.raw(copied, {});
            } else {
                const HeaderLine fields = splitLine(withoutLineEnd(copied), separator, options);
                sink.raw(copied, fields.views);
            }
            if (observer)
                observer->preamble(withoutLineEnd(copied));
        }
        rows.header(found.header);
        if (d.unitsLine != 0)
            rows.units(found.units, d);
        std::vector<std::string_view> views;
        for (const PendingRow& p : pending) {
            views.assign(p.fields.begin(), p.fields.end());
            rows.row(views, p.malformed, p.line, nullptr);
        }
        while (reader.nextRow(record))
            rows.row(record.fields, record.malformed, record.line,
                     record.plain ? &record.plainLine : nullptr);
        return rows.finish(d.headerLine);
    });
}

} // namespace curve
