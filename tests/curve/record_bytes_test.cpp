// A text's records handed out as bytes (csv::Reader::wholeRecords) and split
// by a reader over them are the records the reader itself splits: the same
// fields, problems, plain lines and line numbers, and the same error after
// the same records, wherever the buffer's edges and the blocks fall.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"

namespace {

// A stream that fails part way, as an undecodable byte does: `good` bytes
// come in pieces of `piece`, then a read throws.
class FailingInput : public std::streambuf {
public:
    FailingInput(std::string bytes, std::size_t good, std::size_t piece)
        : bytes_(std::move(bytes)), good_(good), piece_(piece) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (at_ >= bytes_.size())
            return traits_type::eof();
        if (at_ >= good_)
            throw curve::InputError("line %1: not valid %2", {"9", "UTF-8"});
        const std::size_t n = std::min({piece_, good_ - at_, bytes_.size() - at_});
        char* begin = bytes_.data() + at_;
        setg(begin, begin, begin + n);
        at_ += n;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string bytes_;
    std::size_t good_, piece_, at_ = 0;
};

struct Split {
    char separator;
    bool carriageReturnLines;
    std::size_t buffer;
    std::size_t firstLine;
};

// Every record as text: its line, fields, problem and plain line; then how the reading ended.
std::vector<std::string> byRecords(const std::string& text, const Split& s, std::size_t good) {
    FailingInput input(text, good, 5);
    std::istream in(&input);
    in.exceptions(std::ios::badbit);
    csv::Reader reader(in, s.separator, s.firstLine, s.carriageReturnLines, s.buffer);
    csv::Record r;
    std::vector<std::string> seen;
    try {
        while (reader.nextRow(r)) {
            std::string one = std::to_string(r.line) + "|" + r.malformed + "|";
            for (std::string_view f : r.fields)
                one += std::string(f) + "\x1f";
            if (r.plain)
                one += "|plain:" + std::string(r.plainLine);
            seen.push_back(one);
        }
        seen.push_back("end");
    } catch (const curve::InputError& e) {
        seen.push_back(std::string("error: ") + e.what());
    }
    return seen;
}

// The same, the records handed out as bytes in blocks of about `wanted` and
// split by a reader over each block, the lines counted on from block to block.
std::vector<std::string> byBlocks(const std::string& text, const Split& s, std::size_t good,
                                  std::size_t wanted) {
    FailingInput input(text, good, 5);
    std::istream in(&input);
    in.exceptions(std::ios::badbit);
    csv::Reader reader(in, s.separator, s.firstLine, s.carriageReturnLines, s.buffer);
    csv::Record r;
    std::vector<std::string> seen;
    std::size_t line = reader.line();
    std::string block;
    for (;;) {
        bool more = false;
        std::string readError;
        try {
            more = reader.wholeRecords(block, wanted);
        } catch (const curve::InputError& e) {
            readError = std::string("error: ") + e.what();
        }
        csv::Reader split(block, reader);
        try {
            while (split.nextRow(r)) {
                std::string one = std::to_string(line + r.line) + "|" + r.malformed + "|";
                for (std::string_view f : r.fields)
                    one += std::string(f) + "\x1f";
                if (r.plain)
                    one += "|plain:" + std::string(r.plainLine);
                seen.push_back(one);
            }
        } catch (const curve::InputError&) {
            seen.push_back(std::string("error: ") +
                           csv::Reader::recordTooLong(line + split.line()).what());
            return seen;
        }
        EXPECT_FALSE(reader.cutShort()) << "cut short, yet the bytes split whole";
        line += split.line();
        if (!readError.empty()) {
            seen.push_back(readError);
            return seen;
        }
        if (!more)
            break;
    }
    seen.push_back("end");
    return seen;
}

// Short texts of the bytes that matter, so that quotes, both line ends and
// the separators fall everywhere, the buffer's edges among them.
std::string randomText(std::mt19937& random, std::size_t size) {
    static constexpr std::string_view kBytes = "ab1,,;\t\"\"\n\n\r\r\n ";
    std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
    std::string s;
    for (std::size_t i = 0; i < size; ++i)
        s += kBytes[pick(random)];
    return s;
}

TEST(RecordBytes, SplitLikeTheReaderOverRandomTexts) {
    std::mt19937 random(524);
    const Split setups[] = {{',', false, 7, 1}, {',', false, 16, 3}, {';', false, 5, 1},
                            {',', true, 7, 1},  {'\t', true, 13, 2}, {',', false, 64, 1}};
    for (int round = 0; round < 3000; ++round) {
        const Split& s = setups[static_cast<std::size_t>(round) % std::size(setups)];
        const std::string text = randomText(random, 1 + static_cast<std::size_t>(round % 97));
        const std::size_t good = round % 3 == 0 ? text.size() / 2 : text.size() + 1;
        const std::size_t wanted = 1 + static_cast<std::size_t>(round) % 23;
        const auto expected = byRecords(text, s, good);
        ASSERT_EQ(byBlocks(text, s, good, wanted), expected)
            << "round " << round << ", text \"" << text << "\"";
    }
}

TEST(RecordBytes, LinesOfBlocksAndTheirQuotes) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += std::to_string(1000 + i) + ",20.5,1.8\r\n";
        if (i % 700 == 3)
            text += "\"a,\r\nb\"\"c\",2\r\n";
        if (i % 900 == 5)
            text += "x\ry,\"unclosed\n";
    }
    const Split s{',', false, csv::Reader::kBufferBytes, 2};
    EXPECT_EQ(byBlocks(text, s, text.size() + 1, 4096), byRecords(text, s, text.size() + 1));
    EXPECT_EQ(byBlocks(text, s, text.size() / 3, 4096), byRecords(text, s, text.size() / 3));
}

TEST(RecordBytes, RecordsTooLongEndTheReadingAsTheReaderDoes) {
    const std::string quoted = "1,2\n\"" + std::string(csv::Reader::kMaxRecordBytes + 10, 'q');
    const std::string plain = "1,2\n3," + std::string(csv::Reader::kMaxRecordBytes + 10, 'p');
    const std::string commas = "1,2\n" + std::string(3 * csv::Reader::kBufferBytes, ',') + "\n3\n";
    for (const std::string& text : {quoted + "\"\n4\n", plain, plain + "\n4\n", commas}) {
        const Split s{',', false, csv::Reader::kBufferBytes, 1};
        const auto expected = byRecords(text, s, text.size() + 1);
        EXPECT_EQ(byBlocks(text, s, text.size() + 1, 64 * 1024), expected);
        EXPECT_EQ(expected.back().starts_with("error: line 2"), text != commas) << expected.back();
    }
}

} // namespace
