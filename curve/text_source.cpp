#include "text_source.h"
#include "input_error.h"

#include <sstream>

namespace curve {

namespace {

// Bytes no text holds so many of: NULs and control bytes besides tab, line ends, form
// feed and the old end-of-file mark, more than a few and more than one in a hundred (a
// stray NUL in a row is the row's fault, shown in it). UTF-16 has NULs of its own.
bool binaryBytes(std::string_view start, text::Encoding encoding) {
    if (encoding == text::Encoding::Utf16le || encoding == text::Encoding::Utf16be)
        return false;
    std::size_t controls = 0;
    for (const char c : start) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
            byte != 0x1a)
            ++controls;
    }
    return controls > 8 && controls * 100 > start.size();
}

constexpr char kSeparators[] = {',', ';', '\t'};

std::string_view withoutLineEnd(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

} // namespace

TextSource::TextSource(text::DecodedInput& decoded, std::optional<char> separator,
                       std::optional<char> decimalMark)
    : input_(&decoded), decimalMark_(decimalMark) {
    input_.exceptions(std::ios::badbit); // a decoding error comes through as itself
    format_.encoding = decoded.encoding();
    format_.byteOrderMark = decoded.byteOrderMark();
    format_.binary = binaryBytes(decoded.start(), format_.encoding);
    for (const char candidate : kSeparators)
        if (!separator || *separator == candidate)
            separators_.push_back(candidate);
    format_.separator = separators_.empty() ? *separator : separators_.front();
    if (separators_.empty()) // a separator of the caller's own: the only layout
        separators_.push_back(*separator);
}

// One line with its line end (LF, CRLF or CR alone), for the lines before the
// header, which are copied as they are. The first line end met is kept.
bool TextSource::readLine() {
    using traits = std::streambuf::traits_type;
    std::streambuf& in = *input_.rdbuf();
    line_.clear();
    for (int c = in.sbumpc(); c != traits::eof(); c = in.sbumpc()) {
        line_ += static_cast<char>(c);
        if (c == '\n') {
            if (!lineEnd_)
                lineEnd_ = csv::LineEnd::Lf;
            break;
        }
        if (c == '\r') {
            const bool pair = in.sgetc() == '\n';
            if (pair)
                line_ += static_cast<char>(in.sbumpc());
            if (!lineEnd_)
                lineEnd_ = pair ? csv::LineEnd::CrLf : csv::LineEnd::Cr;
            break;
        }
        if (line_.size() > csv::Reader::kMaxRecordBytes)
            throw curve::InputError(
                QT_TRANSLATE_NOOP("curve", "a line longer than 1 MiB before the header"), {});
    }
    return !line_.empty();
}

void TextSource::split(char separator, TableRecord& record) {
    std::istringstream in{std::string(withoutLineEnd(line_))};
    csv::Reader reader(in, separator);
    csv::Record fields;
    splitFields_.clear();
    splitProblem_.clear();
    if (reader.nextRow(fields)) {
        splitFields_.assign(fields.fields.begin(), fields.fields.end());
        splitProblem_ = fields.malformed;
    }
    splitViews_.assign(splitFields_.begin(), splitFields_.end());
    record.fields = splitViews_;
    record.problem = splitProblem_;
    record.status = splitProblem_.empty() ? RecordStatus::Ok : RecordStatus::Malformed;
}

void TextSource::next(TableRecord& record) {
    record.raw = {};
    record.joined.reset();
    if (!settled_) {
        if (!readLine()) {
            record = {};
            return;
        }
        record.line = ++lineNumber_;
        record.raw = line_;
        split(separators_.front(), record);
        return;
    }
    if (!reader_->nextRow(record_)) {
        record = {};
        return;
    }
    record.fields = record_.fields;
    record.line = record_.line;
    record.problem = record_.malformed;
    record.status = record_.malformed.empty() ? RecordStatus::Ok : RecordStatus::Malformed;
    if (record_.plain)
        record.joined = record_.plainLine;
}

void TextSource::reread(std::size_t layout, TableRecord& record) {
    if (!settled_ && layout < separators_.size() && !line_.empty())
        split(separators_[layout], record);
}

void TextSource::settle(std::size_t layout) {
    if (settled_)
        return;
    settled_ = true;
    format_.separator = separators_.at(layout);
    separators_ = {format_.separator};
    format_.lineEnd = lineEnd_.value_or(csv::LineEnd::Lf);
    reader_ = std::make_unique<csv::Reader>(input_, format_.separator, lineNumber_ + 1,
                                            format_.lineEnd == csv::LineEnd::Cr);
}

std::optional<char> TextSource::decimalMark() const {
    if (decimalMark_)
        return decimalMark_;
    // beside a comma separator a comma cannot be the mark
    if (settled_ && format_.separator == ',')
        return '.';
    return std::nullopt;
}

} // namespace curve
