/*
 * Converts text between UTF-8, GB18030, UTF-16 in either byte order, Windows-1252 and Latin-1 one
 * character at a time: decodeOne turns the source bytes into a code point and encodeOne writes it
 * in the target encoding. Each decoder returns the sequence's length, kCut when the bytes end
 * inside it, or kInvalid. Converter::convert advances `in` and `out` only past whole characters,
 * so any stop leaves both at a character boundary. convertAll drives it over a buffer that doubles
 * until everything fits. The GB18030 encoder is built once, on first use, from the decoding
 * tables.
 */
#include "conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace text {

namespace {

#include "gb18030_table.inc"

// Both markers are zero or below, so neither can be mistaken for a real length of 1 to 4.
constexpr int kCut = kCutSequence;         // a length: the character goes on past the end
constexpr int kInvalid = kInvalidSequence; // a length: no character of the encoding
constexpr char32_t kLastCode = 0x10FFFF;

bool surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// --- UTF-8 ---

int encodeUtf8(char32_t c, unsigned char* out) {
    // Expects c at most U+10FFFF and room for four bytes; e.g. U+20AC gives E2 82 AC.
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | c >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | c >> 12);
        out[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | c >> 18);
    out[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// --- UTF-16 ---

unsigned unit16(const unsigned char* p, bool bigEndian) {
    // Little-endian takes p[1] as the high byte.
    return bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

int decodeUtf16(const unsigned char* p, std::size_t left, bool bigEndian, char32_t& code) {
    if (left < 2)
        return kCut;
    const unsigned first = unit16(p, bigEndian);
    if (first < 0xD800 || first > 0xDFFF) {
        code = first;
        return 2;
    }
    if (first > 0xDBFF) // a low surrogate without its high one
        return kInvalid;
    // A high surrogate at the very end is cut rather than invalid, so a caller feeding blocks can
    // supply the low one.
    if (left < 4)
        return kCut;
    const unsigned second = unit16(p + 2, bigEndian);
    if (second < 0xDC00 || second > 0xDFFF)
        return kInvalid;
    // E.g. D83D DE00: (0x3D << 10 | 0x200) + 0x10000 = U+1F600.
    code = 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00));
    return 4;
}

void put16(unsigned unit, bool bigEndian, unsigned char* out) {
    out[bigEndian ? 0 : 1] = static_cast<unsigned char>(unit >> 8);
    out[bigEndian ? 1 : 0] = static_cast<unsigned char>(unit & 0xFF);
}

int encodeUtf16(char32_t c, bool bigEndian, unsigned char* out) {
    if (c < 0x10000) {
        put16(c, bigEndian, out);
        return 2;
    }
    // v has 20 bits: the top ten go in the high unit, the low ten in the low one; U+1F600 gives v
    // = 0xF600, units D83D DE00.
    const char32_t v = c - 0x10000;
    put16(0xD800 | v >> 10, bigEndian, out);
    put16(0xDC00 | (v & 0x3FF), bigEndian, out + 2);
    return 4;
}

// --- GB18030 ---
// One byte for ASCII; two bytes, lead 81..FE and second 40..7E or 80..FE, by
// table; four bytes b1 b2 b3 b4 with b1, b3 in 81..FE and b2, b4 in 30..39,
// counted linearly: below 90 30 81 30 by table runs, from there the
// supplementary planes in code point order.

constexpr long kSupplementaryStart = (0x90 - 0x81) * 12600L;

// A mixed-radix count with digits of 10, 126 and 10 (12600 = 10 * 126 * 10), so 81 30 81 30 is 0
// and 90 30 81 30 is 15 * 12600 = 189000, kSupplementaryStart.
long fourByteIndex(const unsigned char* p) {
    return (p[0] - 0x81) * 12600L + (p[1] - 0x30) * 1260L + (p[2] - 0x81) * 10L + (p[3] - 0x30);
}

// The inverse of fourByteIndex: 189000 gives back 90 30 81 30.
void fourBytes(long index, unsigned char* out) {
    out[0] = static_cast<unsigned char>(0x81 + index / 12600);
    out[1] = static_cast<unsigned char>(0x30 + index / 1260 % 10);
    out[2] = static_cast<unsigned char>(0x81 + index / 10 % 126);
    out[3] = static_cast<unsigned char>(0x30 + index % 10);
}

// 0x7F is never a second byte.
bool twoByteSecond(unsigned b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

int decodeGb18030(const unsigned char* p, std::size_t left, char32_t& code) {
    if (*p < 0x80) {
        code = *p;
        return 1;
    }
    // 0x80 and 0xFF begin no sequence.
    if (*p == 0x80 || *p == 0xFF)
        return kInvalid;
    if (left < 2)
        return kCut;
    if (twoByteSecond(p[1])) {
        // Each lead has 190 seconds (63 in 40..7E, 127 in 80..FE); 0x7F is skipped by subtracting
        // one above it, so 81 80 is entry 63. A zero entry is an unassigned pair.
        code = kTwoByte[(p[0] - 0x81) * 190 + (p[1] - 0x40) - (p[1] > 0x7F ? 1 : 0)];
        return code == 0 ? kInvalid : 2;
    }
    // The checks run byte by byte, so bytes that are valid so far but end early report kCut, never
    // kInvalid.
    if (p[1] < 0x30 || p[1] > 0x39)
        return kInvalid;
    if (left < 3)
        return kCut;
    if (p[2] < 0x81 || p[2] > 0xFE)
        return kInvalid;
    if (left < 4)
        return kCut;
    if (p[3] < 0x30 || p[3] > 0x39)
        return kInvalid;
    const long index = fourByteIndex(p);
    // From 90 30 81 30 on, indices map linearly to U+10000 upward; past U+10FFFF there is no
    // character.
    if (index >= kSupplementaryStart) {
        const long supplementary = index - kSupplementaryStart + 0x10000;
        if (supplementary > static_cast<long>(kLastCode))
            return kInvalid;
        code = static_cast<char32_t>(supplementary);
        return 4;
    }
    // the last run that starts at or before the index
    const auto* run = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), index,
                                       [](long i, const FourByteRun& r) { return i < r.index; });
    // An index below the first run, or in a gap between runs (the next check), maps to nothing.
    if (run == std::begin(kFourByteRuns))
        return kInvalid;
    --run;
    if (index >= run->index + run->count)
        return kInvalid;
    code = run->code + static_cast<char32_t>(index - run->index);
    return 4;
}

