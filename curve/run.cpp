#include "run.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"

namespace batch {

namespace {

constexpr std::size_t kHeaderSearchLines = 50;
constexpr std::size_t kProgressRows = 4096;
constexpr char kSeparators[] = {',', ';', '\t'};

// One line with its line end, for the lines before the header, which are copied as they are.
bool readLine(std::streambuf& in, std::string& line) {
    line.clear();
    for (int c = in.sbumpc(); c != std::streambuf::traits_type::eof(); c = in.sbumpc()) {
        line += static_cast<char>(c);
        if (c == '\n')
            break;
        if (line.size() > csv::Reader::kMaxRecordBytes)
            throw csv::ReadError("a line longer than 1 MiB before the header");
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
    h.names = CurveCorrector::quantityNames(h.views, options);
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

} // namespace

RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer, const FileOptions& file) {
    text::DecodedInput decoded(in, file.encoding);
    std::istream input(&decoded);
    input.exceptions(std::ios::badbit); // a decoding error comes through as itself

    // The header: the first line, within the first 50, that names the run's columns.
    std::vector<std::string> preamble;
    std::optional<HeaderLine> header, firstLine;
    std::size_t headerLine = 0, firstLineNumber = 0, lineNumber = 0;
    bool crlf = false, lineEndSeen = false;
    std::string line;
    while (lineNumber < kHeaderSearchLines && readLine(*input.rdbuf(), line)) {
        ++lineNumber;
        if (!lineEndSeen && line.ends_with('\n')) {
            lineEndSeen = true;
            crlf = line.ends_with("\r\n");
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
        if (best->names >= 2) {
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
    if (!header) {
        if (!firstLine)
            throw UsageError("the input is empty: no header line");
        // the first line is as near to a header as there is: let it say what is missing
        header = std::move(firstLine);
        headerLine = firstLineNumber;
        preamble.resize(firstLineNumber - 1);
    }
    if (!header->malformed.empty())
        throw UsageError("the header line is not valid CSV: " + header->malformed);
    const char separator = header->separator;

    csv::Reader reader(input, separator, headerLine + 1);
    csv::Record record;

    // The decimal mark: as told, "." beside a comma separator, else what the
    // first row's numbers use. The rows read to find out wait here.
    std::vector<PendingRow> pending;
    char decimalMark = file.decimalMark.value_or('.');
    if (!file.decimalMark && separator != ',') {
        // only the columns matter here; the options' texts are judged with the mark found
        RunOptions columnsOnly = options;
        for (auto* value :
             {&columnsOnly.t, &columnsOnly.P, &columnsOnly.Pw, &columnsOnly.r, &columnsOnly.Vh})
            if (*value)
                *value = "0";
        const std::vector<std::size_t> numeric =
            CurveCorrector(header->views, columnsOnly).numericColumns();
        while (pending.size() < kHeaderSearchLines && reader.nextRow(record)) {
            pending.push_back(
                {{record.fields.begin(), record.fields.end()}, record.malformed, record.line});
            if (CurveCorrector::blank(record.fields))
                continue;
            bool comma = false, point = false;
            for (std::size_t i : numeric) {
                if (i < record.fields.size()) {
                    comma = comma || record.fields[i].find(',') != std::string_view::npos;
                    point = point || record.fields[i].find('.') != std::string_view::npos;
                }
            }
            decimalMark = comma && !point ? ',' : '.';
            break;
        }
    }
    calc::NumberFormat format;
    format.decimalSeparator = std::string(1, decimalMark);
    CurveCorrector corrector(header->views, options, format);

    const text::Encoding outputEncoding = file.outputEncoding.value_or(decoded.encoding());
    if (file.started) {
        std::string description = std::string(text::encodingName(decoded.encoding()));
        if (outputEncoding != decoded.encoding())
            description += " (written as " + std::string(text::encodingName(outputEncoding)) + ")";
        description += ", separator " + separatorName(separator) + ", decimal mark '" +
                       decimalMark + "', header on line " + std::to_string(headerLine) + "; " +
                       corrector.sources();
        file.started(description);
    }

    std::unique_ptr<text::EncodedOutput> encoder;
    std::unique_ptr<std::ostream> encoded;
    std::ostream* target = &out;
    if (outputEncoding != text::Encoding::Utf8) {
        encoder = std::make_unique<text::EncodedOutput>(out, outputEncoding);
        encoded = std::make_unique<std::ostream>(encoder.get());
        encoded->exceptions(std::ios::badbit); // a conversion error comes through as itself
        target = encoded.get();
    }
    // UTF-16 without its mark is not read as such by spreadsheets
    const bool byteOrderMark = decoded.byteOrderMark() ||
                               outputEncoding == text::Encoding::Utf16le ||
                               outputEncoding == text::Encoding::Utf16be;
    csv::Writer writer(*target, byteOrderMark, crlf, separator);
    for (const std::string& copied : preamble) {
        writer.raw(copied);
        if (observer)
            observer->preamble(withoutLineEnd(copied));
    }
    const std::vector<std::size_t>& echoed = corrector.echoedColumns();
    for (std::size_t i : echoed)
        writer.field(header->fields[i]);
    for (ResultColumn column : corrector.resultColumns())
        writer.field(columnName(column));
    writer.endRecord();

    RunSummary summary;
    RowResult result;
    std::vector<std::string_view> pendingViews;
    const std::size_t width = header->fields.size();
    // `plainLine`: the row as it stands when it has no quotes, else empty
    const auto process = [&](std::span<const std::string_view> fields, const std::string& malformed,
                             std::size_t rowLine, const std::string_view* plainLine) {
        if (malformed.empty() && CurveCorrector::blank(fields)) {
            for (std::size_t i : echoed)
                if (i < fields.size())
                    writer.field(fields[i]);
            writer.endRecord();
            if (observer) {
                RowView view;
                view.line = rowLine;
                view.blank = true;
                view.format = &format;
                observer->row(view);
            }
            return;
        }
        if (malformed.empty())
            corrector.correct(fields, result);
        else
            CurveCorrector::fail("not valid CSV: " + malformed, result);
        // the input's columns as read, padded to the header's width
        if (plainLine && fields.size() == width && echoed.size() == width) {
            writer.joinedFields(*plainLine); // the same bytes, without taking them apart
        } else {
            for (std::size_t i : echoed)
                writer.field(i < fields.size() ? fields[i] : std::string_view());
        }
        for (ResultColumn column : corrector.resultColumns())
            writer.field(result[column]);
        writer.endRecord();
        ++summary.rows;
        if (result.failed())
            ++summary.failed;
        if (observer) {
            RowView view;
            view.line = rowLine;
            view.format = &format;
            if (malformed.empty()) {
                const RowTexts& t = corrector.rowTexts();
                view.engine = t.engine;
                view.t = t.t, view.P = t.P, view.Pw = t.Pw, view.r = t.r, view.Vh = t.Vh;
                view.n = t.n, view.Gf = t.Gf, view.Pe = t.Pe, view.Me = t.Me;
            }
            view.result = &result;
            observer->row(view);
        }
        if (file.progress && summary.rows % kProgressRows == 0)
            file.progress(summary.rows);
    };
    for (const PendingRow& row : pending) {
        pendingViews.assign(row.fields.begin(), row.fields.end());
        process(pendingViews, row.malformed, row.line, nullptr);
    }
    while (reader.nextRow(record))
        process(record.fields, record.malformed, record.line,
                record.plain ? &record.plainLine : nullptr);
    writer.flush();
    return summary;
}

} // namespace batch
