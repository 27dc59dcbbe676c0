/*
 * Turns raw input bytes into UTF-8 for readers and UTF-8 text back into a chosen encoding for
 * writers. DecodedInput, a stream buffer, reads the first block and looks for a byte-order mark;
 * without one it guesses UTF-8 or GB18030 from whether the bytes are valid UTF-8. UTF-8 input is
 * handed out straight from raw_; any other encoding goes through converter_ into decoded_. Both
 * paths count line feeds and carriage returns in what was handed out, so an invalid byte is
 * reported with its line number. EncodedOutput converts what is written to it and keeps a cut
 * UTF-8 sequence in carry_ until the next write.
 */
#include "encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "csv.h"

namespace text {

namespace {

// The size of one raw read; decoded_ and encoded_ are sized as multiples of it.
constexpr std::size_t kBlockBytes = 64 * 1024;

// The facts kept for each Encoding; an empty mark means the encoding has none.
struct EncodingInfo {
    Encoding encoding;
    std::string_view name;          // as messages call it
    std::string_view byteOrderMark; // as it starts a file
};
// The marks are tried in this order: UTF-8's and GB18030's before the shorter UTF-16 ones.
constexpr EncodingInfo kEncodings[] = {
    {Encoding::Utf8, "UTF-8", "\xEF\xBB\xBF"},   {Encoding::Gb18030, "GB18030", "\x84\x31\x95\x33"},
    {Encoding::Utf16le, "UTF-16LE", "\xFF\xFE"}, {Encoding::Utf16be, "UTF-16BE", "\xFE\xFF"},
    {Encoding::Windows1252, "Windows-1252", {}}, // single-byte: no mark
    {Encoding::Latin1, "ISO-8859-1", {}},
};

// Indexes kEncodings by the enum's integer value, so the array must list the encodings in the
// enum's order.
const EncodingInfo& infoOf(Encoding encoding) {
    return kEncodings[static_cast<std::size_t>(encoding)];
}

// Folds only ASCII A-Z, which is enough for encoding names; strings of different lengths never
// match.
bool equalsCaseless(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The length of `bytes` without a UTF-8 sequence cut by its end.
std::size_t withoutCutSequence(std::string_view bytes) {
    const auto* end = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size());
    // Looks back at most three bytes, since a lead byte cut by the end has at most three bytes of
    // its sequence present. For example, a text ending in E2 82: 82 is a continuation byte, E2
    // does not decode in two bytes, so the length drops by 2.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        if ((*(end - back) & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        char32_t code;
        // A whole sequence or an ASCII byte at the end keeps the full length; only a cut one is
        // dropped.
        return decodeUtf8(end - back, back, code) == kCutSequence ? bytes.size() - back
                                                                  : bytes.size();
    }
    return bytes.size();
}

} // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    for (const EncodingInfo& info : kEncodings)
        if (equalsCaseless(name, info.name))
            return info.encoding;
    // Aliases for the same encodings; gbk, gb2312 and cp936 all map to GB18030.
    for (std::string_view other : {"utf8", "gbk", "gb2312", "cp936"})
        if (equalsCaseless(name, other))
            return other == "utf8" ? Encoding::Utf8 : Encoding::Gb18030;
    for (std::string_view other : {"cp1252", "windows1252"})
        if (equalsCaseless(name, other))
            return Encoding::Windows1252;
    for (std::string_view other : {"latin1", "latin-1", "iso8859-1"})
        if (equalsCaseless(name, other))
            return Encoding::Latin1;
    return std::nullopt;
}

std::string_view encodingName(Encoding encoding) {
    return infoOf(encoding).name;
}