// Where each code point goes: its two-byte sequence, else its four-byte index
// below 90 30 81 30, made once from the decoding tables.
struct Gb18030Encoder {
    // Keyed by BMP code point; when two pairs decode to the same character, the first in
    // lead-then-second order is kept.
    std::array<std::uint16_t, 0x10000> twoByte{};  // (lead << 8 | second); 0 for none
    // Stored plus one so that zero can mean absence.
    std::array<std::uint16_t, 0x10000> fourByte{}; // index + 1; 0 for none
    // Supplementary code points that have a two-byte sequence, searched with lower_bound by
    // encodeGb18030.
    std::vector<std::pair<char32_t, std::uint16_t>> twoByteSupplementary; // sorted by code

    Gb18030Encoder() {
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned second = 0x40; second <= 0xFE; ++second) {
                if (!twoByteSecond(second))
                    continue;
                const char32_t c =
                    kTwoByte[(lead - 0x81) * 190 + (second - 0x40) - (second > 0x7F)];
                const auto sequence = static_cast<std::uint16_t>(lead << 8 | second);
                if (c > 0xFFFF)
                    twoByteSupplementary.emplace_back(c, sequence);
                else if (c != 0 && twoByte[c] == 0)
                    twoByte[c] = sequence;
            }
        std::sort(twoByteSupplementary.begin(), twoByteSupplementary.end());
        // A BMP code point gets a four-byte index only when it has no two-byte sequence; only the
        // first run that covers it counts.
        for (const FourByteRun& r : kFourByteRuns)
            for (unsigned i = 0; i < r.count; ++i)
                if (r.code + i <= 0xFFFF && twoByte[r.code + i] == 0 && fourByte[r.code + i] == 0)
                    fourByte[r.code + i] = static_cast<std::uint16_t>(r.index + i + 1);
    }
};

// Built on the first call; the language makes this static initialisation happen once even with
// several threads.
const Gb18030Encoder& gb18030Encoder() {
    static const auto encoder = std::make_unique<Gb18030Encoder>();
    return *encoder;
}

// BMP: the two-byte sequence, else the four-byte one from the runs, else kInvalid. Above the BMP:
// a two-byte sequence if the table has one, else the linear four-byte form.
int encodeGb18030(char32_t c, unsigned char* out) {
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    const Gb18030Encoder& e = gb18030Encoder();
    std::uint16_t two = 0;
    if (c <= 0xFFFF) {
        two = e.twoByte[c];
        if (two == 0 && e.fourByte[c] != 0) {
            fourBytes(e.fourByte[c] - 1, out);
            return 4;
        }
    } else {
        const auto found =
            std::lower_bound(e.twoByteSupplementary.begin(), e.twoByteSupplementary.end(), c,
                             [](const std::pair<char32_t, std::uint16_t>& p, char32_t code) {
                                 return p.first < code;
                             });
        if (found != e.twoByteSupplementary.end() && found->first == c)
            two = found->second;
        else {
            // E.g. U+10000 gives index 189000, that is 90 30 81 30.
            fourBytes(kSupplementaryStart + static_cast<long>(c - 0x10000), out);
            return 4;
        }
    }
    if (two == 0)
        return kInvalid;
    out[0] = static_cast<unsigned char>(two >> 8);
    out[1] = static_cast<unsigned char>(two & 0xFF);
    return 2;
}

// Windows-1252's 0x80 to 0x9F, where ISO-8859-1 has control codes; 0 where it has none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Latin-1 maps every byte to the code point of the same value. Windows-1252 replaces 80..9F from
// the table, whose five holes (81, 8D, 8F, 90, 9D) are invalid.
int decodeSingleByte(const unsigned char* p, bool windows, char32_t& code) {
    code = *p;
    if (windows && *p >= 0x80 && *p < 0xA0) {
        code = kWindows1252High[*p - 0x80];
        if (code == 0)
            return kInvalid;
    }
    return 1;
}

