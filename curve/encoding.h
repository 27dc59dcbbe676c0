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

// "UTF-8", "GB18030" (also "GBK", "GB2312", "CP936"), "UTF-16LE", "UTF-16BE",
// "Windows-1252" (also "CP1252"), "ISO-8859-1" (also "Latin1"); any case.
std::optional<Encoding> encodingNamed(std::string_view name);
std::string_view encodingName(Encoding encoding);

// True when `bytes` is valid UTF-8, except that a sequence cut by the end
// counts as valid when `more` says the text goes on.
bool validUtf8(std::string_view bytes, bool more);
// How many bytes from the start are whole, valid UTF-8 sequences.
std::size_t validUtf8Prefix(std::string_view bytes);

// The input as UTF-8. The encoding is the one forced, else the one the
// byte-order mark names, else UTF-8 when the text is valid UTF-8, else
// GB18030: a stream that can seek (a regular file) is checked to its end
// before deciding, one that cannot by its first block, and a later invalid
// sequence then stops the reading (curve::InputError naming the line). The mark
// is taken off. Other encodings than UTF-8 are converted a block at a time.
class DecodedInput : public std::streambuf {
public:
    DecodedInput(std::istream& raw, std::optional<Encoding> forced);
    ~DecodedInput() override;
    DecodedInput(const DecodedInput&) = delete;
    DecodedInput& operator=(const DecodedInput&) = delete;

    Encoding encoding() const { return encoding_; }
    bool byteOrderMark() const { return byteOrderMark_; }
    // The first block as read, before anything is decoded (to tell a workbook).
    std::string_view start() const { return {raw_.data(), firstBlock_}; }
    // Every byte of the input as read, from its start; only before any is decoded.
    std::string rawRest();

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize count) override;

private:
    std::size_t readRaw(); // appends to raw_, returns the bytes read
    bool decode();         // refills the get area from raw_
    bool passUtf8();       // the same for UTF-8: checked, without a sequence cut by the block
    std::optional<bool> restIsUtf8(); // reads the stream to its end and back
    std::size_t lineAt(const char* from, const char* at) const; // from 1, for messages
    // `byte` the first of the sequence that is not valid
    [[noreturn]] void invalid(std::size_t line, unsigned char byte) const;

    std::istream& raw_stream_;
    Encoding encoding_ = Encoding::Utf8;
    bool byteOrderMark_ = false;
    std::optional<Converter> converter_;
    std::vector<char> raw_; // undecoded bytes, from rawBegin_ to rawEnd_
    std::size_t rawBegin_ = 0, rawEnd_ = 0;
    bool rawAtEnd_ = false;
    std::vector<char> decoded_;    // the get area
    std::size_t bytesDecoded_ = 0; // of the raw input, for error messages
    std::size_t firstBlock_ = 0;
    bool checked_ = false; // the whole input is known to be valid
    bool forced_ = false;
    std::size_t lineFeeds_ = 0, carriageReturns_ = 0; // in what was handed out before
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
