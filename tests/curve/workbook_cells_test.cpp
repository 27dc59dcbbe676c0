// A workbook's cells read by the value they hold: numbers whatever their
// format shows, percentages for phi only, inline strings however they are
// spaced or split into runs, times of day, and formulas never computed.
// The workbooks are written here part by part, as the programs that write
// them do.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run.h"
#include "run_outcome.h"
#include "workbook_parts.h"
#include "xlsx_numbers.h"
#include "xlsx_reader.h"

namespace {

// The header n, Gf, Pe, r, t, P, Pw, phi as Gnumeric writes inline strings:
// each <t> on its own line inside <is>.
std::string spacedHeader() {
    const char* names[] = {"n", "Gf", "Pe", "r", "t", "P", "Pw", "phi"};
    std::string row = R"(<row r="1">)";
    for (int i = 0; i < 8; ++i)
        row += inlineCell(std::string(1, char('A' + i)) + "1",
                          std::string("\n          <t>") + names[i] + "</t>\n        ");
    return row + "</row>";
}

curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    return o;
}

// The figures of the row below the header, from X on.
std::string figuresOf(const std::string& output, std::size_t inputColumns) {
    const std::size_t rowStart = output.find('\n') + 1;
    std::string row = output.substr(rowStart, output.find('\n', rowStart) - rowStart);
    if (row.ends_with('\r'))
        row.pop_back();
    std::size_t at = 0;
    for (std::size_t i = 0; i < inputColumns; ++i)
        at = row.find(',', at) + 1;
    return row.substr(at);
}

const char* const kTwin = "n,Gf,Pe,r,t,P,Pw,phi\n1000,13.6,75.4,1.04,26.84,99.62,1.62,78\n";

// Row 2 of the curve: the twin's values, t stored with more digits than
// its format shows, phi as a percentage.
std::string dataRow(const std::string& phi, int phiStyle, int tStyle = 1) {
    return R"(<row r="2">)" + numberCell("A2", "1000") + numberCell("B2", "13.6") +
           numberCell("C2", "75.400000000000006") + numberCell("D2", "1.04") +
           numberCell("E2", "26.84", tStyle) + numberCell("F2", "99.62") +
           numberCell("G2", "1.62") + numberCell("H2", phi, phiStyle) + "</row>";
}
// 0: General; 1: one decimal (0.0); 2: a percentage (0%); 3: a custom percentage
const char* const kFormats = R"(<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="9"/>)"
                             R"(<xf numFmtId="165"/>)";
const char* const kNumberFormats = R"(<numFmts><numFmt numFmtId="164" formatCode="0.0"/>)"
                                   R"(<numFmt numFmtId="165" formatCode="0.0\ &quot;%&quot;%"/>)"
                                   R"(</numFmts>)";

TEST(WorkbookCells, AreTheValuesTheyHoldWhateverTheirFormatShows) {
    const std::string twin = figuresOf(run(kTwin, dieselSite()).output, 8);
    ASSERT_NE(twin, "");
    const struct {
        const char* what;
        std::string phi;
        int style;
    } cases[] = {{"phi typed as 78 %", "0.78", 2},
                 {"phi in a custom percent format", "0.78000000000000003", 3},
                 {"phi as a plain number", "78", 0}};
    for (const auto& c : cases) {
        const Outcome o =
            run(workbook(spacedHeader() + dataRow(c.phi, c.style), kFormats, kNumberFormats),
                dieselSite());
        ASSERT_EQ(o.usageError, "") << c.what;
        EXPECT_EQ(o.summary.failed, 0u) << c.what;
        EXPECT_EQ(figuresOf(o.output, 8), twin) << c.what;
        // the cells are written back by their values: t's 26.84, Pe's 75.4, phi in percent
        EXPECT_NE(o.output.find("\n1000,13.6,75.4,1.04,26.84,99.62,1.62,78,"), std::string::npos)
            << c.what << "\n"
            << o.output;
    }
}