// Returns the offset of the first byte that does not start a whole valid sequence, or the full
// size when all of them do.
std::size_t validUtf8Prefix(std::string_view bytes) {
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* p = begin;
    const auto* end = p + bytes.size();
    while (p != end) {
        // eight ASCII bytes at a time, most of a curve file
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // No high bit in any of the eight bytes means all eight are ASCII.
            if ((word & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t code;
        const int length = decodeUtf8(p, static_cast<std::size_t>(end - p), code);
        // Stops here, whether the sequence is invalid or cut by the end; validUtf8 tells these
        // apart.
        if (length <= 0)
            break;
        p += length;
    }
    return static_cast<std::size_t>(p - begin);
}

bool validUtf8(std::string_view bytes, bool more) {
    const std::size_t valid = validUtf8Prefix(bytes);
    if (valid == bytes.size())
        return true;
    // the rest may be the start of a sequence that the text goes on with
    char32_t code;
    // With `more`, bytes that stop only because the block ends inside a sequence still count as
    // valid.
    return more && decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()) + valid,
                              bytes.size() - valid, code) == kCutSequence;
}

// The mark is skipped by starting the get area at rawBegin_; with a forced encoding, only that
// encoding's own mark is looked for.
DecodedInput::DecodedInput(std::istream& raw, std::optional<Encoding> forced)
    : raw_stream_(raw), raw_(kBlockBytes), forced_(forced.has_value()) {
    readRaw();
    firstBlock_ = rawEnd_;
    const std::string_view start(raw_.data(), rawEnd_);
    for (const EncodingInfo& info : kEncodings) {
        if ((!forced || *forced == info.encoding) && !info.byteOrderMark.empty() &&
            start.starts_with(info.byteOrderMark)) {
            encoding_ = info.encoding;
            byteOrderMark_ = true;
            rawBegin_ = info.byteOrderMark.size();
            break;
        }
    }
    if (forced) {
        encoding_ = *forced;
    } else if (!byteOrderMark_) {
        // Invalid UTF-8 in the first block picks GB18030; a sequence cut by the block's end does
        // not count against UTF-8.
        encoding_ = validUtf8(start, !rawAtEnd_) ? Encoding::Utf8 : Encoding::Gb18030;
        // a file is judged as a whole: Chinese text may start far into it
        if (encoding_ == Encoding::Utf8 && !rawAtEnd_) {
            // Only a seekable stream can be checked through to its end; for one that cannot,
            // checked_ stays false and passUtf8 validates each block as it goes.
            const std::optional<bool> whole = restIsUtf8();
            if (whole)
                encoding_ = *whole ? Encoding::Utf8 : Encoding::Gb18030;
            checked_ = whole.has_value();
        }
        // checked_ set means passUtf8 neither validates nor counts line breaks.
        checked_ = checked_ || (encoding_ == Encoding::Utf8 && rawAtEnd_);
    }

    if (encoding_ == Encoding::Utf8) {
        // Empty get area, so the first underflow runs passUtf8, which drops the bytes before
        // rawBegin_.
        setg(raw_.data(), raw_.data() + rawBegin_, raw_.data() + rawBegin_);
    } else {
        converter_.emplace(Encoding::Utf8, encoding_);
        decoded_.resize(2 * kBlockBytes);
        setg(decoded_.data(), decoded_.data(), decoded_.data());
    }
}

DecodedInput::~DecodedInput() = default;

