#pragma once
// Conversion between UTF-8 and the other encodings a file may be in, by our
// own code on every system: the same bytes in, the same bytes out, on Linux
// and on Windows (which has neither iconv nor glibc's GB18030 table). UTF-16
// and the single-byte encodings are computed; GB18030 goes through a table
// made from glibc's iconv.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Windows-1252 and ISO-8859-1 are the single-byte encodings a Western
// spreadsheet saves text in ("Western (Windows-1252)").
enum class Encoding { Utf8, Gb18030, Utf16le, Utf16be, Windows1252, Latin1 };

// UTF-8's rule, stated once for the conversions and for telling a file's
// encoding: the sequence at `p` (`left` > 0 bytes there) is `code`, and the
// result its length; kCutSequence when the bytes end inside it; kInvalidSequence
// for a byte no sequence starts with, an overlong form, a surrogate, or a code
// point past U+10FFFF.
constexpr int kCutSequence = 0;
constexpr int kInvalidSequence = -1;
int decodeUtf8(const unsigned char* p, std::size_t left, char32_t& code);

// One direction, a block at a time, the way iconv(3) works: whole characters
// are taken from `in` and written to `out`, both advanced past what was done.
class Converter {
public:
    enum class Stop {
        Done,         // all the input converted
        OutputFull,   // the next character does not fit in what is left of `out`
        CutCharacter, // the input ends inside a character: give it more
        Invalid,      // not a character of the source encoding (or one the target lacks)
    };

    Converter(Encoding to, Encoding from) : to_(to), from_(from) {}
    Stop convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) const;

private:
    Encoding to_, from_;
};

// All of `bytes` from one encoding to the other; nothing when it is not valid.
bool convertAll(std::string_view bytes, Encoding to, Encoding from, std::string& converted);

} // namespace text
