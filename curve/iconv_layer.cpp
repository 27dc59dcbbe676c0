#include "iconv_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "conversion.h"

namespace {

enum class Source { Utf16le, Windows1252, Cp936, Ascii };

struct Named {
    const char* name;
    Source source;
};
// The names freexl asks for (the CODEPAGE record's number as CPnnnn).
constexpr Named kSources[] = {{"UTF-16LE", Source::Utf16le},
                              {"CP1252", Source::Windows1252},
                              {"CP936", Source::Cp936},
                              {"ASCII", Source::Ascii}};

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

struct Layer {
    Source source;
};

size_t failed(int error) {
    errno = error;
    return static_cast<size_t>(-1);
}

// One character of a stateless conversion done, or the reason it stopped.
enum class Step { Done, OutputFull, Cut, Invalid };

Step put(std::string_view bytes, char*& out, size_t& outLeft) {
    if (bytes.size() > outLeft)
        return Step::OutputFull;
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
    outLeft -= bytes.size();
    return Step::Done;
}

Step stepOf(text::Converter::Stop stop) {
    switch (stop) {
    case text::Converter::Stop::Done:
        return Step::Done;
    case text::Converter::Stop::OutputFull:
        return Step::OutputFull;
    case text::Converter::Stop::CutCharacter:
        return Step::Cut;
    case text::Converter::Stop::Invalid:
        break;
    }
    return Step::Invalid;
}

// Two-byte sequences that glibc's CP936 (GBK) lacks although GB18030 has them:
// the characters GB18030 gave code points of their own (the euro sign, which
// CP936 has as 0x80, vertical forms, ideographic description characters, the
// radicals and characters from FE50 on) and, below, its user-defined areas.
bool notInCp936(unsigned lead, unsigned second) {
    const unsigned sequence = lead << 8 | second;
    return sequence == 0xA2E3 || (sequence >= 0xA6D9 && sequence <= 0xA6DF) || sequence == 0xA6EC ||
           sequence == 0xA6ED || sequence == 0xA6F3 || sequence == 0xA8BC || sequence == 0xA8BF ||
           (sequence >= 0xA989 && sequence <= 0xA995) || (sequence >= 0xFE50 && sequence <= 0xFEA0);
}

// CP936 as glibc has it: GB18030's one- and two-byte characters but those
// above and those GB18030 gives the private use area (the user-defined
// areas), 0x80 the euro sign, and none of GB18030's four-byte ones.
Step cp936(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    const auto first = static_cast<unsigned char>(in[0]);
    if (first < 0x80 || first == 0x80) {
        const Step step =
            put(first == 0x80 ? "\xE2\x82\xAC" : std::string_view(in, 1), out, outLeft);
        if (step == Step::Done)
            ++in, --inLeft;
        return step;
    }
    if (inLeft == 1)
        return first == 0xFF ? Step::Invalid : Step::Cut;
    const auto second = static_cast<unsigned char>(in[1]);
    if ((second >= '0' && second <= '9') || notInCp936(first, second))
        return Step::Invalid;
    char utf8[4];
    const char* from = in;
    size_t fromLeft = 2;
    char* to = utf8;
    size_t toLeft = sizeof utf8;
    const text::Converter gb18030(text::Encoding::Utf8, text::Encoding::Gb18030);
    if (gb18030.convert(from, fromLeft, to, toLeft) != text::Converter::Stop::Done)
        return Step::Invalid;
    char32_t code = 0;
    text::decodeUtf8(reinterpret_cast<const unsigned char*>(utf8), sizeof utf8 - toLeft, code);
    if (code >= 0xE000 && code <= 0xF8FF)
        return Step::Invalid;
    const Step step = put(std::string_view(utf8, sizeof utf8 - toLeft), out, outLeft);
    if (step == Step::Done)
        in += 2, inLeft -= 2;
    return step;
}

Step ascii(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    if (static_cast<unsigned char>(in[0]) >= 0x80)
        return Step::Invalid;
    const Step step = put(std::string_view(in, 1), out, outLeft);
    if (step == Step::Done)
        ++in, --inLeft;
    return step;
}

Step convert(Source source, const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    switch (source) {
    case Source::Utf16le:
        return stepOf(text::Converter(text::Encoding::Utf8, text::Encoding::Utf16le)
                          .convert(in, inLeft, out, outLeft));
    case Source::Windows1252:
        return stepOf(text::Converter(text::Encoding::Utf8, text::Encoding::Windows1252)
                          .convert(in, inLeft, out, outLeft));
    case Source::Cp936:
        while (inLeft > 0)
            if (const Step step = cp936(in, inLeft, out, outLeft); step != Step::Done)
                return step;
        return Step::Done;
    case Source::Ascii:
        while (inLeft > 0)
            if (const Step step = ascii(in, inLeft, out, outLeft); step != Step::Done)
                return step;
        return Step::Done;
    }
    return Step::Invalid;
}

} // namespace

extern "C" {

fenquar_iconv_t fenquar_iconv_open(const char* to, const char* from) {
    if (to && from && sameName(to, "UTF-8"))
        for (const Named& named : kSources)
            if (sameName(from, named.name))
                if (auto* layer = new (std::nothrow) Layer{named.source})
                    return layer;
    errno = EINVAL;
    return reinterpret_cast<fenquar_iconv_t>(-1);
}

size_t fenquar_iconv(fenquar_iconv_t converter, char** in, size_t* inLeft, char** out,
                     size_t* outLeft) {
    if (converter == reinterpret_cast<fenquar_iconv_t>(-1) || !converter)
        return failed(EBADF);
    if (!in || !*in || !inLeft)
        return 0; // nothing to reset, nothing to end a shift sequence with
    if (!out || !*out || !outLeft)
        return *inLeft == 0 ? 0 : failed(E2BIG);
    const char* from = *in;
    const Step step =
        convert(static_cast<Layer*>(converter)->source, from, *inLeft, *out, *outLeft);
    *in += from - *in;
    switch (step) {
    case Step::Done:
        return 0; // every character has its exact counterpart in UTF-8
    case Step::OutputFull:
        return failed(E2BIG);
    case Step::Cut:
        return failed(EINVAL);
    case Step::Invalid:
        break;
    }
    return failed(EILSEQ);
}

int fenquar_iconv_close(fenquar_iconv_t converter) {
    if (converter == reinterpret_cast<fenquar_iconv_t>(-1) || !converter) {
        errno = EBADF;
        return -1;
    }
    delete static_cast<Layer*>(converter);
    return 0;
}
}
