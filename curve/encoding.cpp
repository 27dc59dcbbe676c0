#include "encoding.h"

#include <algorithm>

#include "csv.h"

namespace text {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

struct EncodingInfo {
    Encoding encoding;
    std::string_view name;          // as messages call it
    std::string_view byteOrderMark; // as it starts a file
};
// The marks are tried in this order: UTF-8's and GB18030's before the shorter UTF-16 ones.
constexpr EncodingInfo kEncodings[] = {
    {Encoding::Utf8, "UTF-8", "\xEF\xBB\xBF"},
    {Encoding::Gb18030, "GB18030", "\x84\x31\x95\x33"},
    {Encoding::Utf16le, "UTF-16LE", "\xFF\xFE"},
    {Encoding::Utf16be, "UTF-16BE", "\xFE\xFF"},
};

const EncodingInfo& infoOf(Encoding encoding) {
    return kEncodings[static_cast<std::size_t>(encoding)];
}

bool equalsCaseless(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    for (const EncodingInfo& info : kEncodings)
        if (equalsCaseless(name, info.name))
            return info.encoding;
    for (std::string_view other : {"utf8", "gbk", "gb2312", "cp936"})
        if (equalsCaseless(name, other))
            return other == "utf8" ? Encoding::Utf8 : Encoding::Gb18030;
    return std::nullopt;
}

std::string_view encodingName(Encoding encoding) {
    return infoOf(encoding).name;
}

bool validUtf8(std::string_view bytes, bool more) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned lowest = 0; // the smallest code point of that length: shorter forms are invalid
        unsigned code = 0;
        if ((*p & 0xE0) == 0xC0) {
            length = 2, lowest = 0x80, code = *p & 0x1Fu;
        } else if ((*p & 0xF0) == 0xE0) {
            length = 3, lowest = 0x800, code = *p & 0x0Fu;
        } else if ((*p & 0xF8) == 0xF0) {
            length = 4, lowest = 0x10000, code = *p & 0x07u;
        } else {
            return false;
        }
        if (end - p < length) {
            for (const auto* q = p + 1; q != end; ++q)
                if ((*q & 0xC0) != 0x80)
                    return false;
            return more;
        }
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[i] & 0x3Fu);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

DecodedInput::DecodedInput(std::istream& raw, std::optional<Encoding> forced)
    : raw_stream_(raw), raw_(kBlockBytes) {
    readRaw();
    const std::string_view start(raw_.data(), rawEnd_);
    for (const EncodingInfo& info : kEncodings) {
        if ((!forced || *forced == info.encoding) && start.starts_with(info.byteOrderMark)) {
            encoding_ = info.encoding;
            byteOrderMark_ = true;
            rawBegin_ = info.byteOrderMark.size();
            break;
        }
    }
    if (forced)
        encoding_ = *forced;
    else if (!byteOrderMark_)
        encoding_ = validUtf8(start, !rawAtEnd_) ? Encoding::Utf8 : Encoding::Gb18030;

    if (encoding_ == Encoding::Utf8) {
        setg(raw_.data(), raw_.data() + rawBegin_, raw_.data() + rawEnd_);
    } else {
        converter_.emplace(Encoding::Utf8, encoding_);
        decoded_.resize(2 * kBlockBytes);
        setg(decoded_.data(), decoded_.data(), decoded_.data());
    }
}

DecodedInput::~DecodedInput() = default;

std::size_t DecodedInput::readRaw() {
    if (rawAtEnd_)
        return 0;
    raw_stream_.read(raw_.data() + rawEnd_, static_cast<std::streamsize>(raw_.size() - rawEnd_));
    if (raw_stream_.bad())
        throw csv::ReadError("cannot read the input");
    const auto count = static_cast<std::size_t>(raw_stream_.gcount());
    if (count == 0)
        rawAtEnd_ = true;
    rawEnd_ += count;
    return count;
}