// Whether the rest of a stream that can seek is valid UTF-8, the stream then
// back where it was; nothing for one that cannot.
std::optional<bool> DecodedInput::restIsUtf8() {
    // tellg gives -1 when the stream cannot report a position, and the stream flags are cleared
    // before nothing is returned.
    const std::istream::pos_type at = raw_stream_.tellg();
    if (at == std::istream::pos_type(-1)) {
        raw_stream_.clear();
        return std::nullopt;
    }
    std::vector<char> block(kBlockBytes + 4);
    // the start of a sequence cut by the first block
    std::size_t carry = rawEnd_ - withoutCutSequence(std::string_view(raw_.data(), rawEnd_));
    std::copy(raw_.data() + rawEnd_ - carry, raw_.data() + rawEnd_, block.data());
    bool valid = true;
    for (;;) {
        raw_stream_.read(block.data() + carry, static_cast<std::streamsize>(kBlockBytes));
        if (raw_stream_.bad())
            throw curve::InputError(QT_TRANSLATE_NOOP("curve", "cannot read the input"), {});
        const std::size_t have = carry + static_cast<std::size_t>(raw_stream_.gcount());
        const bool more = raw_stream_.gcount() > 0;
        const std::string_view bytes(block.data(), have);
        // Once a read gives no bytes, `whole` is everything, so a sequence still cut at the true
        // end fails validation.
        const std::size_t whole = more ? withoutCutSequence(bytes) : have;
        if (validUtf8Prefix(bytes.substr(0, whole)) != whole) {
            valid = false;
            break;
        }
        if (!more)
            break;
        carry = have - whole;
        std::copy(block.data() + whole, block.data() + have, block.data());
    }
    // Clearing the flags first lets seekg work after the read hit the end.
    raw_stream_.clear();
    raw_stream_.seekg(at);
    if (!raw_stream_)
        throw curve::InputError(
            QT_TRANSLATE_NOOP("curve", "cannot read the input again from where it was"), {});
    return valid;
}

std::string DecodedInput::rawRest() {
    // Starts at raw_'s first byte rather than rawBegin_, so bytes before rawBegin_, such as a
    // skipped mark, are included.
    std::string bytes(raw_.data(), rawEnd_);
    std::vector<char> block(kBlockBytes);
    while (!rawAtEnd_) {
        raw_stream_.read(block.data(), static_cast<std::streamsize>(block.size()));
        if (raw_stream_.bad())
            throw curve::InputError(QT_TRANSLATE_NOOP("curve", "cannot read the input"), {});
        if (raw_stream_.gcount() == 0)
            rawAtEnd_ = true;
        bytes.append(block.data(), static_cast<std::size_t>(raw_stream_.gcount()));
    }
    // The held bytes now live in the returned string, so the block is left empty.
    rawBegin_ = rawEnd_ = 0;
    return bytes;
}

// Appends after rawEnd_ into whatever room is left in raw_; rawAtEnd_ becomes true only when a
// read yields no bytes at all.
std::size_t DecodedInput::readRaw() {
    if (rawAtEnd_)
        return 0;
    raw_stream_.read(raw_.data() + rawEnd_, static_cast<std::streamsize>(raw_.size() - rawEnd_));
    if (raw_stream_.bad())
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "cannot read the input"), {});
    const auto count = static_cast<std::size_t>(raw_stream_.gcount());
    if (count == 0)
        rawAtEnd_ = true;
    rawEnd_ += count;
    return count;
}

namespace {

// The line feeds and carriage returns in [from, to), eight bytes at a time.
void countLineBreaks(const char* from, const char* to, std::size_t& feeds, std::size_t& returns) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    // 1 in each byte of `w` that is zero, exactly
    const auto zeroBytes = [](std::uint64_t w) {
        // For each byte, adding 7F to its low seven bits sets the top bit unless those bits are
        // zero, and OR with the byte covers its own top bit; no carry crosses bytes, because the
        // sum is at most FE. The complement leaves 80 only in zero bytes, shifted down to 01.
        return (~(((w & kLow7) + kLow7) | w) & ~kLow7) >> 7;
    };
    // their count, summed into the top byte by one multiplication (no popcount
    // instruction is assumed: without one, popcount is a library call)
    const auto count = [](std::uint64_t ones) {
        // Each byte holds 0 or 1, so the sum is at most 8 and fits the top byte.
        return static_cast<std::size_t>((ones * 0x0101010101010101u) >> 56);
    };
    for (; to - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        // XOR makes each line-feed byte zero, so the zero count is the line-feed count.
        feeds += count(zeroBytes(word ^ 0x0A0A0A0A0A0A0A0Au));
        returns += count(zeroBytes(word ^ 0x0D0D0D0D0D0D0D0Du));
    }
    for (; from != to; ++from) {
        feeds += *from == '\n';
        returns += *from == '\r';
    }
}

} // namespace

