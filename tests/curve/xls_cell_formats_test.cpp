// The percent cells of an .xls found in its own records (the reading
// program's side, xls_cell_formats.h, compound_file.h): BIFF8 and BIFF5
// workbooks written record by record, each damage refused, and the streams of
// a real compound file, whose chains are checked.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "compound_file.h"
#include "xls_cell_formats.h"

namespace {

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out += static_cast<char>(value & 0xFF);
    return out;
}
std::string record(std::uint16_t type, const std::string& body) {
    return le(type, 2) + le(static_cast<std::uint32_t>(body.size()), 2) + body;
}
std::string bof(bool biff8) {
    return record(0x0809, le(biff8 ? 0x0600 : 0x0500, 2) + le(0x0010, 2) + std::string(4, '\0'));
}
const std::string kEof = record(0x000A, "");

// A BIFF8 FORMAT of 8-bit characters; 16-bit when `wide`.
std::string format8(int id, const std::string& code, bool wide = false) {
    std::string chars;
    for (const char c : code)
        chars += wide ? std::string(1, c) + '\0' : std::string(1, c);
    return record(0x041E, le(static_cast<std::uint32_t>(id), 2) +
                              le(static_cast<std::uint32_t>(code.size()), 2) + char(wide ? 1 : 0) +
                              chars);
}
std::string xf(int format) {
    return record(0x00E0,
                  le(0, 2) + le(static_cast<std::uint32_t>(format), 2) + std::string(16, '\0'));
}
std::string cell(std::uint16_t type, int row, int column, int xfIndex) {
    const std::string head = le(static_cast<std::uint32_t>(row), 2) +
                             le(static_cast<std::uint32_t>(column), 2) +
                             le(static_cast<std::uint32_t>(xfIndex), 2);
    const std::size_t value = type == 0x027E ? 4 : type == 0x0203 ? 8 : 14;
    return record(type, head + std::string(value, '\0'));
}
std::string mulrk(int row, int first, const std::vector<int>& xfs) {
    std::string body =
        le(static_cast<std::uint32_t>(row), 2) + le(static_cast<std::uint32_t>(first), 2);
    for (const int x : xfs)
        body += le(static_cast<std::uint32_t>(x), 2) + le(0, 4);
    return record(0x00BD, body + le(static_cast<std::uint32_t>(first + int(xfs.size()) - 1), 2));
}

// A workbook stream of globals and one sheet's records, the BOUNDSHEET
// pointing at the sheet's BOF (`sheetAt` moves it by that many bytes).
std::string stream(const std::string& globals, const std::string& sheet, bool biff8 = true,
                   long sheetAt = 0) {
    const std::string head = bof(biff8) + globals;
    const std::size_t boundSheetBytes = 4 + 4 + 2 + 1 + 1 + 1; // offset, flags, a 1-letter name
    const std::size_t at = head.size() + boundSheetBytes + kEof.size();
    const std::string boundSheet =
        record(0x0085, le(static_cast<std::uint32_t>(static_cast<long>(at) + sheetAt), 4) +
                           le(0, 2) + std::string("\x01\x00s", 3));
    return head + boundSheet + kEof + sheet;
}

// XF 0 General, 1 the built-in 0%, 2 a custom percent, 3 a quoted sign only,
// 4 the built-in 0.00%, 5 the built-in 0.00.
const std::string kGlobals = format8(164, "0.0\\ \"%\"%") + format8(165, "0.00\" %\"", true) +
                             xf(0) + xf(9) + xf(164) + xf(165) + xf(10) + xf(2);
const std::string kCells = cell(0x0203, 0, 0, 1) + cell(0x027E, 0, 1, 0) +
                           mulrk(1, 2, {2, 3, 4, 5}) + cell(0x0006, 2, 7, 1);

void expectPercents(const std::optional<xlsx::XlsPercentCells>& cells, const char* what) {
    ASSERT_TRUE(cells) << what;
    const struct {
        unsigned row, column;
        bool percent;
    } expected[] = {{0, 0, true}, {0, 1, false}, {1, 2, true}, {1, 3, false},
                    {1, 4, true}, {1, 5, false}, {2, 7, true}, {9, 9, false}};
    for (const auto& e : expected)
        EXPECT_EQ(cells->has(e.row, e.column), e.percent)
            << what << " " << e.row << "," << e.column;
}