TEST(WorkbookCells, APercentageOrAFormulaWithoutValueFailsTheRowNamingTheCell) {
    const std::string percentTemperature =
        workbook(spacedHeader() + dataRow("0.78", 2, /*tStyle=*/2), kFormats, kNumberFormats);
    Outcome o = run(percentTemperature, dieselSite());
    ASSERT_EQ(o.usageError, "");
    EXPECT_EQ(o.summary.failed, 1u);
    EXPECT_NE(o.output.find("t: the cell E2 is a percentage, and this quantity is not one"),
              std::string::npos)
        << o.output;

    // a script's workbook: the formulas are there, their values are not
    std::string row = R"(<row r="2">)" + numberCell("A2", "1000") + numberCell("B2", "13.6") +
                      R"(<c r="C2"><f>B2*5.5</f><v></v></c>)" + numberCell("D2", "1.04") +
                      R"(<c r="E2"><f>26.84</f></c>)" + numberCell("F2", "99.62") +
                      numberCell("G2", "1.62") + numberCell("H2", "78") + "</row>";
    o = run(workbook(spacedHeader() + row), dieselSite());
    ASSERT_EQ(o.usageError, "");
    EXPECT_EQ(o.summary.failed, 1u);
    EXPECT_NE(o.output.find("Pe: the cell C2 is a formula with no computed value: open and save "
                            "the workbook in a spreadsheet program; t: the cell E2 is a formula"),
              std::string::npos)
        << o.output;
}

TEST(WorkbookCells, InlineStringsReadAsTheFormatAllowsThem) {
    const struct {
        const char* what;
        std::string content;
        std::string text;
    } cases[] = {
        {"spaced as Gnumeric writes it", "\n  <t>Pe</t>\n", "Pe"},
        {"blanks that are the string's", R"(<t xml:space="preserve"> Pe </t>)", " Pe "},
        {"rich runs", "<r><rPr><b/></rPr><t>P</t></r>\n<r><t>e</t></r>", "Pe"},
        {"phonetic text left out", "<t>功率</t><rPh sb=\"0\" eb=\"2\"><t>gōnglǜ</t></rPh>", "功率"},
    };
    for (const auto& c : cases) {
        xlsx::Reader reader(workbook(R"(<row r="1">)" + inlineCell("A1", c.content) + "</row>"),
                            "");
        xlsx::Row row;
        ASSERT_TRUE(reader.next(row)) << c.what;
        EXPECT_EQ(row.cells, std::vector<std::string>{c.text}) << c.what;
    }
}

TEST(WorkbookCells, DatesAndTimesOfDayReadAsTheyAre) {
    // 1: a time in LibreOffice's AM/PM code; 2: a time; 3: a date; 4: a date and time
    const std::string formats = R"(<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="21"/>)"
                                R"(<xf numFmtId="14"/><xf numFmtId="22"/>)";
    const std::string codes =
        R"(<numFmts><numFmt numFmtId="164" formatCode="[$-409]h:mm:ss\ AM/PM"/>)"
        R"(</numFmts>)";
    const std::string row = R"(<row r="1">)" + numberCell("A1", "0.41666666666666669", 1) +
                            numberCell("B1", "0.41666666666666669", 2) +
                            numberCell("C1", "46083", 3) + numberCell("D1", "46083.5", 4) +
                            numberCell("E1", "0.1", 4) + "</row>";
    xlsx::Reader reader(workbook(row, formats, codes), "");
    xlsx::Row read;
    ASSERT_TRUE(reader.next(read));
    EXPECT_EQ(read.cells, (std::vector<std::string>{"10:00:00", "10:00:00", "2026-03-02",
                                                    "2026-03-02 12:00:00", "02:24:00"}));
}

TEST(WorkbookCells, DateFormattedNumbersNoDateCanShowReadAsNumbers) {
    // a date format over a negative serial or one past 9999-12-31: every digit kept
    const std::string formats = R"(<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/>)";
    const std::string row = R"(<row r="1">)" + numberCell("A1", "-1.25E-7", 1) +
                            numberCell("B1", "-45.0625", 2) +
                            numberCell("C1", "2958466.123456789", 1) + "</row>";
    xlsx::Reader reader(workbook(row, formats, ""), "");
    xlsx::Row read;
    ASSERT_TRUE(reader.next(read));
    EXPECT_EQ(read.cells, (std::vector<std::string>{"-1.25E-7", "-45.0625", "2958466.12345679"}));
}

TEST(WorkbookNumbers, AreStoredAsTheShortestTextOfTheirDouble) {
    const struct {
        const char* written; // by libxlsxwriter, 16 significant digits
        const char* stored;
    } cases[] = {{"75.40000000000001", "75.4"},
                 {"1.0195564", "1.0195564"},
                 {"0.3000000000000000", "0.3"},
                 {"99.62", "99.62"},
                 {"-2.5", "-2.5"},
                 {"1.234567890123457E+20", "1.234567890123457e+20"},
                 {"4.940656458412465E-324", "5e-324"},
                 {"1", "1"},
                 {"TRUE", "TRUE"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(xlsx::shortestNumber(c.written), c.stored) << c.written;
}

} // namespace
