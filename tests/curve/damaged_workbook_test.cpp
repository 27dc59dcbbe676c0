// Workbooks a spreadsheet would never write: damaged, hostile or locked. Each
// is refused with a message that names what is wrong, instead of being read
// as something it is not or held in memory without end.

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"
#include "platform/platform.h"
#include "run.h"

namespace {

// One archive entry: its path in the zip and its content, which is plain text rather than XML for
// the mimetype entry.
struct Part {
    std::string name, xml;
};

// The parts as a zip archive, each entry AES-encrypted when `password` is given.
std::string zipped(const std::vector<Part>& parts, const char* password = nullptr) {
    // libzip writes to a path, so the archive is built in a temporary file and read back as bytes;
    // an empty result means some libzip step failed, which callers turn into an assertion failure
    // or, for encryption, a skip.
    const platform::Temporary file = platform::Temporary::inFolder({}, "fenquar-test");
    int error = 0;
    zip_t* zip = zip_open(file.path().c_str(), ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    for (const Part& part : parts) {
        // The buffer source borrows part.xml without freeing it (last argument 0), and libzip
        // reads sources at zip_close, so the parts must stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, part.xml.data(), part.xml.size(), 0);
        const zip_int64_t index = zip_file_add(zip, part.name.c_str(), source, ZIP_FL_OVERWRITE);
        // Encryption is set per entry after it is added; if it cannot be set, the half-built
        // archive is discarded and nothing is returned.
        if (password && zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index),
                                                ZIP_EM_AES_256, password) != 0) {
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0)
        return {};
    std::ifstream in(platform::pathOf(file.path()), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An inline-string cell, so the header row needs no shared-string table; the text goes in
// unescaped.
std::string inlineCell(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A workbook of one sheet: a header, a data row, then `more` as it is.
std::vector<Part> workbook(const std::string& more, const std::string& sharedStrings = {}) {
    std::string header = "<row r=\"1\">";
    const char* names[] = {"n", "Gf", "t", "P", "Pw"};
    for (int c = 0; c < 5; ++c)
        header += inlineCell(std::string(1, static_cast<char>('A' + c)) + "1", names[c]);
    header += "</row>";
    // Row 2 is one sound data row, which lets a case differ from a sound workbook only by what
    // `more` or the shared strings add.
    const std::string data = "<row r=\"2\"><c r=\"A2\"><v>2200</v></c><c r=\"B2\"><v>25</v></c>"
                             "<c r=\"C2\"><v>35</v></c><c r=\"D2\"><v>97</v></c>"
                             "<c r=\"E2\"><v>2.5</v></c></row>";
    std::vector<Part> parts = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" "
                            "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" "
                                       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData>" + header + data + more + "</sheetData></worksheet>"}};
    // The shared-string part exists only when text for it is given.
    if (!sharedStrings.empty())
        parts.push_back({"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"});
    return parts;
}

// What the run says, or "" when it corrects its rows.
std::string refusal(const std::string& bytes) {
    // Engine, Vh and r are set so that a sound workbook runs to the end, as the "sound" cases
    // expect; only InputError is caught, so any other exception fails the test.
    curve::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    options.values[curve::Quantity::r] = "1";
    std::istringstream in(bytes);
    std::ostringstream out;
    try {
        curve::correctCurve(in, out, options);
    } catch (const curve::InputError& e) {
        return e.what();
    }
    return {};
}

const std::string kSheet = "not a readable workbook: xl/worksheets/sheet1.xml: ";
const std::string kGrid = " is outside the grid A1:XFD1048576 or not one";

TEST(DamagedWorkbook, EachDamageIsNamed) {
    // c runs from 0 to 16384, giving 16385 cells, one more than the 16384 columns from A to XFD.
    std::string wideRow = "<row r=\"3\">";
    for (int c = 0; c <= 16384; ++c)
        wideRow += "<c><v>1</v></c>";
    wideRow += "</row>";
    // one string of 1 MB in 17 cells
    std::string sharedRow = "<row r=\"3\">";
    // Seventeen references to the single 1 MB string make 17 MB in one row, past the 16 MB row
    // limit, while the string itself is exactly 1 << 20 bytes and so stays within the 1 MB text
    // limit.
    for (int c = 0; c < 17; ++c)
        sharedRow += "<c t=\"s\"><v>0</v></c>";
    sharedRow += "</row>";
    std::string manyStrings;
    // (1 << 22) + 1 empty entries, one more than the 4194304 allowed.
    for (std::size_t i = 0; i <= (std::size_t(1) << 22); ++i)
        manyStrings += "<si/>";
    // Each damage sits one step past a bound: index 7 into a one-entry table, references with row
    // 0, column XFE, row 1048577, a leading zero or no row, a text of (1 << 20) + 1 bytes, and 65
    // MB of spaces that compress small but inflate past the 64 MB a part may reach.
    const struct {
        const char* what;
        std::vector<Part> parts;
        std::string refusal;
    } cases[] = {
        {"sound", workbook(""), ""},
        {"shared string index",
         workbook("<row r=\"3\"><c r=\"A3\" t=\"s\"><v>7</v></c></row>", "<si><t>x</t></si>"),
         kSheet + "the shared string '7' is not in its table"},
        {"row 0 of a cell", workbook("<row r=\"3\"><c r=\"A0\"><v>1</v></c></row>"),
         kSheet + "the cell reference 'A0'" + kGrid},
        {"column past XFD", workbook("<row r=\"3\"><c r=\"XFE3\"><v>1</v></c></row>"),
         kSheet + "the cell reference 'XFE3'" + kGrid},
        {"row past the grid", workbook("<row r=\"3\"><c r=\"A1048577\"><v>1</v></c></row>"),
         kSheet + "the cell reference 'A1048577'" + kGrid},
        {"leading zero", workbook("<row r=\"3\"><c r=\"A03\"><v>1</v></c></row>"),
         kSheet + "the cell reference 'A03'" + kGrid},
        {"no row", workbook("<row r=\"3\"><c r=\"A\"><v>1</v></c></row>"),
         kSheet + "the cell reference 'A'" + kGrid},
        {"a row's number", workbook("<row r=\"1048577\"><c><v>1</v></c></row>"),
         kSheet + "the cell reference '1048577'" + kGrid},
        {"a wide row", workbook(wideRow), kSheet + "a row of more than 16384 cells"},
        {"a long cell",
         workbook("<row r=\"3\">" + inlineCell("A3", std::string((1 << 20) + 1, 'x')) + "</row>"),
         kSheet + "a text longer than 1 MB"},
        {"a long shared string",
         workbook("", "<si><t>" + std::string((1 << 20) + 1, 'x') + "</t></si>"),
         "not a readable workbook: xl/sharedStrings.xml: a text longer than 1 MB"},
        {"many shared strings", workbook("", manyStrings),
         "not a readable workbook: xl/sharedStrings.xml: more than 4194304 shared strings"},
        {"a row's texts together",
         workbook(sharedRow, "<si><t>" + std::string(1 << 20, 'x') + "</t></si>"),
         kSheet + "a row with more than 16 MB of text"},
        {"a part that inflates far", workbook("", "<si/>" + std::string(65 << 20, ' ')),
         "not a readable workbook: xl/sharedStrings.xml inflates to more than 64 MB"},
    };
    // Every archive must build; an expected "" means the run finished without a refusal.
    for (const auto& c : cases) {
        const std::string bytes = zipped(c.parts);
        ASSERT_FALSE(bytes.empty()) << c.what;
        EXPECT_EQ(refusal(bytes), c.refusal) << c.what;
    }
}

// An empty result means this libzip could not set AES encryption, so the test is skipped rather
// than failed.
TEST(DamagedWorkbook, APasswordProtectedOneIsSaidSo) {
    const std::string bytes = zipped(workbook(""), "secret");
    if (bytes.empty())
        GTEST_SKIP() << "this libzip cannot encrypt";
    EXPECT_EQ(refusal(bytes), "password-protected workbook: save it without a password");
}

// An OpenDocument spreadsheet of one sheet: a header row, then `rows` as they are.
std::vector<Part> openDocument(const std::string& rows) {
    std::string header = "<table:table-row>";
    for (const char* name : {"n", "Gf", "t", "P", "Pw"})
        header += std::string("<table:table-cell office:value-type=\"string\"><text:p>") + name +
                  "</text:p></table:table-cell>";
    header += "</table:table-row>";
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml",
             "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\">"
             "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
                 header + rows +
                 "</table:table></office:spreadsheet></office:body>"
                 "</office:document-content>"}};
}

// A float cell with an explicit column-repeat count, 1 unless given, so even a single cell goes
// through the repeat handling.
std::string numberCell(const char* value, const char* repeated = "1") {
    return std::string("<table:table-cell office:value-type=\"float\" office:value=\"") + value +
           "\" table:number-columns-repeated=\"" + repeated + "\"/>";
}

TEST(DamagedWorkbook, AnOpenDocumentsBoundsHold) {
    const std::string kContent = "not a readable workbook: content.xml: ";
    const std::string row = "<table:table-row>" + numberCell("2200") + numberCell("25") +
                            numberCell("35") + numberCell("97") + numberCell("2.5") +
                            "</table:table-row>";
    const std::string longText =
        "<table:table-cell><text:p>" + std::string(1100, 'x') + "</text:p></table:table-cell>";
    // Two text:s elements with a count of 1000000 each expand to 2 000 000 spaces from a few bytes
    // of XML. longText.substr(0, 17) is the bare "<table:table-cell" opening, so the repeat
    // attribute lands inside that tag: 16384 copies of 1100 bytes come to about 18 MB, past 16 MB.
    const struct {
        const char* what;
        std::string rows, refusal;
    } cases[] = {
        {"sound", row, ""},
        {"spaces past 1 MB",
         row + "<table:table-row><table:table-cell><text:p><text:s text:c=\"1000000\"/>"
               "<text:s text:c=\"1000000\"/></text:p></table:table-cell></table:table-row>",
         kContent + "a text longer than 1 MB"},
        {"a text in every column",
         row + "<table:table-row>" + longText.substr(0, 17) +
             " table:number-columns-repeated=\"16384\"" + longText.substr(17) +
             "</table:table-row>",
         kContent + "a row with more than 16 MB of text"},
    };
    for (const auto& c : cases) {
        const std::string bytes = zipped(openDocument(c.rows));
        ASSERT_FALSE(bytes.empty()) << c.what;
        EXPECT_EQ(refusal(bytes), c.refusal) << c.what;
    }
}

// A row repeated to the grid's last row is given a row at a time, never held
// a million times over: the run reads every one of them.
TEST(DamagedWorkbook, AnOpenDocumentsRepeatedRowIsNotHeldOverAndOver) {
    // Two million asks for more rows than the grid holds; the expected count below shows the run
    // stops at the grid's last row.
    const std::string row = "<table:table-row table:number-rows-repeated=\"2000000\">" +
                            numberCell("2200") + numberCell("25") + numberCell("35") +
                            numberCell("97") + numberCell("2.5") + "</table:table-row>";
    curve::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    options.values[curve::Quantity::r] = "1";
    std::istringstream in(zipped(openDocument(row)));
    std::ostringstream out;
    const curve::RunSummary summary = curve::correctCurve(in, out, options);
    EXPECT_EQ(summary.rows, 1048575u); // to row 1048576, after the header
    EXPECT_EQ(summary.failed, 0u);
}

// An OLE2 compound file of a root and the streams named, in one directory
// sector after one FAT sector; `nameLength` as the entries say it.
std::string compoundFile(const std::vector<std::string>& streams, std::uint16_t nameLength = 0) {
    // Three 512-byte blocks: the header, then sector 0 (the FAT) at offset 512 and sector 1 (the
    // directory) at offset 1024.
    std::string file(512 * 3, '\0');
    // Writes value in `bytes` bytes, lowest byte first.
    const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i, value >>= 8)
            file[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    };
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put(0x18, 0x3E, 2);
    put(0x1A, 3, 2);
    put(0x1C, 0xFFFE, 2);
    put(0x1E, 9, 2); // 512-byte sectors
    put(0x20, 6, 2);
    put(0x2C, 1, 4);          // one FAT sector,
    put(0x30, 1, 4);          // the directory in sector 1
    put(0x3C, 0xFFFFFFFE, 4); // no mini FAT
    put(0x44, 0xFFFFFFFE, 4); // no DIFAT sectors
    // Of the header's 109 FAT-sector slots, only the first names a sector, sector 0.
    for (std::size_t i = 0; i < 109; ++i)
        put(0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF, 4);
    for (std::size_t i = 0; i < 128; ++i) // sector 0 the FAT, 1 the directory
        put(512 + 4 * i, i == 0 ? 0xFFFFFFFD : i == 1 ? 0xFFFFFFFE : 0xFFFFFFFF, 4);
    std::vector<std::string> names = {"Root Entry"};
    names.insert(names.end(), streams.begin(), streams.end());
    // Each directory entry takes 128 bytes, so sector 1 holds at most four entries, the root and
    // three streams; each name character goes in the low byte of a two-byte unit, its high byte
    // left zero.
    for (std::size_t e = 0; e < names.size(); ++e) {
        const std::size_t at = 1024 + 128 * e;
        for (std::size_t i = 0; i < names[e].size(); ++i)
            file[at + 2 * i] = names[e][i];
        // The length defaults to the name's bytes plus a two-byte terminator, e.g. "Workbook"
        // gives 2 * 8 + 2 = 18; a nonzero nameLength overrides every entry, the root's included.
        put(at + 64, nameLength ? nameLength : static_cast<std::uint32_t>(2 * names[e].size() + 2),
            2);
        file[at + 66] = e == 0 ? 5 : 2; // the root, streams
        put(at + 68, 0xFFFFFFFF, 4);
        put(at + 72, 0xFFFFFFFF, 4);
        put(at + 76, e == 0 && names.size() > 1 ? 1 : 0xFFFFFFFF, 4);
        put(at + 116, 0xFFFFFFFE, 4);
    }
    return file;
}

// 50491 is far beyond the 64 bytes an entry has for its name, which sit before the length field;
// the last call only checks that a sound file with a Workbook stream is not taken for a
// password-protected one, whatever the .xls reader then says.
TEST(DamagedWorkbook, AnOfficeEncryptedPackageIsAPasswordProtectedWorkbook) {
    // what Excel and LibreOffice write for an .xlsx saved with a password
    EXPECT_EQ(refusal(compoundFile({"EncryptionInfo", "EncryptedPackage"})),
              "password-protected workbook: save it without a password");
    // a directory entry whose name is longer than an entry holds
    EXPECT_EQ(refusal(compoundFile({"Workbook"}, 50491)),
              "not a readable workbook: .xls: its compound file is damaged");
    // a sound compound file without a workbook goes on to the .xls reader
    EXPECT_NE(refusal(compoundFile({"Workbook"})),
              "password-protected workbook: save it without a password");
}

} // namespace
