// Workbooks as the spreadsheet programs users have really write them, and the
// workbook we write as they read it: LibreOffice (soffice --headless) and
// Gnumeric (ssconvert), each run with a private home and profile in a
// temporary folder and under a time limit. Linux only: the programs are
// Debian's.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "comparison_table.h"
#include "run.h"
#include "run_outcome.h"

namespace {

namespace fs = std::filesystem;

curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    return o;
}

// A bench's curve as a CSV: the twin every workbook is compared with.
const char* const kCurve = "n,Gf,Pe,r,t,P,Pw\n"
                           "2200,25,100,1,35,97,2.5\n"
                           "1800,21.2,92.25,1.02,26.84,99.1,1.9\n"
                           "1000,13.6,75.40,1.04,26.8,99.62,1.62\n";

class SpreadsheetPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v ssconvert >/dev/null && command -v soffice >/dev/null") != 0)
            GTEST_SKIP() << "needs gnumeric and libreoffice-calc-nogui (scripts/install-deps)";
        char pattern[] = "/tmp/fenquar-sheets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // Runs a program of the office with the folder's home, in the folder.
    bool office(const std::string& command) const {
        const std::string line = "cd '" + dir_.string() + "' && HOME='" + (dir_ / "home").string() +
                                 "' timeout 280 " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }
    bool libreOffice(const std::string& to, const std::string& file) const {
        return office("soffice -env:UserInstallation=file://" + (dir_ / "profile").string() +
                      " --headless --convert-to " + to + " --outdir out '" + file + "'");
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

// Each row's fields from the first result column (X) on, as the CSV has them.
std::vector<std::string> figures(const std::string& csv, std::size_t inputColumns) {
    std::vector<std::string> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        if (line.ends_with('\r'))
            line.pop_back();
        std::size_t at = 0;
        for (std::size_t i = 0; i < inputColumns && at != std::string::npos; ++i)
            at = line.find(',', at) == std::string::npos ? std::string::npos
                                                         : line.find(',', at) + 1;
        rows.push_back(at == std::string::npos ? "" : line.substr(at));
    }
    return rows;
}

TEST_F(SpreadsheetPrograms, TheirWorkbooksGiveTheFiguresOfTheCsvTwin) {
    const Outcome twin = run(kCurve, dieselSite());
    ASSERT_EQ(twin.usageError, "");
    write("curve.csv", kCurve);
    for (const char* format : {"xlsx", "ods", "xls"}) {
        ASSERT_TRUE(office(std::string("ssconvert curve.csv gnumeric.") + format)) << format;
        ASSERT_TRUE(libreOffice(format, "curve.csv")) << format;
    }
    for (const std::string name : {"gnumeric.xlsx", "out/curve.xlsx", "gnumeric.ods",
                                   "out/curve.ods", "gnumeric.xls", "out/curve.xls"}) {
        const Outcome book = run(read(name), dieselSite());
        ASSERT_EQ(book.usageError, "") << name;
        EXPECT_EQ(book.summary.failed, 0u) << name;
        EXPECT_EQ(figures(book.output, 7), figures(twin.output, 7)) << name;
    }
}

// A curve whose phi counts (no Pw: the air's humidity from td and phi), as a
// CSV twin in plain figures.
const char* const kHumidCurve = "n,Gf,Pe,r,t,P,td,phi\n"
                                "1800,21.2,92.25,1.02,26.84,99.1,25,78\n"
                                "1000,13.6,75.40,1.04,26.8,99.62,24,65.5\n";

// The humid curve as an .xlsx at `path` (libxlsxwriter's), phi as fractions
// in the cell formats `phiStyles` (one a row), t in `tStyle`: 0 General, 1 the
// built-in 0%, 2 a custom percent 0.0\ "%"%, 3 a format whose quoted " %"
// shows a sign but is no percentage.
void writeHumidWorkbook(const std::string& path, const int phiStyles[2], int tStyle) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "humid");
    lxw_format* formats[4] = {nullptr, workbook_add_format(book), workbook_add_format(book),
                              workbook_add_format(book)};
    format_set_num_format_index(formats[1], 9);
    format_set_num_format(formats[2], "0.0\\ \"%\"%");
    format_set_num_format(formats[3], "0.00\" %\"");
    const char* const names[] = {"n", "Gf", "Pe", "r", "t", "P", "td", "phi"};
    const double values[2][8] = {{1800, 21.2, 92.25, 1.02, 26.84, 99.1, 25, 0.78},
                                 {1000, 13.6, 75.4, 1.04, 26.8, 99.62, 24, 0.655}};
    for (lxw_col_t c = 0; c < 8; ++c) {
        worksheet_write_string(sheet, 0, c, names[c], nullptr);
        for (lxw_row_t r = 0; r < 2; ++r)
            worksheet_write_number(sheet, r + 1, c, values[r][c],
                                   formats[c == 7   ? phiStyles[r]
                                           : c == 4 ? tStyle
                                                    : 0]);
    }
    workbook_close(book);
}

