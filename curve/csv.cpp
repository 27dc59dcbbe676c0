#include "csv.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace csv {

namespace {

constexpr std::size_t kWriterBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

using ByteSet = std::array<bool, 256>;
constexpr ByteSet byteSet(std::string_view bytes) {
    ByteSet set{};
    for (const char c : bytes)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}
// The bytes that mean something outside quotes: they end a run of plain bytes
// there, and a field holding one must be quoted.
ByteSet structuralWith(char separator) {
    ByteSet set = byteSet("\"\n\r");
    set[static_cast<unsigned char>(separator)] = true;
    return set;
}
// Inside quotes only a quote does; a line feed stops a run to be counted.
constexpr ByteSet kEndsQuotedRun = byteSet("\"\n");

// A field as the output has it, quoted where it must be, written at `out`
// (room for 2 * size + 2 bytes); returns the end. Inlined in the writers'
// loops: a call per field costs more than the copy of its dozen bytes.
[[gnu::always_inline]] inline char* quotedField(char* out, std::string_view text,
                                                const ByteSet& structural) {
    // copied and looked at in one pass; most fields need no quotes
    bool special = false;
    char* const start = out;
    for (const char c : text) {
        special |= structural[static_cast<unsigned char>(c)];
        *out++ = c;
    }
    if (special) {
        out = start;
        *out++ = '"';
        for (const char c : text) {
            if (c == '"')
                *out++ = '"';
            *out++ = c;
        }
        *out++ = '"';
    }
    return out;
}

// Bytes copied to `out`; the end. (memcpy from the null of an empty view is undefined.)
[[gnu::always_inline]] inline char* copied(char* out, std::string_view bytes) {
    if (!bytes.empty())
        std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

} // namespace

Reader::Reader(std::istream& in, char separator, std::size_t firstLine, bool carriageReturnLines,
               std::size_t bufferBytes)
    : in_(&in), separator_(separator), lineBreak_(carriageReturnLines ? '\r' : '\n'),
      structural_(structuralWith(separator)), window_(bufferBytes), buffer_(bufferBytes),
      data_(buffer_.data()), line_(firstLine) {}

Reader::Reader(std::string_view bytes, const Reader& like)
    : in_(nullptr), separator_(like.separator_), lineBreak_(like.lineBreak_),
      structural_(like.structural_), window_(like.window_), data_(bytes.data()), end_(bytes.size()),
      atEnd_(true), line_(0), started_(true) {}

curve::InputError Reader::recordTooLong(std::size_t line) {
    return curve::InputError(
        QT_TRANSLATE_NOOP("curve", "line %1: a record longer than 1 MiB (is a quote left open?)"),
        {std::to_string(line)});
}

bool Reader::fill() {
    if (atEnd_ || !in_)
        return false;
    in_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_->bad())
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "cannot read the input"), {});
    pos_ = 0;
    end_ = static_cast<std::size_t>(in_->gcount());
    if (end_ == 0)
        atEnd_ = true;
    return end_ > 0;
}

int Reader::peek() {
    if (pos_ == end_ && !fill())
        return -1;
    return static_cast<unsigned char>(data_[pos_]);
}

int Reader::get() {
    const int c = peek();
    if (c >= 0)
        ++pos_;
    return c;
}

bool Reader::startInput() {
    if (!started_) {
        started_ = true;
        // a full first buffer, or the whole input, holds the three bytes if they are there
        if (fill() && std::string_view(data_, end_).starts_with(kByteOrderMark)) {
            byteOrderMark_ = true;
            pos_ = kByteOrderMark.size();
        }
    }
    return peek() >= 0;
}

bool Reader::next(Record& record) {
    while (readRecord(record)) {
        const bool blankLine =
            record.fields.size() == 1 && record.fields[0].empty() && record.malformed.empty();
        if (!blankLine)
            return true;
    }
    return false;
}

