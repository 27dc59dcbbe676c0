// Our conversions against the C library's iconv, which the GB18030 table was
// made from: every code point one way, every sequence of up to four bytes the
// other, so that a file reads and writes the same on Windows as on Linux.

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <string>

#include "conversion.h"
#include "encoding.h"

namespace {

using text::Encoding;

class Iconv {
public:
    Iconv(const char* to, const char* from) : c_(iconv_open(to, from)) {
        EXPECT_NE(c_, reinterpret_cast<iconv_t>(-1));
    }
    ~Iconv() { iconv_close(c_); }
    // The converted bytes, or nothing when iconv refuses any of the input.
    bool operator()(const std::string& bytes, std::string& out) {
        iconv(c_, nullptr, nullptr, nullptr, nullptr);
        out.assign(4 * bytes.size() + 8, '\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* o = out.data();
        std::size_t outLeft = out.size();
        const bool ok =
            iconv(c_, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
        out.resize(out.size() - outLeft);
        return ok;
    }

private:
    iconv_t c_;
};

std::string utf8Of(char32_t c) {
    std::string utf32(4, '\0');
    for (int i = 0; i < 4; ++i)
        utf32[static_cast<std::size_t>(i)] = static_cast<char>(c >> (8 * i) & 0xFF);
    static Iconv toUtf8("UTF-8", "UTF-32LE");
    std::string utf8;
    EXPECT_TRUE(toUtf8(utf32, utf8));
    return utf8;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes)
        out += {digits[b >> 4], digits[b & 15], ' '};
    return out;
}

struct Named {
    Encoding encoding;
    const char* iconvName;
};
const Named kEncodings[] = {{Encoding::Gb18030, "GB18030"},
                            {Encoding::Utf16le, "UTF-16LE"},
                            {Encoding::Utf16be, "UTF-16BE"}};

TEST(Conversion, EveryCodePointIsWrittenAsIconvWritesIt) {
    for (const Named& n : kEncodings) {
        Iconv reference(n.iconvName, "UTF-8");
        int differences = 0;
        for (char32_t c = 1; c <= 0x10FFFF && differences < 5; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const std::string utf8 = utf8Of(c);
            std::string ours, theirs;
            const bool ourOk = text::convertAll(utf8, n.encoding, Encoding::Utf8, ours);
            const bool theirOk = reference(utf8, theirs);
            if (ourOk != theirOk || ours != theirs) {
                ++differences;
                ADD_FAILURE() << n.iconvName << " U+" << std::hex << std::uint32_t(c) << ": ours "
                              << (ourOk ? hex(ours) : "refused") << ", iconv's "
                              << (theirOk ? hex(theirs) : "refused");
            }
        }
    }
}

// Every byte sequence to UTF-8, compared with iconv; `sequences` calls back
// with each one.
template <typename Sequences> void decodesAsIconv(const Named& n, Sequences sequences) {
    Iconv reference("UTF-8", n.iconvName);
    int differences = 0;
    std::string ours, theirs;
    sequences([&](const std::string& bytes) {
        const bool ourOk = text::convertAll(bytes, Encoding::Utf8, n.encoding, ours);
        const bool theirOk = reference(bytes, theirs);
        if ((ourOk != theirOk || (ourOk && ours != theirs)) && ++differences <= 5)
            ADD_FAILURE() << n.iconvName << " " << hex(bytes) << ": ours "
                          << (ourOk ? hex(ours) : "refused") << ", iconv's "
                          << (theirOk ? hex(theirs) : "refused");
    });
}

TEST(Conversion, EveryGb18030SequenceIsReadAsIconvReadsIt) {
    decodesAsIconv(kEncodings[0], [](const auto& check) {
        std::string s(1, '\0');
        for (int a = 0; a < 256; ++a) {
            s[0] = static_cast<char>(a);
            check(s);
        }
        s.resize(2);
        for (int a = 0x80; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                s[0] = static_cast<char>(a), s[1] = static_cast<char>(b);
                check(s);
            }
        s.resize(4);
        for (int a = 0x80; a < 256; ++a)
            for (int b = 0x30; b <= 0x39; ++b)
                for (int c = 0x80; c < 256; ++c)
                    for (int d = 0x2F; d <= 0x3A; ++d) {
                        s[0] = static_cast<char>(a), s[1] = static_cast<char>(b);
                        s[2] = static_cast<char>(c), s[3] = static_cast<char>(d);
                        check(s);
                    }
    });
}

TEST(Conversion, Utf16PairsAndLoneSurrogatesAreReadAsIconvReadsThem) {
    for (const Named& n : {kEncodings[1], kEncodings[2]})
        decodesAsIconv(n, [&](const auto& check) {
            const bool big = n.encoding == Encoding::Utf16be;
            const auto unit = [big](unsigned u) {
                const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
                return big ? std::string{hi, lo} : std::string{lo, hi};
            };
            for (unsigned u = 0; u < 0x10000; u += 0x3F)
                check(unit(u));
            for (unsigned high : {0xD800u, 0xDAB5u, 0xDBFFu, 0xDC00u, 0xDFFFu})
                for (unsigned low : {0x0041u, 0xD800u, 0xDC00u, 0xDE01u, 0xDFFFu, 0xE000u})
                    check(unit(high) + unit(low));
        });
}

// The check that tells a UTF-8 file from a GB18030 one accepts exactly what
// iconv reads as UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF refused), after a run of ASCII the check skips eight bytes at a
// time; and every start of a valid sequence counts as cut when more follows.
TEST(Conversion, TheUtf8CheckAcceptsWhatIconvReads) {
    Iconv reference("UTF-32LE", "UTF-8");
    const std::string ascii = "12345678";
    int differences = 0;
    std::string theirs;
    const auto check = [&](const std::string& bytes) {
        const std::string text = ascii + bytes;
        const bool ours = text::validUtf8Prefix(text) == text.size();
        const bool theirOk = reference(text, theirs);
        if (ours != theirOk && ++differences <= 5)
            ADD_FAILURE() << hex(bytes) << ": ours " << ours << ", iconv's " << theirOk;
        if (theirOk)
            for (std::size_t cut = ascii.size() + 1; cut < text.size(); ++cut) {
                EXPECT_TRUE(text::validUtf8(text.substr(0, cut), true)) << hex(bytes) << cut;
                EXPECT_FALSE(text::validUtf8(text.substr(0, cut), false)) << hex(bytes) << cut;
            }
    };
    std::string s(1, '\0');
    for (int a = 0; a < 256; ++a)
        s[0] = static_cast<char>(a), check(s);
    s.resize(2);
    for (int a = 0x80; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            s[0] = static_cast<char>(a), s[1] = static_cast<char>(b), check(s);
    s.resize(3);
    for (int a = 0xE0; a < 0xF0; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                s[0] = static_cast<char>(a), s[1] = static_cast<char>(b);
                s[2] = static_cast<char>(c), check(s);
            }
    s.resize(4);
    for (int a = 0xF0; a < 0xF8; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c : {0x41, 0x80, 0xBF, 0xC0})
                for (int d : {0x41, 0x80, 0xBF, 0xC0}) {
                    s[0] = static_cast<char>(a), s[1] = static_cast<char>(b);
                    s[2] = static_cast<char>(c), s[3] = static_cast<char>(d);
                    check(s);
                }
}

// A block boundary may fall inside a character: the converter stops before it
// and takes it whole with the next block, as the readers rely on.
TEST(Conversion, ACharacterCutByTheEndWaitsForTheRest) {
    const std::string gb = "\x81\x30\x81\x30"
                           "A\xB0\xA1";
    for (std::size_t cut = 1; cut < 4; ++cut) {
        const text::Converter converter(Encoding::Utf8, Encoding::Gb18030);
        char buffer[16];
        const char* in = gb.data();
        std::size_t inLeft = cut;
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        EXPECT_EQ(converter.convert(in, inLeft, out, outLeft), text::Converter::Stop::CutCharacter);
        EXPECT_EQ(in, gb.data());
        EXPECT_EQ(out, buffer);
    }
    std::string utf8;
    ASSERT_TRUE(text::convertAll(gb, Encoding::Utf8, Encoding::Gb18030, utf8));
    EXPECT_EQ(utf8, "\xC2\x80"
                    "A\xE5\x95\x8A");

    const text::Converter converter(Encoding::Gb18030, Encoding::Utf8);
    char buffer[3];
    const std::string two = "\xE5\x95\x8A\xE5\x95\x8A";
    const char* in = two.data();
    std::size_t inLeft = two.size();
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    EXPECT_EQ(converter.convert(in, inLeft, out, outLeft), text::Converter::Stop::OutputFull);
    EXPECT_EQ(std::string(buffer, out), "\xB0\xA1");
    EXPECT_EQ(inLeft, 3u);
}

} // namespace
