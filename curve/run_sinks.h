#pragma once
// Where a run's rows go: a CSV text (through csv::Writer, in the output's
// encoding) or an .xlsx workbook (figures as numbers). Both take the same calls,
// so the rows are written once for either.

#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "csv.h"
#include "encoding.h"
#include "run.h"
#include "xlsx_writer.h"

namespace curve::detail {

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
    WorkbookSink(std::ostream& out, char decimalMark, const std::string& folder)
        : writer_(out, decimalMark, folder) {}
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

template <class Body>
RunSummary withSink(std::ostream& out, const RunDescription& d, const FileOptions& file,
                    bool byteOrderMark, Body&& body) {
    if (file.outputWorkbook) {
        WorkbookSink sink(out, d.decimalMark, file.temporaryFolder);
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

} // namespace curve::detail