std::size_t DecodedInput::lineAt(const char* from, const char* at) const {
    std::size_t feeds = lineFeeds_, returns = carriageReturns_;
    countLineBreaks(from, at, feeds, returns);
    return 1 + (feeds > 0 ? feeds : returns); // a file of carriage returns alone has no line feed
}

void DecodedInput::invalid(std::size_t line, unsigned char byte) const {
    // a degree sign saved by a Western single-byte encoding: what LibreOffice's
    // "Western (Windows-1252)" writes for t [°C]
    constexpr unsigned char kWesternDegree = 0xB0;
    const std::vector<std::string> where{std::to_string(line),
                                         std::string(encodingName(encoding_))};
    using Kind = curve::InputError::Kind;
    // The checks run in this order, so a B0 byte is reported as the Western degree sign even when
    // the encoding was forced; this function always throws.
    if (byte == kWesternDegree && encoding_ != Encoding::Windows1252 &&
        encoding_ != Encoding::Latin1)
        throw curve::InputError(Kind::WesternDegreeByte,
                                QT_TRANSLATE_NOOP("curve", "line %1: not valid %2; its byte B0 is "
                                                           "the ° of Windows-1252 and ISO-8859-1"),
                                where);
    if (forced_)
        throw curve::InputError(Kind::NotInEncodingAsked,
                                QT_TRANSLATE_NOOP("curve", "line %1: not valid %2, the encoding "
                                                           "asked for"),
                                where);
    // Only reached without a forced encoding, so UTF-8 was chosen because the text checked first
    // was valid.
    if (encoding_ == Encoding::Utf8)
        throw curve::InputError(Kind::NotInUtf8AfterValid,
                                QT_TRANSLATE_NOOP("curve", "line %1: not valid %2, though the text "
                                                           "before it is"),
                                where);
    throw curve::InputError(Kind::NotInEncoding,
                            QT_TRANSLATE_NOOP("curve", "line %1: not valid %2"), where);
}

bool DecodedInput::passUtf8() {
    // what was handed out counts for the line numbers of a text not yet known
    // to be valid; a sequence cut by the end of the block waits at the front
    // for the rest of it
    if (!checked_)
        countLineBreaks(eback(), egptr(), lineFeeds_, carriageReturns_);
    // Bytes already handed out are dropped, and what follows, such as a cut sequence, moves to the
    // front.
    const std::size_t handed = static_cast<std::size_t>(egptr() - raw_.data());
    std::copy(raw_.data() + handed, raw_.data() + rawEnd_, raw_.data());
    rawEnd_ -= handed;
    rawBegin_ = 0;
    setg(raw_.data(), raw_.data(), raw_.data()); // handed out and counted
    // Fewer than four bytes may be no more than one cut sequence, so more input is read first.
    if (rawEnd_ < 4)                             // no more than a cut sequence left: read on
        readRaw();
    if (rawEnd_ == 0)
        return false;
    const std::string_view bytes(raw_.data(), rawEnd_);
    // At the true end nothing is held back, so a sequence still cut there fails validation.
    const std::size_t whole = rawAtEnd_ ? rawEnd_ : withoutCutSequence(bytes);
    if (!checked_ && validUtf8Prefix(bytes.substr(0, whole)) != whole) {
        // lineAt counts only the breaks in the new block, before the bad byte, on top of those
        // already handed out.
        const std::size_t valid = validUtf8Prefix(bytes.substr(0, whole));
        invalid(lineAt(raw_.data(), raw_.data() + valid), static_cast<unsigned char>(bytes[valid]));
    }
    // Recursing reads more: with under four bytes left, the next call calls readRaw again.
    if (whole == 0) // a cut sequence alone, and more to come
        return passUtf8();
    setg(raw_.data(), raw_.data(), raw_.data() + whole);
    return true;
}

