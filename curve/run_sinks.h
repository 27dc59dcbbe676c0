#pragma once
// Where a run's rows go: a CSV text (through csv::Writer, in the output's
// encoding), an .xlsx workbook (figures as numbers), or nowhere (a caller that
// takes the rows from its observer). All take the same calls, so the rows are
// written once for any.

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
        : writer_(out, lineEnd, separator, byteOrderMark), lineEnd_(lineEnd),
          separator_(separator) {}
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
    void headerRow() {}
    void finish() { writer_.flush(); }
    csv::LineEnd lineEnd() const { return lineEnd_; }
    char separator() const { return separator_; }

private:
    csv::Writer writer_;
    csv::LineEnd lineEnd_;
    char separator_;
};

// The same fields as CsvSink takes, encoded into bytes of the caller's.
class EncodingSink {
public:
    EncodingSink(const csv::RecordEncoder& encoder, std::string& out)
        : encoder_(encoder), out_(out) {}
    static constexpr bool kJoins = CsvSink::kJoins;
    void field(std::string_view text) { encoder_.field(out_, text, first_); }
    void figure(std::string_view text) { encoder_.field(out_, text, first_); }
    void joinedFields(std::string_view line) { encoder_.joinedFields(out_, line, first_); }
    void endRecord() { encoder_.endRecord(out_, first_); }

private:
    const csv::RecordEncoder& encoder_;
    std::string& out_;
    bool first_ = true;
};

// The rows of a workbook output: figures as numbers in their cells.
class WorkbookSink {
public:
    WorkbookSink(std::ostream& out, char decimalMark, const std::string& folder,
                 std::string_view sheet)
        : writer_(out, decimalMark, folder, sheet) {}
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
    void headerRow() { writer_.headerRow(); }
    void finish() { writer_.finish(); }

private:
    xlsx::Writer writer_;
};

// The rows of a run whose output nobody reads: nothing is encoded or written.
class DiscardingSink {
public:
    static constexpr bool kJoins = false;
    void raw(std::string_view, std::span<const std::string_view>) {}
    void copied(std::span<const std::string_view>) {}
    void field(std::string_view) {}
    void figure(std::string_view) {}
    void joinedFields(std::string_view) {}
    void endRecord() {}
    void headerRow() {}
    void finish() {}
};

template <class Body>
RunSummary withSink(std::ostream& out, const RunDescription& d, const FileOptions& file,
                    bool byteOrderMark, Body&& body) {
    if (file.discardOutput) {
        DiscardingSink sink;
        return body(sink);
    }
    if (file.outputWorkbook) {
        WorkbookSink sink(out, d.decimalMark, file.temporaryFolder,
                          d.sheet.empty() ? std::string_view(file.outputSheet) : d.sheet);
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