// An .xls holds a cell's format apart from its value, which for 78 % is 0.78:
// the reader finds the format in the file's own records. Each program writes
// the built-in and the custom format as FORMAT records, BIFF8 in 16-bit text,
// BIFF5 in 8-bit; t's quoted " %" is no percentage.
TEST_F(SpreadsheetPrograms, APercentCellInTheirXlsIsThatManyPercent) {
    const Outcome twin = run(kHumidCurve, dieselSite());
    ASSERT_EQ(twin.usageError, "");
    ASSERT_EQ(twin.summary.failed, 0u);
    const int phiStyles[2] = {1, 2};
    writeHumidWorkbook((dir_ / "humid.xlsx").string(), phiStyles, 3);
    ASSERT_TRUE(office("ssconvert humid.xlsx gnumeric.xls"));
    ASSERT_TRUE(office("ssconvert -T Gnumeric_Excel:excel_biff7 humid.xlsx biff5.xls"));
    ASSERT_TRUE(libreOffice("xls", "humid.xlsx"));
    for (const std::string name : {"gnumeric.xls", "biff5.xls", "out/humid.xls"}) {
        const Outcome book = run(read(name), dieselSite());
        ASSERT_EQ(book.usageError, "") << name;
        EXPECT_EQ(book.summary.failed, 0u) << name << "\n" << book.output;
        EXPECT_EQ(figures(book.output, 8), figures(twin.output, 8)) << name;
        EXPECT_NE(book.output.find("\n1000,13.6,75.4,1.04,26.8,99.62,24,65.5,"), std::string::npos)
            << name << "\n"
            << book.output;
    }
}

// A percentage for a quantity that is not one fails its row naming the cell,
// as in .xlsx and .ods.
TEST_F(SpreadsheetPrograms, APercentCellForTInTheirXlsFailsItsRow) {
    const int phiStyles[2] = {1, 1};
    writeHumidWorkbook((dir_ / "t.xlsx").string(), phiStyles, 1);
    ASSERT_TRUE(office("ssconvert t.xlsx gnumeric.xls"));
    ASSERT_TRUE(libreOffice("xls", "t.xlsx"));
    for (const std::string name : {"gnumeric.xls", "out/t.xls"}) {
        const Outcome book = run(read(name), dieselSite());
        ASSERT_EQ(book.usageError, "") << name;
        EXPECT_EQ(book.summary.failed, 2u) << name;
        EXPECT_NE(book.output.find("t: the cell E3 is a percentage, and this quantity is not one"),
                  std::string::npos)
            << name << "\n"
            << book.output;
    }
}

TEST_F(SpreadsheetPrograms, ReadOurWorkbookWithTheCsvsDigitsAndNoHashes) {
    const Outcome csv = run(std::string("bench XY-200, 2026-03-02\n") + kCurve, dieselSite());
    curve::FileOptions file;
    file.outputWorkbook = true;
    const Outcome book =
        run(std::string("bench XY-200, 2026-03-02\n") + kCurve, dieselSite(), file);
    ASSERT_EQ(book.usageError, "");
    write("corrected.xlsx", book.output);
    // the figures as the programs show them: the CSV's digits
    ASSERT_TRUE(office("ssconvert -T Gnumeric_stf:stf_assistant -O format=preserve "
                       "corrected.xlsx gnumeric.csv"));
    // as shown, in UTF-8
    ASSERT_TRUE(libreOffice("'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true'",
                            "corrected.xlsx"));
    const std::vector<std::string> expected =
        figures(csv.output.substr(csv.output.find('\n') + 1), 7);
    for (const std::string name : {"gnumeric.csv", "out/corrected.csv"}) {
        std::string shown = read(name);
        ASSERT_NE(shown, "") << name;
        shown = shown.substr(shown.find('\n') + 1); // the line above the header
        EXPECT_EQ(figures(shown, 7), expected) << name;
    }
    // printed, every figure fits its column
    ASSERT_TRUE(libreOffice("pdf", "corrected.xlsx"));
    ASSERT_TRUE(office("pdftotext out/corrected.pdf out/corrected.txt"));
    const std::string page = read("out/corrected.txt");
    EXPECT_NE(page.find("1.01955640"), std::string::npos) << page;
    EXPECT_EQ(page.find("###"), std::string::npos) << page;
}

} // namespace

namespace {

// A comparison's workbook as Gnumeric shows it: the CSV table's texts, the
// differences with their two decimals.
TEST_F(SpreadsheetPrograms, AComparisonWorkbookShowsTheTablesTexts) {
    const auto point = [](std::string n, std::string Peo, std::string Meo) {
        curve::RunPoint p;
        p.n = std::move(n);
        p.figure = {std::move(Peo), std::move(Meo), ""};
        return p;
    };
    const std::vector<curve::ComparedRun> runs = {
        {"before",
         {},
         {point("1000", "76.8745527982712", "734.080610275269"),
          point("2000", "180.973639366627", "864.067834019661")}},
        {"after", {}, {point("1000", "76.1", "730"), point("2000", "182.5", "860.25")}},
        {"between", {}, {point("1500", "130", "800"), point("2500", "190", "850")}}};
    const curve::ComparisonTable table =
        curve::comparisonTable(curve::compareRuns(runs, calc::NumberFormat{}));
    std::ostringstream csv, book;
    curve::writeComparisonCsv(table, csv, ',', csv::LineEnd::Lf);
    curve::writeComparisonWorkbook(table, book, '.', dir_.string(), "comparison");
    write("cmp.xlsx", book.str());
    ASSERT_TRUE(office("ssconvert -T Gnumeric_stf:stf_assistant -O format=preserve "
                       "cmp.xlsx gnumeric.csv"));
    std::string shown = read("gnumeric.csv");
    // Gnumeric shows a negative number with U+2212 and ends records with CRLF
    for (std::size_t at; (at = shown.find("\u2212")) != std::string::npos;)
        shown.replace(at, std::string_view("\u2212").size(), "-");
    for (std::size_t at; (at = shown.find('\r')) != std::string::npos;)
        shown.erase(at, 1);
    EXPECT_EQ(shown, csv.str());
    EXPECT_NE(csv.str().find(",-0.77,-1.01,"), std::string::npos) << csv.str();
}

} // namespace
