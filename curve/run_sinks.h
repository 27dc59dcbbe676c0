#pragma once
// Where a run's rows go: a CSV text (through csv::Writer, in the output's
// encoding), an .xlsx workbook (figures as numbers), or nowhere (a caller that
// takes the rows from its observer). All take the same calls, so the rows are
// written once for any.

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "csv.h"
#include "encoding.h"
#include "row_result.h"
#include "run.h"
#include "xlsx_writer.h"

namespace curve::detail {

// Whether a result column's number texts can go into a CSV without a look at
// their bytes: none of the bytes they are made of (kNumberTextBytes and the
// decimal mark) is one that would quote them. Then writing them as they are
// gives the bytes quoting them where needed would.
inline bool numbersNeedNoQuotes(char separator, char decimalMark) {
    std::string bytes(kNumberTextBytes);
    bytes += decimalMark;
    return !csv::quotesAny(bytes, separator);
}

// The rows of a CSV output through the writer of csv.h.
class CsvSink {
public:
    CsvSink(std::ostream& out, csv::LineEnd lineEnd, char separator, bool byteOrderMark,
            char decimalMark)
        : writer_(out, lineEnd, separator, byteOrderMark), lineEnd_(lineEnd), separator_(separator),
          numbersPlain_(numbersNeedNoQuotes(separator, decimalMark)) {}
    static constexpr bool kJoins = true;
    void raw(std::string_view line, std::span<const std::string_view>) { writer_.raw(line); }
    void copied(std::span<const std::string_view> fields) {
        for (std::string_view f : fields)
            writer_.field(f);
        writer_.endRecord();
    }
    void field(std::string_view text) { writer_.field(text); }
    void figure(ResultColumn column, std::string_view text) {
        if (numbersPlain_ && holdsNumber(column))
            writer_.plainField(text);
        else
            writer_.field(text);
    }
    void joinedFields(std::string_view line) { writer_.joinedFields(line); }
    void endRecord() { writer_.endRecord(); }
    void headerRow() {}
    void finish() { writer_.flush(); }
    csv::LineEnd lineEnd() const { return lineEnd_; }
    char separator() const { return separator_; }
    bool numbersPlain() const { return numbersPlain_; }

private:
    csv::Writer writer_;
    csv::LineEnd lineEnd_;
    char separator_;
    bool numbersPlain_;
};

// The same fields as CsvSink takes, encoded into bytes of the caller's, which
// grow as a record needs and are cut back to it at its end: each field is
// written in place, with no append of its own.
class EncodingSink {
public:
    EncodingSink(const csv::RecordEncoder& encoder, std::string& out, bool numbersPlain)
        : encoder_(encoder), out_(out), used_(out.size()), numbersPlain_(numbersPlain) {}
    EncodingSink(const EncodingSink&) = delete;
    EncodingSink& operator=(const EncodingSink&) = delete;
    ~EncodingSink() { out_.resize(used_); }
    static constexpr bool kJoins = CsvSink::kJoins;
    void field(std::string_view text) {
        wrote(encoder_.field(room(csv::RecordEncoder::roomFor(text)), text, first_));
    }
    void figure(ResultColumn column, std::string_view text) {
        if (numbersPlain_ && holdsNumber(column))
            wrote(encoder_.plainField(room(text.size() + 1), text, first_));
        else
            field(text);
    }
    void joinedFields(std::string_view line) {
        wrote(encoder_.joinedFields(room(line.size() + 1), line, first_));
    }
    void endRecord() {
        wrote(encoder_.endRecord(room(2), first_));
        out_.resize(used_);
    }

private:
    // more than a field needs, so that most records grow the bytes once
    static constexpr std::size_t kSlack = 512;
    char* room(std::size_t bytes) {
        if (out_.size() - used_ < bytes)
            out_.resize(used_ + bytes + kSlack);
        return out_.data() + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

    const csv::RecordEncoder& encoder_;
    std::string& out_;
    std::size_t used_; // out_'s bytes that are written; those after it are room
    bool numbersPlain_;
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
    void figure(ResultColumn, std::string_view text) { writer_.cell(text); }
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
    void figure(ResultColumn, std::string_view) {}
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
    CsvSink sink(*target, d.lineEnd, d.separator, byteOrderMark, d.decimalMark);
    return body(sink);
}

} // namespace curve::detail