bool Reader::readRecord(Record& r) {
    r.fields.clear();
    r.malformed.clear();
    r.text_.clear();
    r.spans_.clear();

    if (!startInput())
        return false;
    r.line = line_;
    r.plain = false;
    if (readPlainLine(r))
        return true;

    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    State state = State::FieldStart;
    std::size_t fieldStart = 0;
    const auto endField = [&] {
        r.spans_.emplace_back(fieldStart, r.text_.size() - fieldStart);
        fieldStart = r.text_.size();
    };
    const auto broken = [&](const char* why) {
        if (r.malformed.empty())
            r.malformed = why;
    };
    // Plain bytes are copied a run at a time, which may go on past the buffer's
    // end; the loop below looks only at the byte that stopped the run.
    const auto copyRun = [&](const ByteSet& stops) {
        while (pos_ < end_ || fill()) {
            const char* begin = data_ + pos_;
            const char* bufferEnd = data_ + end_;
            const char* stop = begin;
            while (stop != bufferEnd && !stops[static_cast<unsigned char>(*stop)])
                ++stop;
            r.text_.append(begin, static_cast<std::size_t>(stop - begin));
            pos_ += static_cast<std::size_t>(stop - begin);
            if (r.text_.size() > kMaxRecordBytes)
                throw recordTooLong(r.line);
            if (stop != bufferEnd)
                return;
        }
    };

    for (;;) {
        if (state == State::Quoted) {
            copyRun(kEndsQuotedRun);
        } else if (state != State::AfterQuote) {
            copyRun(structural_);
            if (r.text_.size() > fieldStart)
                state = State::Unquoted;
        }
        const int c = get();
        if (c < 0) {
            if (state == State::Quoted)
                broken(QT_TRANSLATE_NOOP("curve", "a quoted field is not closed"));
            break;
        }
        if (state == State::Quoted) {
            if (c == '"') {
                state = State::AfterQuote;
            } else { // a line break inside quotes belongs to the field
                ++line_;
                r.text_ += static_cast<char>(c);
            }
            continue;
        }
        if (c == separator_) {
            endField();
            state = State::FieldStart;
            continue;
        }
        if (c == '\n' || c == '\r') {
            const bool pair = c == '\r' && peek() == '\n';
            if (pair)
                get();
            if (!lineEndSeen_) {
                lineEndSeen_ = true;
                crlf_ = pair;
            }
            ++line_;
            break;
        }
        if (c == '"') {
            if (state == State::FieldStart) {
                state = State::Quoted;
            } else if (state == State::AfterQuote) { // "" inside quotes is one quote
                r.text_ += '"';
                state = State::Quoted;
            } else {
                broken(QT_TRANSLATE_NOOP("curve", "a quote inside an unquoted field"));
                r.text_ += '"';
            }
            continue;
        }
        // only after a closing quote can a plain byte reach here
        broken(QT_TRANSLATE_NOOP("curve", "text after a closing quote"));
        r.text_ += static_cast<char>(c);
        state = State::Unquoted;
    }
    endField();

    r.fields.reserve(r.spans_.size());
    for (const auto& [offset, length] : r.spans_)
        r.fields.emplace_back(r.text_.data() + offset, length);
    return true;
}

const char* Reader::lineBreakAhead() {
    const std::size_t ahead = std::min(end_ - pos_, window_);
    const void* found = std::memchr(data_ + pos_, lineBreak_, ahead);
    if (found == nullptr) {
        if (atEnd_ || pos_ == 0)
            return nullptr;
        // keep the start of the line and read on behind it
        std::copy(buffer_.data() + pos_, buffer_.data() + end_, buffer_.data());
        end_ -= pos_;
        pos_ = 0;
        in_->read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
        if (in_->bad())
            throw curve::InputError(QT_TRANSLATE_NOOP("curve", "cannot read the input"), {});
        end_ += static_cast<std::size_t>(in_->gcount());
        found = std::memchr(buffer_.data(), lineBreak_, end_);
    }
    return static_cast<const char*>(found);
}