DecodedInput::int_type DecodedInput::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (encoding_ == Encoding::Utf8) {
        rawBegin_ = rawEnd_ = 0;
        readRaw();
        setg(raw_.data(), raw_.data(), raw_.data() + rawEnd_);
        return rawEnd_ == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }
    return decode() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize DecodedInput::xsgetn(char* s, std::streamsize count) {
    std::streamsize done = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy(gptr(), gptr() + done, s);
    gbump(static_cast<int>(done));
    if (encoding_ == Encoding::Utf8) {
        // the rest straight from the source, without passing through our buffer
        if (done < count && !rawAtEnd_) {
            raw_stream_.read(s + done, count - done);
            if (raw_stream_.bad())
                throw csv::ReadError("cannot read the input");
            if (raw_stream_.gcount() == 0)
                rawAtEnd_ = true;
            done += raw_stream_.gcount();
        }
        return done;
    }
    while (done < count && decode()) {
        const std::streamsize part = std::min<std::streamsize>(count - done, egptr() - gptr());
        std::copy(gptr(), gptr() + part, s + done);
        gbump(static_cast<int>(part));
        done += part;
    }
    return done;
}

bool DecodedInput::decode() {
    for (;;) {
        if (rawBegin_ == rawEnd_) {
            rawBegin_ = rawEnd_ = 0;
            if (readRaw() == 0)
                return false;
        }
        const char* in = raw_.data() + rawBegin_;
        std::size_t inLeft = rawEnd_ - rawBegin_;
        char* out = decoded_.data();
        std::size_t outLeft = decoded_.size();
        const Converter::Stop stop = converter_->convert(in, inLeft, out, outLeft);
        const auto consumed = static_cast<std::size_t>(in - (raw_.data() + rawBegin_));
        bytesDecoded_ += consumed;
        rawBegin_ += consumed;
        const auto produced = static_cast<std::size_t>(out - decoded_.data());
        if (stop == Converter::Stop::Invalid)
            throw csv::ReadError("not valid " + std::string(encodingName(encoding_)) + " at byte " +
                                 std::to_string(bytesDecoded_ + 1) +
                                 " (--encoding chooses another)");
        if (stop == Converter::Stop::CutCharacter) { // cut by the end of the block: read on
            std::copy(raw_.data() + rawBegin_, raw_.data() + rawEnd_, raw_.data());
            rawEnd_ -= rawBegin_;
            rawBegin_ = 0;
            if (produced == 0 && readRaw() == 0)
                throw csv::ReadError("the input ends inside a character (" +
                                     std::string(encodingName(encoding_)) + ")");
        }
        if (produced > 0) {
            setg(decoded_.data(), decoded_.data(), decoded_.data() + produced);
            return true;
        }
    }
}

EncodedOutput::EncodedOutput(std::ostream& out, Encoding encoding)
    : out_(out), encoding_(encoding), converter_(encoding, Encoding::Utf8),
      encoded_(4 * kBlockBytes) {}

EncodedOutput::~EncodedOutput() = default;

bool EncodedOutput::convert(const char* s, std::size_t count) {
    const char* in = s;
    std::size_t inLeft = count;
    while (inLeft > 0) {
        char* out = encoded_.data();
        std::size_t outLeft = encoded_.size();
        const Converter::Stop stop = converter_.convert(in, inLeft, out, outLeft);
        out_.write(encoded_.data(), static_cast<std::streamsize>(out - encoded_.data()));
        if (stop == Converter::Stop::CutCharacter) {
            carry_.assign(in, inLeft);
            return true;
        }
        if (stop == Converter::Stop::Invalid) {
            failure_ = "the output cannot be written in " + std::string(encodingName(encoding_)) +
                       ": a text that is not valid UTF-8";
            throw csv::WriteError(failure_);
        }
    }
    carry_.clear();
    return true;
}

std::streamsize EncodedOutput::xsputn(const char* s, std::streamsize count) {
    if (!carry_.empty()) {
        const std::string joined = carry_ + std::string(s, static_cast<std::size_t>(count));
        convert(joined.data(), joined.size());
    } else {
        convert(s, static_cast<std::size_t>(count));
    }
    return count;
}

EncodedOutput::int_type EncodedOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
}

int EncodedOutput::sync() {
    out_.flush();
    return out_ ? 0 : -1;
}

} // namespace text
