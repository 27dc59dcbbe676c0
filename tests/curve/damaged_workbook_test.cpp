// Workbooks a spreadsheet would never write: damaged, hostile or locked. Each
// is refused with a message that names what is wrong, instead of being read
// as something it is not or held in memory without end.

#include <gtest/gtest.h>

#include <zip.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv.h"
#include "platform/platform.h"
#include "run.h"

namespace {

struct Part {
    std::string name, xml;
};

// The parts as a zip archive, each entry AES-encrypted when `password` is given.
std::string zipped(const std::vector<Part>& parts, const char* password = nullptr) {
    const platform::Temporary file = platform::Temporary::inFolder({}, "fenquar-test");
    int error = 0;
    zip_t* zip = zip_open(file.path().c_str(), ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    for (const Part& part : parts) {
        zip_source_t* source = zip_source_buffer(zip, part.xml.data(), part.xml.size(), 0);
        const zip_int64_t index = zip_file_add(zip, part.name.c_str(), source, ZIP_FL_OVERWRITE);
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
    if (!sharedStrings.empty())
        parts.push_back({"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"});
    return parts;
}

// What the run says, or "" when it corrects its rows.
std::string refusal(const std::string& bytes) {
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
    std::string wideRow = "<row r=\"3\">";
    for (int c = 0; c <= 16384; ++c)
        wideRow += "<c><v>1</v></c>";
    wideRow += "</row>";
    std::string manyStrings;
    for (std::size_t i = 0; i <= (std::size_t(1) << 22); ++i)
        manyStrings += "<si/>";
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
        {"a part that inflates far", workbook("", "<si/>" + std::string(65 << 20, ' ')),
         "not a readable workbook: xl/sharedStrings.xml inflates to more than 64 MB"},
    };
    for (const auto& c : cases) {
        const std::string bytes = zipped(c.parts);
        ASSERT_FALSE(bytes.empty()) << c.what;
        EXPECT_EQ(refusal(bytes), c.refusal) << c.what;
    }
}

TEST(DamagedWorkbook, APasswordProtectedOneIsSaidSo) {
    const std::string bytes = zipped(workbook(""), "secret");
    if (bytes.empty())
        GTEST_SKIP() << "this libzip cannot encrypt";
    EXPECT_EQ(refusal(bytes), "password-protected workbook: save it without a password");
}

} // namespace
