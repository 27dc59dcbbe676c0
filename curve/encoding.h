#pragma once
// The encodings spreadsheets and bench loggers save text in, and the conversion
// of a whole stream to and from UTF-8 (by conversion.h, our own on every
// system). The rest of the program only ever sees UTF-8.

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

namespace text {

// "UTF-8", "GB18030" (also "GBK", "GB2312", "CP936"), "UTF-16LE", "UTF-16BE"; any case.
std::optional<Encoding> encodingNamed(std::string_view name);
std::string_view encodingName(Encoding encoding);

// True when `bytes` is valid UTF-8, except that a sequence cut by the end
// counts as valid when `more` says the text goes on.
bool validUtf8(std::string_view bytes, bool more);

// The input as UTF-8. The encoding is the one forced, else the one the
// byte-order mark names, else UTF-8 when the first block is valid UTF-8, else
// GB18030. The mark is taken off. UTF-8 is passed through without a copy of
// its own; other encodings are converted a block at a time.
class DecodedInput : public std::streambuf {
public:
    DecodedInput(std::istream& raw, std::optional<Encoding> forced);
    ~DecodedInput() override;
    DecodedInput(const DecodedInput&) = delete;
    DecodedInput& operator=(const DecodedInput&) = delete;

    Encoding encoding() const { return encoding_; }
    bool byteOrderMark() const { return byteOrderMark_; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize count) override;

private:
    std::size_t readRaw(); // appends to raw_, returns the bytes read
    bool decode();         // refills the get area from raw_

    std::istream& raw_stream_;
    Encoding encoding_ = Encoding::Utf8;
    bool byteOrderMark_ = false;
    std::optional<Converter> converter_;
    std::vector<char> raw_; // undecoded bytes, from rawBegin_ to rawEnd_
    std::size_t rawBegin_ = 0, rawEnd_ = 0;
    bool rawAtEnd_ = false;
    std::vector<char> decoded_;    // the get area
    std::size_t bytesDecoded_ = 0; // of the raw input, for error messages
};

// UTF-8 written to it comes out in `encoding` (which must not be UTF-8) on
// `out`. A failure to convert is kept in failure() and sets the stream's badbit.
class EncodedOutput : public std::streambuf {
public:
    EncodedOutput(std::ostream& out, Encoding encoding);
    ~EncodedOutput() override;
    EncodedOutput(const EncodedOutput&) = delete;
    EncodedOutput& operator=(const EncodedOutput&) = delete;

    const std::string& failure() const { return failure_; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize count) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool convert(const char* s, std::size_t count);

    std::ostream& out_;
    Encoding encoding_;
    Converter converter_;
    std::string carry_; // the start of a UTF-8 sequence cut by the end of a write
    std::vector<char> encoded_;
    std::string failure_;
};

} // namespace text