DecodedInput::int_type DecodedInput::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Either path returns false only when no bytes are left.
    const bool more = encoding_ == Encoding::Utf8 ? passUtf8() : decode();
    return more ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize DecodedInput::xsgetn(char* s, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof()))
            break;
        const std::streamsize part = std::min<std::streamsize>(count - done, egptr() - gptr());
        std::copy(gptr(), gptr() + part, s + done);
        // The part is at most the get area's size, a buffer of a few blocks, so it fits an int.
        gbump(static_cast<int>(part));
        done += part;
    }
    return done;
}

bool DecodedInput::decode() {
    // The whole previous get area counts as handed out; it is replaced next.
    countLineBreaks(eback(), egptr(), lineFeeds_, carriageReturns_);
    setg(decoded_.data(), decoded_.data(), decoded_.data());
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
        // The byte reported is the raw byte at which conversion stopped; the line counts the
        // breaks in output produced before it.
        if (stop == Converter::Stop::Invalid)
            invalid(lineAt(decoded_.data(), out), static_cast<unsigned char>(raw_[rawBegin_]));
        if (stop == Converter::Stop::CutCharacter) { // cut by the end of the block: read on
            std::copy(raw_.data() + rawBegin_, raw_.data() + rawEnd_, raw_.data());
            rawEnd_ -= rawBegin_;
            rawBegin_ = 0;
            // A cut character with nothing produced needs more raw bytes; if none come, the input
            // ends inside a character.
            if (produced == 0 && readRaw() == 0)
                throw curve::InputError(
                    QT_TRANSLATE_NOOP("curve", "the input ends inside a character (%1)"),
                    {std::string(encodingName(encoding_))});
        }
        // Output produced before a cut character is handed out now; the cut bytes wait at the
        // front of raw_.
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

// Writes each round's output at once, so encoded_ only has to hold what one convert call produces.
bool EncodedOutput::convert(const char* s, std::size_t count) {
    const char* in = s;
    std::size_t inLeft = count;
    while (inLeft > 0) {
        char* out = encoded_.data();
        std::size_t outLeft = encoded_.size();
        const Converter::Stop stop = converter_.convert(in, inLeft, out, outLeft);
        out_.write(encoded_.data(), static_cast<std::streamsize>(out - encoded_.data()));
        if (stop == Converter::Stop::CutCharacter) {
            // The incomplete tail is not written, and the next xsputn puts it in front of the new
            // bytes.
            carry_.assign(in, inLeft);
            return true;
        }
        if (stop == Converter::Stop::Invalid) {
            const curve::OutputError failure(
                QT_TRANSLATE_NOOP("curve",
                                  "the output cannot be written in %1: a text that is not valid "
                                  "UTF-8"),
                {std::string(encodingName(encoding_))});
            // Keeps the message in failure_ as well before throwing it.
            failure_ = failure.what();
            throw failure;
        }
    }
    carry_.clear();
    return true;
}

std::streamsize EncodedOutput::xsputn(const char* s, std::streamsize count) {
    if (!carry_.empty()) {
        // The held tail of a sequence and the new bytes are converted as one text.
        const std::string joined = carry_ + std::string(s, static_cast<std::size_t>(count));
        convert(joined.data(), joined.size());
    } else {
        convert(s, static_cast<std::size_t>(count));
    }
    return count;
}

EncodedOutput::int_type EncodedOutput::overflow(int_type c) {
    // An eof value asks only for a flush, and nothing is written.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
}

int EncodedOutput::sync() {
    // Flushes only the underlying stream; a tail held in carry_ stays held until more bytes
    // complete it.
    out_.flush();
    return out_ ? 0 : -1;
}

} // namespace text
