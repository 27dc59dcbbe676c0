/*
 * Exercises csv::Reader and csv::Writer through two helpers. readAll drains a reader over a string
 * and gathers each record's fields, malformed message and starting line, then asks the reader for
 * the byte-order mark and line-end style. writeAll feeds records field by field to a writer and
 * returns the text once flushed. Parameterized cases cover well-formed parsing. Further tests
 * cover broken quoting reported while reading goes on, an overlong record that throws
 * curve::InputError, quoting done only where needed, and random records that read back unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "csv.h"

namespace {

using Fields = std::vector<std::string>;

// Everything readAll gathers; the three vectors run in parallel, one entry per record in reading
// order.
struct Read {
    std::vector<Fields> records;
    std::vector<std::string> malformed; // per record, empty when fine
    std::vector<std::size_t> lines;
    bool byteOrderMark = false;
    bool crlf = false;
};

// The one csv::Record is reused by every next call, so its fields are copied out on each turn; the
// byte-order mark and line-end style are asked for only after next has returned false.
Read readAll(const std::string& text) {
    std::istringstream in(text);
    csv::Reader reader(in);
    csv::Record record;
    Read r;
    while (reader.next(record)) {
        r.records.emplace_back(record.fields.begin(), record.fields.end());
        r.malformed.push_back(record.malformed);
        r.lines.push_back(record.line);
    }
    r.byteOrderMark = reader.byteOrderMark();
    r.crlf = reader.crlf();
    return r;
}

// Each inner vector becomes one record closed by endRecord, and flush runs before the stream's
// text is taken; both flags go straight to the writer's constructor.
std::string writeAll(const std::vector<Fields>& records, bool byteOrderMark = false,
                     bool crlf = false) {
    std::ostringstream out;
    csv::Writer writer(out, byteOrderMark, crlf);
    for (const Fields& record : records) {
        for (const std::string& field : record)
            writer.field(field);
        writer.endRecord();
    }
    writer.flush();
    return out.str();
}

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Fields> records;
};

// googletest calls this overload to print a failing parameter, so a failure shows the case name
// and its raw input through printCase.
void PrintTo(const ReadCase& c, std::ostream* os) {
    printCase(c.name, {c.text}, os);
}

class CsvReads : public testing::TestWithParam<ReadCase> {};

// Every record must match and none may carry a malformed message, so a case that parses right but
// is flagged still fails.
TEST_P(CsvReads, Records) {
    const Read r = readAll(GetParam().text);
    EXPECT_EQ(r.records, GetParam().records);
    for (const std::string& why : r.malformed)
        EXPECT_EQ(why, "");
}

// Cases cover line-end styles (LF, CRLF, lone CR), blank lines skipped, surrounding spaces kept,
// quoted separators, doubled quotes and line breaks inside quotes, and a byte-order mark dropped
// only at the very start: the same bytes after the first line are an ordinary field.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, CsvReads,
    testing::Values(
        ReadCase{"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"lone cr", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"empty fields", ",a,,\n", {{"", "a", "", ""}}},
        ReadCase{"blank lines are no records", "\na,b\n\n\r\n1,2\n\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"spaces are kept", " 25 , x\n", {{" 25 ", " x"}}},
        ReadCase{"quoted separator", "\"1,5\",2\n", {{"1,5", "2"}}},
        ReadCase{"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        ReadCase{"quoted empty", "\"\",\"\"\n", {{"", ""}}},
        ReadCase{"line breaks inside quotes",
                 "\"a\nb\",\"c\r\nd\"\nx,y\n",
                 {{"a\nb", "c\r\nd"}, {"x", "y"}}},
        ReadCase{"byte-order mark", "\xEF\xBB\xBFt,P\n1,2\n", {{"t", "P"}, {"1", "2"}}},
        ReadCase{"only a byte-order mark", "\xEF\xBB\xBF", {}},
        ReadCase{"mark not at the start is data", "a\n\xEF\xBB\xBF", {{"a"}, {"\xEF\xBB\xBF"}}},
        ReadCase{"utf-8 text", "engine\n柴油机\n", {{"engine"}, {"柴油机"}}},
        ReadCase{"empty input", "", {}}),
    caseName<ReadCase>);

// Each broken record is followed by a good "ok" line, which must come back clean, showing the
// reader recovers at the next record. For example, in 1,2"3,4 the stray quote is kept as data,
// giving fields 1, 2"3 and 4 with a message.
TEST(Csv, BrokenQuotingIsReportedAndReadingGoesOn) {
    const struct {
        std::string text;
        Fields fields;
        std::string why;
    } cases[] = {
        {"1,2\"3,4\nok\n", {"1", "2\"3", "4"}, "a quote inside an unquoted field"},
        {"\"ab\"c,d\nok\n", {"abc", "d"}, "text after a closing quote"},
        {"\"12\" ,d\nok\n", {"12 ", "d"}, "text after a closing quote"},
    };
    for (const auto& c : cases) {
        const Read r = readAll(c.text);
        ASSERT_EQ(r.records.size(), 2u) << c.text;
        EXPECT_EQ(r.records[0], c.fields) << c.text;
        EXPECT_EQ(r.malformed[0], c.why) << c.text;
        EXPECT_EQ(r.records[1], Fields{"ok"});
        EXPECT_EQ(r.malformed[1], "");
    }
    // The quote opened in the second record never closes, so the rest of the input, line breaks
    // included, becomes that field and only two records come back.
    const Read open = readAll("a,b\n1,\"2,3\n4,5\n");
    ASSERT_EQ(open.records.size(), 2u);
    EXPECT_EQ(open.records[1], (Fields{"1", "2,3\n4,5\n"}));
    EXPECT_EQ(open.malformed[1], "a quoted field is not closed");
}

TEST(Csv, RecordsKnowTheirLine) {
    const Read r = readAll("h\n\"two\nlines\"\n\nnext\n");
    EXPECT_EQ(r.lines, (std::vector<std::size_t>{1, 2, 5}));
}

// Only the first line end decides the style: a\nb\r\n reports LF, and input without any line end
// reports false.
TEST(Csv, TheFirstLineEndTellsTheStyle) {
    EXPECT_FALSE(readAll("a\n").crlf);
    EXPECT_TRUE(readAll("a\r\nb\n").crlf);
    EXPECT_FALSE(readAll("a\nb\r\n").crlf);
    EXPECT_FALSE(readAll("a").crlf);
    EXPECT_TRUE(readAll("\xEF\xBB\xBF"
                        "a\n")
                    .byteOrderMark);
    EXPECT_FALSE(readAll("a\n").byteOrderMark);
}

// The opening quote never closes, so the record grows one byte past kMaxRecordBytes and the whole
// read throws instead of returning a malformed record.
TEST(Csv, ARecordLongerThanTheLimitStopsTheRun) {
    std::string text = "a\n\"";
    text.append(csv::Reader::kMaxRecordBytes + 1, 'x');
    EXPECT_THROW(readAll(text), curve::InputError);
    // just below the limit is still a record
    std::string fits(csv::Reader::kMaxRecordBytes - 10, 'y');
    EXPECT_EQ(readAll("a\n" + fits + "\n").records.back(), Fields{fits});
}

// Only separators, quotes, CR and LF force quoting; spaces and multibyte UTF-8 text are written as
// they are, and an empty field is written as nothing.
TEST(Csv, WriterQuotesOnlyWhatNeedsIt) {
    const struct {
        Fields fields;
        std::string line;
    } cases[] = {
        {{"1.5", "abc", ""}, "1.5,abc,\n"},
        {{"a,b"}, "\"a,b\"\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\n"},
        {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\n"},
        {{" spaced "}, " spaced \n"},
        {{"非增压柴油机r=1；增压柴油机r>1"}, "非增压柴油机r=1；增压柴油机r>1\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeAll({c.fields}), c.line);
    // With both flags on, the mark comes first and each record ends in CRLF.
    EXPECT_EQ(writeAll({{"a", "b"}, {"1", "2"}}, true, true), "\xEF\xBB\xBF"
                                                              "a,b\r\n1,2\r\n");
}

TEST(Csv, WhatIsWrittenReadsBackTheSame) {
    // fields from an alphabet heavy in the bytes that need care, over many
    // buffers' worth of text so records also straddle the reader's refills
    std::mt19937 random(8);
    const std::string alphabet = ",\"\r\n ab1.\xE6\x9F\xB4";
    std::vector<Fields> records;
    std::size_t bytes = 0;
    // Each field counts its length plus one for the separator or line end after it, so the loop
    // stops at about 300 000 bytes of output.
    while (bytes < 300'000) {
        Fields record(1 + random() % 6);
        for (std::string& field : record) {
            const std::size_t length = random() % 12;
            for (std::size_t i = 0; i < length; ++i)
                field += alphabet[random() % alphabet.size()];
            bytes += field.size() + 1;
        }
        // a lone empty field is a blank line, which is no record
        if (record.size() == 1 && record[0].empty())
            record[0] = "x";
        records.push_back(record);
    }
    for (bool crlf : {false, true}) {
        // One flag drives both the mark and CRLF, so each pass also checks that the reader reports
        // back the styles the writer used.
        const Read r = readAll(writeAll(records, crlf, crlf));
        EXPECT_EQ(r.records, records);
        EXPECT_EQ(r.crlf, crlf);
        EXPECT_EQ(r.byteOrderMark, crlf);
    }
}

} // namespace