TEST(XlsCellFormats, APercentCellIsOneWhoseFormatShowsAPercentage) {
    // a chart inside the sheet: its records are not the sheet's cells
    const std::string chart = bof(true) + cell(0x0203, 9, 9, 1) + kEof;
    expectPercents(xlsx::xlsPercentCells(stream(kGlobals, bof(true) + kCells + chart + kEof), 0),
                   "BIFF8");
    // BIFF5: a FORMAT's code is bytes after a one-byte count
    const std::string biff5Globals = record(0x041E, le(164, 2) + le(9, 1) + "0.0\\ \"%\"%") +
                                     record(0x041E, le(165, 2) + le(8, 1) + "0.00\" %\"") + xf(0) +
                                     xf(9) + xf(164) + xf(165) + xf(10) + xf(2);
    expectPercents(
        xlsx::xlsPercentCells(stream(biff5Globals, bof(false) + kCells + kEof, false), 0), "BIFF5");
    // "0.0%" cut after "0.", the rest in a CONTINUE that opens with its own flag: 16-bit
    const std::string continued = record(0x041E, le(164, 2) + le(6, 2) + '\0' + "0.") +
                                  record(0x003C, std::string("\x01"
                                                             "0\0\\\0 \0%\0",
                                                             9));
    const std::string globals = continued + format8(165, "0.00\" %\"", true) + xf(0) + xf(9) +
                                xf(164) + xf(165) + xf(10) + xf(2);
    expectPercents(xlsx::xlsPercentCells(stream(globals, bof(true) + kCells + kEof), 0),
                   "CONTINUE");
}

TEST(XlsCellFormats, DamagedRecordsAreRefused) {
    const std::string sheet = bof(true) + kCells + kEof;
    const std::string whole = stream(kGlobals, sheet);
    const struct {
        const char* what;
        std::string stream;
        unsigned sheet;
    } cases[] = {
        {"cut in its last record", whole.substr(0, whole.size() - 2), 0},
        {"no EOF to the sheet", stream(kGlobals, bof(true) + kCells), 0},
        {"a sheet the workbook does not list", whole, 1},
        {"a sheet's start inside a record", stream(kGlobals, sheet, true, 2), 0},
        {"a sheet's start past the stream", stream(kGlobals, sheet, true, 1 << 20), 0},
        {"an XF it does not have", stream(kGlobals, bof(true) + cell(0x0203, 0, 0, 6) + kEof), 0},
        {"a column past IV", stream(kGlobals, bof(true) + cell(0x027E, 0, 256, 0) + kEof), 0},
        {"a NUMBER too short",
         stream(kGlobals, bof(true) + record(0x0203, std::string(8, '\0')) + kEof), 0},
        {"a MULRK whose last column is not its count's",
         stream(kGlobals, bof(true) + mulrk(0, 0, {0, 0}).replace(4 + 16, 1, "\x07") + kEof), 0},
        {"a FORMAT longer than its record",
         stream(record(0x041E, le(164, 2) + le(9, 2) + '\0' + "0%") + kGlobals, sheet), 0},
        {"a record longer than BIFF allows",
         stream(kGlobals, bof(true) + record(0x00FC, std::string(8300, '\0')) + kEof), 0},
        {"no BOF first", kGlobals + whole, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(xlsx::xlsPercentCells(c.stream, c.sheet)) << c.what;
    EXPECT_TRUE(xlsx::xlsPercentCells(whole, 0));
}

std::string realWorkbook() {
    std::ifstream in(FENQUAR_XLS_WORKBOOK, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gnumeric's .xls keeps its Workbook stream in the mini stream: both chains
// and the mini FAT are walked; damage anywhere on the way is refused.
TEST(XlsCellFormats, AStreamIsReadOnlyAlongSoundChains) {
    const std::string book = realWorkbook();
    ASSERT_FALSE(book.empty());
    const std::optional<std::string> workbook = xlsx::compoundFileStream(book, "WORKBOOK");
    ASSERT_TRUE(workbook);
    EXPECT_EQ(workbook->substr(0, 4), std::string("\x09\x08\x10\x00", 4));
    EXPECT_TRUE(xlsx::xlsPercentCells(*workbook, 0));
    EXPECT_FALSE(xlsx::compoundFileStream(book, "Book"));
    EXPECT_FALSE(xlsx::compoundFileStream(book.substr(0, book.size() / 2), "Workbook"));
    // every FAT entry of the first FAT sector pointing at its own sector: each chain loops
    std::string looping = book;
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(book[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(book[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(book[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(book[at + 3])) << 24;
    };
    const std::size_t fat = 512 + std::size_t(u32(0x4C)) * 512;
    for (std::uint32_t i = 0; i < 128; ++i)
        looping.replace(fat + 4 * i, 4, le(i, 4));
    EXPECT_FALSE(xlsx::compoundFileStream(looping, "Workbook"));
    // the mini FAT's first entry pointing back at itself
    std::string miniLoop = book;
    const std::size_t miniFat = 512 + std::size_t(u32(0x3C)) * 512;
    for (std::uint32_t i = 0; i < 128; ++i)
        miniLoop.replace(miniFat + 4 * i, 4, le(i, 4));
    EXPECT_FALSE(xlsx::compoundFileStream(miniLoop, "Workbook"));
}

} // namespace
