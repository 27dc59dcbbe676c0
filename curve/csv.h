#pragma once
// CSV as bench loggers and spreadsheets write it: comma, semicolon or tab
// separated, fields in double quotes when they hold the separator, a quote or a
// line break, a quote inside quotes doubled; UTF-8 with or without a byte-order
// mark; CRLF, LF or CR alone (old Mac programs), detected by the caller.
// Both sides stream through a fixed buffer, so memory does not grow with the file.

#include <array>
#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input_error.h"
#include "output_error.h"

namespace csv {

enum class LineEnd { Lf, CrLf, Cr };

// Not copyable: the fields point into the record's own storage.
struct Record {
    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    std::vector<std::string_view> fields; // valid until the reader reads on
    // A line without quotes is read as it stands: `plainLine` is it, line end
    // left out, and the fields are views into it.
    bool plain = false;
    std::string_view plainLine;
    // why the quoting is broken, a text of the catalogue; empty when it is not
    std::string malformed;
    std::size_t line = 0; // where the record starts, from 1

private:
    friend class Reader;
    std::string text_;                                       // the fields' unquoted bytes
    std::vector<std::pair<std::size_t, std::size_t>> spans_; // offset and length in text_
};

class Reader {
public:
    // Longest record accepted, line breaks inside quotes included.
    static constexpr std::size_t kMaxRecordBytes = 1 << 20;
    // What the reader holds of its input at once: a line without quotes is
    // taken as it stands when its line end lies within this many bytes.
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    // `firstLine` is the number of the line the stream starts with. With
    // `carriageReturnLines`, a carriage return alone ends a line, which the
    // quick path for lines without quotes then looks for. `bufferBytes` is
    // for tests, to bring the buffer's edges near.
    explicit Reader(std::istream& in, char separator = ',', std::size_t firstLine = 1,
                    bool carriageReturnLines = false, std::size_t bufferBytes = kBufferBytes);
    // The records in `bytes`, which `like` handed out by wholeRecords(), split
    // as `like` would have split them; their lines counted from 0. The fields
    // of a line without quotes are views into `bytes`. The only error is a
    // record longer than kMaxRecordBytes, thrown as recordTooLong(its line).
    Reader(std::string_view bytes, const Reader& like);

    // The next record, skipping lines with nothing on them; false at the end.
    // A record with broken quoting still comes back, fields read as well as can
    // be, with `malformed` saying what is wrong. Throws curve::InputError.
    bool next(Record& record);
    // The same, empty lines included (as a record of one empty field).
    bool nextRow(Record& record) { return readRecord(record); }

    // The bytes of whole records from where the reading is, into `out`
    // (replaced): at least `wanted` where the input has them, as nextRow()
    // would read them, so that a Reader over them (on another thread) splits
    // the same records; false at the end. The input is read in the same
    // pieces, so that an error comes after the same records. A record too
    // long ends the bytes inside it, and the reading there. From the first
    // call on, line() stays where it was and nextRow() is not to be called.
    bool wholeRecords(std::string& out, std::size_t wanted);

    // Whether wholeRecords() ended inside a record too long to read.
    bool cutShort() const { return cut_; }
    // The line the next record starts on.
    std::size_t line() const { return line_; }
    // What next() throws for a record longer than kMaxRecordBytes.
    static curve::InputError recordTooLong(std::size_t line);

    // What the input looked like, known once the first record is read.
    bool byteOrderMark() const { return byteOrderMark_; }
    bool crlf() const { return crlf_; }

private:
    bool readRecord(Record& record);
    bool readPlainLine(Record& record); // false: not such a line, nothing taken
    // Where the line at pos_ ends within a buffer's length (its line break),
    // the buffer moved and refilled for it as needed; null when it does not.
    const char* lineBreakAhead();
    bool startInput(); // the byte-order mark, before the first record; false: empty
    // wholeRecords' steps: the bytes nextRow() would take, without splitting
    bool skipPlainLines(std::string& out); // several at once, up to the buffer's last
    void skipRecord(std::string& out);
    int get();  // next byte, or -1 at the end
    int peek(); // the same without taking it
    bool fill();

    std::istream* in_; // null: a reader of bytes
    char separator_;
    char lineBreak_;                     // the byte the quick path looks for
    std::array<bool, 256> structural_{}; // end a run of plain bytes outside quotes
    std::size_t window_;                 // the buffer's size
    std::vector<char> buffer_;
    const char* data_; // the buffer's bytes, or the bytes read
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool cut_ = false; // wholeRecords ended inside a record too long
    std::size_t line_ = 1;
    bool started_ = false;
    bool byteOrderMark_ = false;
    bool crlf_ = false;
    bool lineEndSeen_ = false;
};

// Whether a field holding any of `bytes` is quoted when `separator` parts the
// fields: a caller that knows every byte its fields can hold decides once.
bool quotesAny(std::string_view bytes, char separator);

// Records encoded as Writer writes them, into bytes of the caller's: rows
// made ready on a computing thread for Writer::raw to write. It keeps nothing
// of a record (`first` says whether a field is the record's first), so that
// several threads can share one. Each writes at `out` and returns the end;
// `out` has room for roomFor() of what it writes.
class RecordEncoder {
public:
    RecordEncoder(LineEnd lineEnd, char separator);

    // at worst a separator, two quotes and every byte doubled; a line end
    static constexpr std::size_t roomFor(std::string_view text) { return 2 * text.size() + 3; }
    char* field(char* out, std::string_view text, bool& first) const;
    // A field that needs no quotes (quotesAny() said so of all its bytes).
    char* plainField(char* out, std::string_view text, bool& first) const;
    char* joinedFields(char* out, std::string_view bytes, bool& first) const;
    char* endRecord(char* out, bool& first) const;

private:
    char separator_;
    std::array<bool, 256> structural_{};
    std::string_view lineEnd_;
};

class Writer {
public:
    // Writes a byte-order mark first when asked, and ends records with CRLF or LF.
    Writer(std::ostream& out, bool byteOrderMark, bool crlf, char separator = ',');
    // The same with a carriage return alone as a third kind of line end. The
    // mark is U+FEFF in UTF-8; an encoding stream behind it makes it that
    // encoding's own.
    Writer(std::ostream& out, LineEnd lineEnd, char separator, bool byteOrderMark);

    // Either may hand a full buffer to the stream. Throw curve::OutputError.
    void field(std::string_view text);
    // A field that needs no quotes (quotesAny() said so of all its bytes).
    void plainField(std::string_view text);
    void endRecord();
    // Bytes as they are, line end included: a line copied unchanged.
    void raw(std::string_view bytes) { append(bytes); }
    // Fields already joined by the separator, as a plain line holds them.
    void joinedFields(std::string_view bytes) {
        if (!firstInRecord_)
            append(std::string_view(&separator_, 1));
        append(bytes);
        firstInRecord_ = false;
    }
    // Hands everything buffered to the stream. Throws curve::OutputError.
    void flush();

private:
    void append(std::string_view bytes);

    std::ostream& out_;
    char separator_;
    std::array<bool, 256> structural_{}; // a field holding one is quoted
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::string_view lineEnd_;
    bool firstInRecord_ = true;
};

} // namespace csv