bool Reader::readPlainLine(Record& r) {
    const char* found = lineBreakAhead();
    if (found == nullptr)
        return false;
    const char* begin = data_ + pos_;
    const auto length = static_cast<std::size_t>(found - begin);
    const bool pair = lineBreak_ == '\n' && length > 0 && begin[length - 1] == '\r';
    const std::string_view line(begin, pair ? length - 1 : length);
    // one pass over the line's few bytes, cheaper than a search per field; a
    // quote or another line break leaves the line to the full reader
    const char otherBreak = lineBreak_ == '\n' ? '\r' : '\n';
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == separator_) {
            r.fields.push_back(line.substr(start, i - start));
            start = i + 1;
        } else if (c == '"' || c == otherBreak) {
            r.fields.clear();
            return false;
        }
    }
    r.fields.push_back(line.substr(start));
    if (!lineEndSeen_) {
        lineEndSeen_ = true;
        crlf_ = pair;
    }
    ++line_;
    pos_ += length + 1;
    r.plain = true;
    r.plainLine = line;
    return true;
}

bool Reader::wholeRecords(std::string& out, std::size_t wanted) {
    out.clear();
    if (cut_)
        return false;
    std::size_t whole = 0; // the bytes of the records read to their end
    try {
        if (!startInput())
            return false;
        while (whole < wanted && !cut_ && peek() >= 0) {
            if (!skipPlainLines(out))
                skipRecord(out);
            whole = out.size();
        }
    } catch (...) {
        out.resize(whole); // the records before: they come, then the error
        throw;
    }
    return !out.empty();
}

// The lines from pos_ that readRecord would take one by one, taken at once:
// those up to the buffer's last line break before the first quote. Without
// quotes a line feed always ends a record (the quick path's, or the full
// reading's, which ends at a carriage return first); so does a carriage
// return in a text of carriage returns, up to its first line feed.
bool Reader::skipPlainLines(std::string& out) {
    const std::string_view rest(data_ + pos_, end_ - pos_);
    std::size_t clear = std::min(rest.find('"'), rest.size());
    if (lineBreak_ == '\r') // a line feed a longer line's full reading ends on
        clear = std::min(rest.find('\n'), clear);
    const std::size_t last = rest.substr(0, clear).rfind(lineBreak_);
    if (last == std::string_view::npos)
        return false;
    out.append(rest.substr(0, last + 1));
    pos_ += last + 1;
    return true;
}

// One record as readRecord reads it, from the same pieces of input, its bytes
// copied as they are. A record that grows too long ends the bytes where
// readRecord would throw, with the bytes it looked at: a Reader over them
// throws the same.
void Reader::skipRecord(std::string& out) {
    if (const char* found = lineBreakAhead()) {
        const std::string_view start(data_ + pos_,
                                     static_cast<std::size_t>(found - (data_ + pos_)));
        const std::string_view line =
            lineBreak_ == '\n' && start.ends_with('\r') ? start.substr(0, start.size() - 1) : start;
        const char otherBreak = lineBreak_ == '\n' ? '\r' : '\n';
        if (line.find('"') == std::string_view::npos &&
            line.find(otherBreak) == std::string_view::npos) {
            out.append(data_ + pos_, start.size() + 1);
            pos_ += start.size() + 1;
            return;
        }
    }
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    State state = State::FieldStart;
    std::size_t text = 0, fieldStart = 0; // the bytes readRecord would keep
    const auto take = [&](std::size_t n) {
        out.append(data_ + pos_, n);
        pos_ += n;
    };
    // as readRecord's copyRun; false: the record is too long
    const auto run = [&](const ByteSet& stops) {
        while (pos_ < end_ || fill()) {
            std::size_t stop = pos_;
            while (stop != end_ && !stops[static_cast<unsigned char>(data_[stop])])
                ++stop;
            text += stop - pos_;
            take(stop - pos_);
            if (text > kMaxRecordBytes) {
                cut_ = true;
                return false;
            }
            if (stop != end_)
                return true;
        }
        return true;
    };
    for (;;) {
        if (state == State::Quoted) {
            if (!run(kEndsQuotedRun))
                return;
        } else if (state != State::AfterQuote) {
            if (!run(structural_))
                return;
            if (text > fieldStart)
                state = State::Unquoted;
        }
        const int c = peek();
        if (c < 0)
            return;
        take(1);
        if (state == State::Quoted) {
            if (c == '"')
                state = State::AfterQuote;
            else
                ++text; // a line break inside quotes
        } else if (c == separator_) {
            fieldStart = text;
            state = State::FieldStart;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && peek() == '\n')
                take(1);
            return;
        } else if (c == '"') {
            if (state != State::FieldStart)
                ++text; // a quote doubled inside quotes, or a stray one
            state = state == State::Unquoted ? State::Unquoted : State::Quoted;
        } else { // only after a closing quote can a plain byte reach here
            ++text;
            state = State::Unquoted;
        }
    }
}