int encodeSingleByte(char32_t c, bool windows, unsigned char* out) {
    // Under Windows-1252, U+0080..U+009F cannot be written and fall through to kInvalid.
    if (c < 0x100 && !(windows && c >= 0x80 && c < 0xA0)) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (windows)
        for (unsigned i = 0; i < 32; ++i)
            if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) {
                out[0] = static_cast<unsigned char>(0x80 + i);
                return 1;
            }
    return kInvalid;
}

int decodeOne(Encoding e, const unsigned char* p, std::size_t left, char32_t& code) {
    switch (e) {
    case Encoding::Utf8:
        return decodeUtf8(p, left, code);
    case Encoding::Gb18030:
        return decodeGb18030(p, left, code);
    case Encoding::Utf16le:
        return decodeUtf16(p, left, false, code);
    case Encoding::Utf16be:
        return decodeUtf16(p, left, true, code);
    case Encoding::Windows1252:
        return decodeSingleByte(p, true, code);
    case Encoding::Latin1:
        return decodeSingleByte(p, false, code);
    }
    // Reached only by a value outside the enumerators.
    return kInvalid;
}

int encodeOne(Encoding e, char32_t c, unsigned char* out) {
    switch (e) {
    case Encoding::Utf8:
        return encodeUtf8(c, out);
    case Encoding::Gb18030:
        return encodeGb18030(c, out);
    case Encoding::Utf16le:
        return encodeUtf16(c, false, out);
    case Encoding::Utf16be:
        return encodeUtf16(c, true, out);
    case Encoding::Windows1252:
        return encodeSingleByte(c, true, out);
    case Encoding::Latin1:
        return encodeSingleByte(c, false, out);
    }
    return kInvalid;
}

} // namespace

// Lead bytes 80..BF and F8..FF begin no sequence.
int decodeUtf8(const unsigned char* p, std::size_t left, char32_t& code) {
    if (*p < 0x80) {
        code = *p;
        return 1;
    }
    int length = 0;
    char32_t lowest = 0; // the smallest code point of that length: shorter forms are invalid
    if ((*p & 0xE0) == 0xC0)
        length = 2, lowest = 0x80, code = *p & 0x1Fu;
    else if ((*p & 0xF0) == 0xE0)
        length = 3, lowest = 0x800, code = *p & 0x0Fu;
    else if ((*p & 0xF8) == 0xF0)
        length = 4, lowest = 0x10000, code = *p & 0x07u;
    else
        return kInvalidSequence;
    // Runs only over the bytes given: E2 82 with left 2 is cut, while E2 41 is invalid at once.
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) == left)
            return kCutSequence;
        if ((p[i] & 0xC0) != 0x80)
            return kInvalidSequence;
        code = code << 6 | (p[i] & 0x3Fu);
    }
    // Examples: C0 80 decodes to 0, below 0x80, so it is overlong; F4 90 80 80 is 0x110000; ED A0
    // 80 is the surrogate D800.
    if (code < lowest || code > kLastCode || surrogate(code))
        return kInvalidSequence;
    return length;
}

Converter::Stop Converter::convert(const char*& in, std::size_t& inLeft, char*& out,
                                   std::size_t& outLeft) const {
    while (inLeft > 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(in);
        char32_t code = 0;
        const int length = decodeOne(from_, p, inLeft, code);
        if (length == kCut)
            return Stop::CutCharacter;
        if (length == kInvalid)
            return Stop::Invalid;
        // Four bytes hold the longest output of any encoder.
        unsigned char encoded[4];
        const int written = encodeOne(to_, code, encoded);
        if (written == kInvalid)
            return Stop::Invalid;
        // Checked before copying, so a character that does not fit leaves `out` and `in` untouched
        // for the next call.
        if (static_cast<std::size_t>(written) > outLeft)
            return Stop::OutputFull;
        std::copy(encoded, encoded + written, reinterpret_cast<unsigned char*>(out));
        out += written;
        outLeft -= static_cast<std::size_t>(written);
        in += length;
        inLeft -= static_cast<std::size_t>(length);
    }
    return Stop::Done;
}

bool convertAll(std::string_view bytes, Encoding to, Encoding from, std::string& converted) {
    const Converter converter(to, from);
    // A first guess of twice the input plus four bytes, e.g. 10 bytes for 3 input bytes; it grows
    // when needed.
    converted.assign(2 * bytes.size() + 4, '\0');
    const char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    for (;;) {
        const Converter::Stop stop = converter.convert(in, inLeft, out, outLeft);
        // A character cut at the end of all the input is not Done, so it counts as invalid; either
        // way the string is trimmed to what was written.
        if (stop != Converter::Stop::OutputFull) {
            converted.resize(converted.size() - outLeft);
            return stop == Converter::Stop::Done;
        }
        const std::size_t done = converted.size() - outLeft;
        converted.resize(2 * converted.size());
        // The pointer is taken again after resize, which may move the data.
        out = converted.data() + done;
        outLeft = converted.size() - done;
    }
}

} // namespace text