Writer::Writer(std::ostream& out, bool byteOrderMark, bool crlf, char separator)
    : out_(out), separator_(separator), structural_(structuralWith(separator)),
      buffer_(kWriterBytes), lineEnd_(crlf ? "\r\n" : "\n") {
    if (byteOrderMark)
        append(kByteOrderMark);
}

Writer::Writer(std::ostream& out, LineEnd lineEnd, char separator, bool byteOrderMark)
    : Writer(out, byteOrderMark, lineEnd == LineEnd::CrLf, separator) {
    if (lineEnd == LineEnd::Cr)
        lineEnd_ = "\r";
}

// The stream gets the bytes in pieces of the buffer's size, wherever the
// fields and records fall: a run that stops or fails part way has handed out
// the same bytes however its rows came (field by field, or a record at once).
void Writer::append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == buffer_.size())
            flush();
        const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
        std::copy_n(bytes.data(), n, buffer_.data() + used_);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void Writer::field(std::string_view text) {
    // at worst a separator, two quotes and every byte doubled
    if (buffer_.size() - used_ < 2 * text.size() + 3) {
        // near the buffer's end: put together aside, handed on as any bytes are
        std::string encoded(2 * text.size() + 3, '\0');
        char* out = encoded.data();
        if (!firstInRecord_)
            *out++ = separator_;
        firstInRecord_ = false;
        out = quotedField(out, text, structural_);
        append(std::string_view(encoded.data(), static_cast<std::size_t>(out - encoded.data())));
        return;
    }
    char* out = buffer_.data() + used_;
    if (!firstInRecord_)
        *out++ = separator_;
    firstInRecord_ = false;
    out = quotedField(out, text, structural_);
    used_ = static_cast<std::size_t>(out - buffer_.data());
}

void Writer::endRecord() {
    append(lineEnd_);
    firstInRecord_ = true;
}

void Writer::flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    out_.flush();
    if (!out_)
        throw curve::OutputError(QT_TRANSLATE_NOOP("curve", "cannot write the output"), {});
    used_ = 0;
}

void Writer::plainField(std::string_view text) {
    if (buffer_.size() - used_ <= text.size()) {
        if (!firstInRecord_)
            append(std::string_view(&separator_, 1));
        firstInRecord_ = false;
        append(text);
        return;
    }
    char* out = buffer_.data() + used_;
    if (!firstInRecord_)
        *out++ = separator_;
    firstInRecord_ = false;
    used_ = static_cast<std::size_t>(copied(out, text) - buffer_.data());
}

bool quotesAny(std::string_view bytes, char separator) {
    const ByteSet structural = structuralWith(separator);
    return std::any_of(bytes.begin(), bytes.end(),
                       [&](char c) { return structural[static_cast<unsigned char>(c)]; });
}

RecordEncoder::RecordEncoder(LineEnd lineEnd, char separator)
    : separator_(separator), structural_(structuralWith(separator)),
      lineEnd_(lineEnd == LineEnd::CrLf ? "\r\n"
               : lineEnd == LineEnd::Cr ? "\r"
                                        : "\n") {}

char* RecordEncoder::field(char* out, std::string_view text, bool& first) const {
    if (!first)
        *out++ = separator_;
    first = false;
    return quotedField(out, text, structural_);
}

char* RecordEncoder::plainField(char* out, std::string_view text, bool& first) const {
    if (!first)
        *out++ = separator_;
    first = false;
    return copied(out, text);
}

char* RecordEncoder::joinedFields(char* out, std::string_view bytes, bool& first) const {
    return plainField(out, bytes, first);
}

char* RecordEncoder::endRecord(char* out, bool& first) const {
    first = true;
    return copied(out, lineEnd_);
}

} // namespace csv
