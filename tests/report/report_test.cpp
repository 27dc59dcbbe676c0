// The report as an engineer gets it: the program run with --report, the files
// read back with poppler, an XML parser and an image reader; and the layout of
// long and short curves checked for texts that overlap.

#include <algorithm>
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "chart.h"
#include "curve_text.h"
#include "report.h"

namespace {

namespace fs = std::filesystem;

// The batch program under test and the example curve most tests feed it, both given by the build
// as macros; every test runs the real program on them.
const fs::path kProgram = FENQUAR_BATCH_PROGRAM;
const fs::path kExample = fs::path(FENQUAR_EXAMPLES) / "full-load-curve.csv";

// Reads the whole file in binary, so bytes and line ends stay exactly as written; a file that
// cannot be opened gives an empty string rather than an error, which the checks below then fail
// on.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits on one separator character. A run of separators gives empty parts, as in "a,,b" giving
// "a", "", "b", and empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline never reports an empty last field, so "a,b," would give two parts; adding one here
    // gives three, so a row ending in an empty column keeps its place.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The CSV the run wrote, as rows of fields by column name (no quoted fields here).
std::vector<std::vector<std::pair<std::string, std::string>>> table(const fs::path& csv) {
    // Each row keeps its columns in header order as pairs, so a row can be indexed by position as
    // well as turned into a map by name.
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    const std::vector<std::string> lines = split(contents(csv), '\n');
    // the header, below any lines the input had above its own
    std::size_t first = 0;
    // The header is the first line starting with "n,". The loop stops on the last line if none
    // matches, so at() below only throws std::out_of_range when the file is empty.
    while (first + 1 < lines.size() && !lines[first].starts_with("n,"))
        ++first;
    const std::vector<std::string> header = split(lines.at(first), ',');
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const std::vector<std::string> fields = split(lines[i], ',');
        std::vector<std::pair<std::string, std::string>> row;
        // Header and fields are paired up to the shorter of the two, so extra fields are dropped
        // and a short row just lacks its last columns.
        for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c)
            row.emplace_back(header[c], fields[c]);
        rows.push_back(row);
    }
    return rows;
}

// A figure counts as printed only when it stands as a whole whitespace-separated word, so "76.875"
// is not found inside "76.8755".
std::set<std::string> words(const std::string& text) {
    std::set<std::string> found;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        found.insert(word);
    return found;
}

// A decimal text rounded half up (or padded) to `decimals`, digit by digit:
// the report's rounding worked out apart from calc.
std::string rounded(const std::string& text, int decimals) {
    // The sign is taken off and put back, so rounding works on the magnitude and "-1.25" at one
    // decimal gives "-1.3".
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // Only the first dropped digit decides: "0.1249" at two decimals stays "0.12", while "0.125"
    // becomes "0.13". The index is read only when the fraction is long enough to have that digit.
    const bool up = int(fraction.size()) > decimals && fraction[std::size_t(decimals)] >= '5';
    fraction.resize(std::size_t(decimals), '0');
    std::string all = whole + fraction;
    // The carry runs from the right over the joined digits. For "99.96" at one decimal, all is
    // "999"; each 9 turns to 0, the carry runs off the front and a 1 is inserted, giving "1000",
    // which splits back into "100.0".
    if (up) {
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9')
            all[--i] = '0';
        if (i == 0)
            all.insert(all.begin(), '1');
        else
            ++all[i - 1];
    }
    // Whole and fraction are cut again from the end, because a carry past the leading digit makes
    // the string one digit longer.
    whole = all.substr(0, all.size() - std::size_t(decimals));
    fraction = all.substr(all.size() - std::size_t(decimals));
    return (negative ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

// Counts the digits after the point as written, so "12.50" gives 2 and "45" gives 0; trailing
// zeros count.
int decimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : int(text.size() - point - 1);
}

// Two significant digits, as the report quotes an uncertainty (0 < U < 100).
std::string twoDigits(const std::string& U) {
    const double value = std::stod(U);
    // Puts the second significant digit last. "0.00641" has floor(log10) = -3, so four decimals
    // give "0.0064"; "4.55" has floor 0, so one decimal gives "4.6". Values of 10 or more get no
    // decimals at all.
    int decimals = 1 - int(std::floor(std::log10(value)));
    // For "0.0996", three decimals give "0.100". That is at least 10^(2-3) = 0.1, so the check
    // below rounds again with two decimals and gets "0.10".
    std::string r = rounded(U, std::max(0, decimals));
    // a carry into a new leading digit (0.0996 -> 0.100) leaves one decimal too many
    if (std::abs(std::stod(r)) >= std::pow(10.0, 2 - decimals) && decimals > 0)
        r = rounded(U, decimals - 1);
    return r;
}

// Collapses each run of spaces into one space and leaves tabs and newlines alone. pdftotext
// -layout pads its columns with spaces, so the expected texts below are written with single
// spaces.
std::string squeezedText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (out.empty() || out.back() != ' '))
            out += c;
    return out;
}

// Pins the test's own rounding to known cases, because every expected figure in the report tests
// is built with these helpers.
TEST(Rounding, TheTestsOwnRoundingAgreesWithTheExamples) {
    EXPECT_EQ(rounded("76.8745527982712", 3), "76.875");
    EXPECT_EQ(rounded("99.96", 1), "100.0");
    EXPECT_EQ(rounded("45", 1), "45.0");
    EXPECT_EQ(twoDigits("0.00641"), "0.0064");
    EXPECT_EQ(twoDigits("0.0996"), "0.10");
    EXPECT_EQ(twoDigits("4.55"), "4.6");
}

// Each test gets a fresh scratch folder where the program writes its CSV, its report and its
// captured output; the folder is removed afterwards even when a test fails.
class Report : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X characters at the end and overwrites them in place, so the name
        // is built in a writable string and passed through data().
        std::string pattern = (fs::temp_directory_path() / "fenquar-report-test.XXXXXX").string();
        // A failed assertion in SetUp skips the test body, so no test runs without its folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a command line in the scratch folder; its output goes to `out`.
    int shell(const std::string& command) {
        // Every command runs inside the scratch folder, so relative names such as report.pdf land
        // there. The files out and err are overwritten by each call, so they only ever hold the
        // latest command's output.
        const std::string line = "cd '" + dir_.string() + "' && " + command + " >out 2>err";
        const int status = std::system(line.c_str());
        // A process killed by a signal has no exit status, so it comes back as -1, which no test
        // expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Standard output of the most recent shell call only.
    std::string out() const { return contents(dir_ / "out"); }

    // fenquar-batch with no display and no platform chosen, as on a server.
    int batch(const std::string& args) {
        // Removing the display and platform variables makes the program run as it would with no
        // graphical session at all.
        return shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + kProgram.string() +
                     "' " + args);
    }
    // A diesel engine with Vh 6.5, a Chinese report, and corrected.csv as the output; the return
    // value is the program's exit status, checked against 0, 1 or 2 by the tests.
    int example(const std::string& report) {
        return batch("--engine diesel --Vh 6.5 '" + kExample.string() +
                     "' -o corrected.csv --report-language zh --report " + report);
    }

    // Filled in by SetUp; every relative path a test uses resolves inside it.
    fs::path dir_;
};

// The figures of the table, each on the page as the report rounds the CSV's.
std::set<std::string>
expectedFigures(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    // First pass: the most decimals any row has in each column. The page prints a column at that
    // width, so a Pe of "75.4" in one row and "80.25" in another prints every Pe with two
    // decimals.
    std::map<std::string, int> decimals;
    for (const auto& row : rows)
        for (const auto& [column, value] : row)
            decimals[column] = std::max(decimals[column], decimalsOf(value));
    std::set<std::string> figures;
    for (const auto& row : rows)
        for (const auto& [column, value] : row) {
            // Failed rows and quantities the input lacks leave empty fields, and nothing is
            // printed for them.
            if (value.empty())
                continue;
            // Corrected values get one decimal more than their measured column. With Pe at two
            // decimals, a Peo of "76.8745527982712" must show as "76.875". X is checked at eight
            // decimals and the uncertainties at two significant digits; columns not listed here
            // are not checked.
            if (column == "X")
                figures.insert(rounded(value, 8));
            else if (column == "Peo")
                figures.insert(rounded(value, decimals["Pe"] + 1));
            else if (column == "Meo")
                figures.insert(rounded(value, decimals["Me"] + 1));
            else if (column == "be" || column == "beo")
                figures.insert(rounded(value, 1));
            else if (column == "U_X" || column == "U_Peo" || column == "U_Meo" || column == "U_beo")
                figures.insert(twoDigits(value));
            else if (column == "n" || column == "Pe" || column == "Me" || column == "t" ||
                     column == "P" || column == "r" || column == "Gf")
                figures.insert(rounded(value, decimals[column]));
        }
    return figures;
}

TEST_F(Report, ExampleAsPdfCarriesTheCsvFiguresInAnEmbeddedChineseFont) {
    ASSERT_EQ(example("report.pdf"), 0);
    // pdfinfo's output is matched with its exact padding, so the page count must be exactly two.
    ASSERT_EQ(shell("pdfinfo report.pdf"), 0);
    const std::string info = out();
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    // archival: declared PDF/A-1b in its metadata
    EXPECT_NE(contents(dir_ / "report.pdf").find("pdfaid:part=\"1\" pdfaid:conformance=\"B\""),
              std::string::npos);

    ASSERT_EQ(shell("pdffonts report.pdf"), 0);
    const std::vector<std::string> fonts = split(out(), '\n');
    bool zenHei = false;
    // The first two lines of pdffonts output are the column titles and a dashed rule.
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        if (fonts[i].empty())
            continue;
        // Splitting on single spaces leaves empty strings between padded columns, and those are
        // dropped.
        const std::vector<std::string> f = split(fonts[i], ' ');
        std::vector<std::string> fields;
        for (const std::string& x : f)
            if (!x.empty())
                fields.push_back(x);
        // name, type..., encoding, emb, sub, uni, object, id: every font embedded
        ASSERT_GE(fields.size(), 7u) << fonts[i];
        // Font type names can contain spaces, so the columns are counted from the right; emb is
        // fifth from the end, before sub, uni, object and id.
        EXPECT_EQ(fields[fields.size() - 5], "yes") << fonts[i];
        // At least one embedded font must be the CJK family that the Chinese text needs.
        zenHei = zenHei || fields[0].find("WenQuanYiZenHei") != std::string::npos;
    }
    EXPECT_TRUE(zenHei);

    ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
    const std::string text = out();
    const std::set<std::string> onPage = words(text);
    const auto rows = table(dir_ / "corrected.csv");
    // The example curve has twelve data rows; each of them, failed or not, appears in the CSV.
    ASSERT_EQ(rows.size(), 12u);
    for (const std::string& figure : expectedFigures(rows))
        EXPECT_TRUE(onPage.count(figure)) << figure;
    // the CSV keeps its full figures, which the page does not print
    const std::string fullPeo =
        std::map<std::string, std::string>(rows[0].begin(), rows[0].end())["Peo"];
    // The CSV holds Peo at full precision, so it must be longer than any figure the page prints,
    // and that long form must not appear as a word on the page.
    EXPECT_GT(fullPeo.size(), 8u);
    EXPECT_FALSE(onPage.count(fullPeo)) << fullPeo;
    // the Pw of the psychrometer rows, which the input leaves empty, as the run used it
    EXPECT_TRUE(onPage.count("2.47"));
    EXPECT_TRUE(onPage.count("2.51"));
    // Fixed texts of the header: the title, the input's file name, the engine kind, the standard,
    // the method, the program and its version, and the intake temperature range.
    for (const char* fact : {"发动机功率校正报告", "full-load-curve.csv", "柴油机", "QC/T",
                             "等燃油量法", "fenquar-batch 0.1.0", "26.8 – 41.2 °C"})
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
}

// The full-load test's page: be and beo in the table, the least beo with its
// speed and the torque backup in the results, the computed quantities marked.
TEST_F(Report, AFullLoadTestHasItsSpecificConsumptionAndTorqueBackup) {
    // torque only, as a bench that does not compute the power writes it
    std::ofstream(dir_ / "curve.csv") << "n,Gf,Me,r,t,P,td,tw,phi\n"
                                         "1000,13.6,720,1.04,26.8,99.62,26.8,20.1,53\n"
                                         "1400,22.0,880,1.38,28.3,99.58,28.3,21.4,52\n"
                                         "2000,31.2,845,1.76,31.2,99.54,31.2,24.0,55\n"
                                         "2400,34.9,772,1.93,37.3,99.47,37.3,27.9,50\n";
    // The file gives Me and no Pe, and wet and dry bulb with humidity instead of Pw, so the run
    // has to compute both Pe and Pw.
    ASSERT_EQ(batch("--engine diesel --Vh 6.5 curve.csv -o corrected.csv --report-language en "
                    "--report report.pdf"),
              0);
    ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
    const std::string text = squeezedText(out());
    const std::set<std::string> onPage = words(text);
    const auto rows = table(dir_ / "corrected.csv");
    // Each of the four input rows must come out as one CSV row.
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::map<std::string, std::string>> byName;
    for (const auto& row : rows)
        byName.emplace_back(row.begin(), row.end());
    std::string leastBeo;
    std::size_t least = 0, mostPower = 0, mostTorque = 0;
    // For example, Me 720 at 1000 r/min gives Pe = π·720·1000/30000 ≈ 75.40 kW, and then be =
    // 1000·13.6/75.40 ≈ 180.4 g/(kW·h). The check allows 1e-9, so the CSV must keep the same
    // quotient.
    for (std::size_t i = 0; i < byName.size(); ++i) {
        // be and beo from the CSV's own figures, rounded as the table prints them
        const double Gf = std::stod(byName[i]["Gf"]);
        EXPECT_NEAR(std::stod(byName[i]["be"]), 1000 * Gf / std::stod(byName[i]["Pe"]), 1e-9);
        EXPECT_NEAR(std::stod(byName[i]["beo"]), 1000 * Gf / std::stod(byName[i]["Peo"]), 1e-9);
        EXPECT_TRUE(onPage.count(rounded(byName[i]["be"], 1))) << byName[i]["be"];
        EXPECT_TRUE(onPage.count(rounded(byName[i]["beo"], 1))) << byName[i]["beo"];
        // The comparisons are strict, so on a tie the earliest row is kept as the least beo, the
        // most power or the most torque.
        if (std::stod(byName[i]["beo"]) < std::stod(byName[least]["beo"]))
            least = i;
        if (std::stod(byName[i]["Peo"]) > std::stod(byName[mostPower]["Peo"]))
            mostPower = i;
        if (std::stod(byName[i]["Meo"]) > std::stod(byName[mostTorque]["Meo"]))
            mostTorque = i;
    }
    EXPECT_NE(text.find("Minimum corrected specific consumption beo"), std::string::npos);
    EXPECT_NE(text.find(rounded(byName[least]["beo"], 1) +
                        " g/(kW·h) at n = " + byName[least]["n"] + " r/min"),
              std::string::npos)
        << text;
    // Torque backup is the highest Meo over the Meo at the speed of highest Peo. For instance, 900
    // over 790 gives 1.139240..., which to_string writes with six decimals and rounded turns into
    // "1.139".
    const double backup =
        std::stod(byName[mostTorque]["Meo"]) / std::stod(byName[mostPower]["Meo"]);
    const std::string expected = rounded(std::to_string(backup), 3);
    EXPECT_NE(text.find("torque backup " + expected), std::string::npos) << expected << text;
    // Pe and Pw computed, and said so
    for (const char* mark : {"Pe*", "Pw*", "Pe*: computed, π·Me·n/30000",
                             "Pw*: computed where the file gives none, by the psychrometer rule"})
        EXPECT_NE(text.find(mark), std::string::npos) << mark;
}

TEST_F(Report, ExampleAsSvgIsAnA4PageWithTheFigures) {
    ASSERT_EQ(example("report.svg"), 0);
    QFile file(QString::fromStdString((dir_ / "report.svg").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString viewBox, width, height, allText;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the root element carries the page size. Its width and height are physical lengths,
        // and viewBox is in points.
        if (xml.isStartElement() && xml.name() == QLatin1String("svg")) {
            viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
            width = xml.attributes().value(QLatin1String("width")).toString();
            height = xml.attributes().value(QLatin1String("height")).toString();
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            allText += xml.readElementText(QXmlStreamReader::IncludeChildElements) + '\n';
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // A4 in points: 210 mm and 297 mm at 72 points per inch.
    EXPECT_EQ(viewBox, "0 0 595.276 841.89");
    EXPECT_TRUE(width.startsWith("210.0") && width.endsWith("mm")) << width.toStdString();
    EXPECT_TRUE(height.startsWith("297.0") && height.endsWith("mm")) << height.toStdString();
    // the table is on the second page
    QFile second(QString::fromStdString((dir_ / "report-2.svg").string()));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    QXmlStreamReader xml2(&second);
    while (!xml2.atEnd()) {
        xml2.readNext();
        if (xml2.isStartElement() && xml2.name() == QLatin1String("text"))
            allText += xml2.readElementText(QXmlStreamReader::IncludeChildElements) + '\n';
    }
    const std::set<std::string> onPage = words(allText.toStdString());
    for (const std::string& figure : expectedFigures(table(dir_ / "corrected.csv")))
        EXPECT_TRUE(onPage.count(figure)) << figure;
    EXPECT_FALSE(fs::exists(dir_ / "report-3.svg"));
}

TEST_F(Report, ExampleAsPngIsAnA4PageAt150DotsPerInch) {
    ASSERT_EQ(example("report.png"), 0);
    const QImage image(QString::fromStdString((dir_ / "report.png").string()));
    ASSERT_FALSE(image.isNull());
    // A4 at 150 dots per inch: 210 mm × 150 / 25.4 ≈ 1240 and 297 mm × 150 / 25.4 ≈ 1754.
    EXPECT_EQ(image.size(), QSize(1240, 1754));
    // ink on the page, in the chart as in the table, and white margins
    const auto inkIn = [&](int top, int bottom) {
        long dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return double(dark) / (double(image.width()) * (bottom - top));
    };
    EXPECT_GT(inkIn(800, 1400), 0.005); // the chart
    EXPECT_GT(inkIn(150, 300), 0.01);   // the header
    // The top 60 and bottom 40 pixel rows must hold no dark pixel at all.
    EXPECT_EQ(inkIn(0, 60), 0);
    EXPECT_EQ(inkIn(image.height() - 40, image.height()), 0);
}

// The line that says where each quantity comes from, then the summary: nothing
// of Qt's in between.
void expectOnlyTheRunsOwnMessages(const std::string& messages) {
    // Exactly two newlines are allowed: the line naming the encoding, separator and column
    // sources, and the summary. Any extra line, such as a warning from Qt, makes the count fail.
    EXPECT_TRUE(messages.starts_with("fenquar-batch: UTF-8, separator ','")) << messages;
    EXPECT_TRUE(messages.ends_with("'phi'\n12 rows, 0 failed\n")) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;
}

TEST_F(Report, AStaleDisplayNeitherStopsTheReportNorAddsToTheMessages) {
    // DISPLAY names a display while the platform choice and the runtime folder are unset; the run
    // must still make its PDF and print only its own two lines.
    ASSERT_EQ(shell("env -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR DISPLAY=:97 '" + kProgram.string() +
                    "' --engine diesel --Vh 6.5 '" + kExample.string() +
                    "' -o corrected.csv --report report.pdf"),
              0);
    expectOnlyTheRunsOwnMessages(contents(dir_ / "err"));
    EXPECT_TRUE(fs::exists(dir_ / "report.pdf"));
}

TEST_F(Report, ReportDpiSetsThePngResolution) {
    ASSERT_EQ(batch("--engine diesel --Vh 6.5 '" + kExample.string() +
                    "' -o corrected.csv --report-dpi 300 --report report.png"),
              0);
    const QImage image(QString::fromStdString((dir_ / "report.png").string()));
    // 300 dots per inch is 210 mm and 297 mm scaled by 300/25.4, which gives 2480 by 3508. The
    // stored density is 300 / 0.0254 ≈ 11811 dots per metre.
    EXPECT_EQ(image.size(), QSize(2480, 3508));
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
}

// No --report is given here, so nothing in the run needs painting.
TEST_F(Report, ARunWithoutAReportStartsNoQtPlatform) {
    // a platform that does not exist would abort any start of Qt's GUI layer
    ASSERT_EQ(shell("env -u DISPLAY QT_QPA_PLATFORM=none-such '" + kProgram.string() +
                    "' --engine diesel --Vh 6.5 '" + kExample.string() + "' -o corrected.csv"),
              0);
    expectOnlyTheRunsOwnMessages(contents(dir_ / "err"));
}

TEST_F(Report, RowsOutOfRangeAreNamedWithTheirIntakeConditions) {
    // Row 2200 is too hot at t = 42.5; row 2400 has ps = P − Pw = 79.5 − 1.1 = 78.4 kPa, below 80;
    // row 2600 cannot be read; row 2000 is in range.
    std::ofstream(dir_ / "curve.csv") << "n,Gf,t,P,Pw,r\n"
                                         "2000,30,25,100,1,1.5\n"
                                         "2200,32,42.5,99.1,1.2,1.6\n"
                                         "2400,33,25,79.5,1.1,1.7\n"
                                         "2600,abc,25,100,1,1.7\n";
    // Exit status 1 means the run finished but at least one row failed, and the report is still
    // written.
    ASSERT_EQ(batch("--engine diesel --Vh 6.5 curve.csv -o corrected.csv --report-language en "
                    "--report report.pdf"),
              1);
    ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
    const std::string text = out();
    EXPECT_NE(text.find("note their actual"), std::string::npos) << text;
    const auto rows = table(dir_ / "corrected.csv");
    const std::string expected[] = {
        "line 3 n = 2200 r/min: t = 42.5 °C, P = 99.1 kPa, Pw = 1.2 kPa; X = " + rows[1][6].second +
            "; t outside 10 to 40 °C",
        "line 4 n = 2400 r/min: t = 25.0 °C, P = 79.5 kPa, Pw = 1.1 kPa; X = " + rows[2][6].second +
            "; ps outside 80 to 110 kPa"};
    // pdftotext's spacing differs from the page's: compare with single spaces
    std::string squeezed;
    for (char c : text)
        if (c != ' ' || (squeezed.empty() || squeezed.back() != ' '))
            squeezed += c;
    for (const std::string& line : expected)
        EXPECT_NE(squeezed.find(line), std::string::npos) << line << "\n" << squeezed;
    // A row within every range must not be named among the advised rows.
    EXPECT_EQ(squeezed.find("line 2 n = 2000"), std::string::npos);
    // the failed row is listed with its error, not drawn
    EXPECT_NE(squeezed.find("Rows without figures"), std::string::npos);
    EXPECT_NE(squeezed.find("line 5 n = 2600 Gf: 'abc' is not a valid floating point value."),
              std::string::npos)
        << squeezed;
}

TEST_F(Report, ADecimalCommaFileHasItsConditionsAndItsChart) {
    // Semicolons separate the fields and commas mark decimals, and the displacement is given as
    // "6,5" too; every figure on the page must use the comma.
    std::ofstream(dir_ / "curve.csv") << "n;Gf;t;P;Pw;r\n"
                                         "2000;30,5;25,5;99,5;1,5;1,5\n"
                                         "2200;32,5;27,5;99,1;1,2;1,6\n";
    ASSERT_EQ(batch("--engine diesel --Vh 6,5 curve.csv -o corrected.csv --report-language en "
                    "--report report.pdf"),
              0);
    ASSERT_EQ(shell("pdftotext report.pdf -"), 0);
    const std::string text = out();
    // the axis ticks too: X's band edges read 0,90 and 1,10
    for (const char* shown :
         {"25,5 – 27,5 °C", "99,1 – 99,5 kPa", "97,9 – 98,0 kPa", "speed n / (r/min)", "\n1,10\n",
          "\n0,90\n", "0,9 ≤ X ≤ 1,1", "fm = 0,036 · qc - 1,14"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

TEST_F(Report, WithUncertaintiesTheTableShowsXPlusMinusU) {
    for (const char* language : {"en", "zh"}) {
        ASSERT_EQ(batch(std::string("--engine diesel --Vh 6.5 --u-t 0.5 --u-P 0.1 --u-Gf 0.1 "
                                    "--u-Pe 0.4 '") +
                        kExample.string() + "' -o corrected.csv --report-language " + language +
                        " --report report.pdf"),
                  0);
        ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
        std::string squeezed;
        for (char c : out())
            if (c != ' ' || (squeezed.empty() || squeezed.back() != ' '))
                squeezed += c;
        const auto rows = table(dir_ / "corrected.csv");
        ASSERT_EQ(rows.size(), 12u);
        // Peo is printed with one decimal more than the widest Pe, so that width is found over all
        // rows first.
        int PeDecimals = 0;
        for (const auto& row : rows)
            for (const auto& [column, value] : row)
                if (column == "Pe")
                    PeDecimals = std::max(PeDecimals, decimalsOf(value));
        for (const auto& row : rows) {
            std::map<std::string, std::string> f(row.begin(), row.end());
            ASSERT_NE(f["U_X"], "");
            // X, U_X, U_Peo side by side in the table, rounded for print
            const std::string cells = " " + rounded(f["X"], 8) + " " + twoDigits(f["U_X"]) + " " +
                                      twoDigits(f["U_Peo"]) + " ";
            EXPECT_NE(squeezed.find(cells), std::string::npos) << cells << "\n" << squeezed;
        }
        // the largest corrected power with its U in the summary
        const auto best =
            std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                return std::stod(std::map<std::string, std::string>(a.begin(), a.end())["Peo"]) <
                       std::stod(std::map<std::string, std::string>(b.begin(), b.end())["Peo"]);
            });
        std::map<std::string, std::string> top(best->begin(), best->end());
        const std::string maximum =
            rounded(top["Peo"], PeDecimals + 1) + " ± " + twoDigits(top["U_Peo"]) + " kW";
        EXPECT_NE(squeezed.find(maximum), std::string::npos) << maximum << "\n" << squeezed;
        const bool english = language == std::string("en");
        // the band's legend entry, and what U is
        for (const char* words :
             {english ? "±U (k = 2)" : "±U（k = 2）",
              english ? "U: expanded uncertainty (k = 2)" : "U：扩展不确定度（k = 2）"})
            EXPECT_NE(squeezed.find(words), std::string::npos) << words << "\n" << squeezed;
    }
}

// The example with an identification block above its header, and options.
std::string identifiedExample() {
    // Five lines come before the CSV's header, and one of them even holds a comma; the program
    // must take them as identification, and table() skips them by looking for the line starting
    // "n,".
    return "Full-load curve, bench 3\n"
           "发动机型号: YC6J220-30\n"
           "编号,J2A1234\n"
           "试验员：张工\n"
           "Test date: 2026-12-10\n" +
           contents(kExample);
}

TEST_F(Report, IdentificationAndMaximaAreInTheHeaderInEitherLanguage) {
    std::ofstream(dir_ / "curve.csv") << identifiedExample();
    // The same input and options are run once per language, and each run overwrites the report and
    // the CSV.
    for (const std::string language : {"zh", "en"}) {
        ASSERT_EQ(batch("--engine diesel --Vh 6.5 --maker 'Yuchai Co.' --fuel 'GB 19147 0#' "
                        "curve.csv -o corrected.csv --report-language " +
                        language + " --report report.pdf"),
                  0);
        ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
        const std::string text = squeezedText(out());
        const bool zh = language == "zh";
        for (const char* fact :
             {"Full-load curve, bench 3", "YC6J220-30", "J2A1234", "张工", "2026-12-10",
              "Yuchai Co.", "GB 19147 0#", "6.5 L", zh ? "排量 Vh" : "Displacement Vh",
              zh ? "T0 = 298 K，ps0 = 99 kPa" : "T0 = 298 K, ps0 = 99 kPa",
              zh ? "增压（r > 1）：fa = (99 / ps)^0.7 · (T / 298)^1.5"
                 : "charged (r > 1): fa = (99 / ps)^0.7 · (T / 298)^1.5"})
            EXPECT_NE(text.find(fact), std::string::npos) << fact << "\n" << text;
        // the run time in local time with its offset
        EXPECT_TRUE(text.find("UTC+") != std::string::npos ||
                    text.find("UTC-") != std::string::npos);
        // the maxima, with the speeds where they occur, as the CSV has them
        const auto rows = table(dir_ / "corrected.csv");
        // A strict "greater than" keeps the first row holding each maximum. Peo and Meo are
        // expected with one decimal more than their measured columns, and Pe with its own number
        // of decimals.
        std::map<std::string, std::string> topPeo, topMeo, topPe;
        int PeDecimals = 0, MeDecimals = 0;
        for (const auto& row : rows) {
            std::map<std::string, std::string> f(row.begin(), row.end());
            PeDecimals = std::max(PeDecimals, decimalsOf(f["Pe"]));
            MeDecimals = std::max(MeDecimals, decimalsOf(f["Me"]));
            if (topPeo.empty() || std::stod(f["Peo"]) > std::stod(topPeo["Peo"]))
                topPeo = f;
            if (topMeo.empty() || std::stod(f["Meo"]) > std::stod(topMeo["Meo"]))
                topMeo = f;
            if (topPe.empty() || std::stod(f["Pe"]) > std::stod(topPe["Pe"]))
                topPe = f;
        }
        const std::string at = zh ? "（n = " : "at n = ";
        for (const std::string& figure :
             {rounded(topPeo["Peo"], PeDecimals + 1) + " kW " + at + topPeo["n"] + " r/min",
              rounded(topMeo["Meo"], MeDecimals + 1) + " N·m " + at + topMeo["n"] + " r/min",
              rounded(topPe["Pe"], PeDecimals) + " kW " + at + topPe["n"] + " r/min"})
            EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    }
}

// Every word of a page's text that is written in Latin letters.
std::set<std::string> latinWords(const std::string& text) {
    std::set<std::string> found;
    std::string word;
    // The appended space ends the last word. Only ASCII letters and underscores start a word, and
    // digits can only continue one, so "2Pe" yields "Pe" and "U_X2" stays whole; any non-ASCII
    // byte ends a word.
    for (char c : text + ' ') {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
            (!word.empty() && c >= '0' && c <= '9')) {
            word += c;
        } else {
            if (!word.empty())
                found.insert(word);
            word.clear();
        }
    }
    return found;
}

TEST_F(Report, EveryTextOfAPageIsInItsLanguage) {
    // advice of every kind, a failed row, uncertainties and the fm detail
    std::ofstream(dir_ / "curve.csv") << "n,Gf,Pe,Me,t,P,Pw,r\n"
                                         "1000,13.6,75.4,720,26.8,99.62,1.62,1.04\n"
                                         "1200,17.9,101.2,805,42.5,99.6,1.64,1.22\n"
                                         "1400,1..2,129.0,880,28.3,99.58,1.66,1.38\n"
                                         "1600,22.1,146.6,875,29.1,79.5,1.69,1.52\n"
                                         "1800,30.1,162.1,860,30.0,99.55,1.92,0.9\n";
    ASSERT_EQ(batch("--engine diesel --Vh 6.5 --u-t 0.5 --u-Gf 0.1 --u-Pe 0.4 --report-detail "
                    "curve.csv -o corrected.csv --report-language zh --report report.pdf"),
              1);
    ASSERT_EQ(shell("pdftotext report.pdf -"), 0);
    std::string chinese = out();
    // These names are the same in every language, so they are cut out of the Chinese text before
    // any Latin word is looked for.
    for (const std::string& name : {std::string("curve.csv"), std::string("fenquar-batch"),
                                    std::string("Fenquar"), std::string("QC/T 524-1999")})
        for (std::size_t at; (at = chinese.find(name)) != std::string::npos;)
            chinese.erase(at, name.size());
    // symbols, units and the time zone are the same in every language
    const std::set<std::string> allowed = {"n",   "Pe",  "Peo",   "Me",    "Meo",
                                           "X",   "U",   "U_X",   "U_Peo", "U_Meo",
                                           "u_X", "t",   "P",     "Pw",    "ps",
                                           "ps0", "T0",  "T",     "r",     "fa",
                                           "fm",  "qc",  "q",     "Gf",    "Vh",
                                           "k",   "kW",  "kPa",   "N",     "m",
                                           "min", "K",   "L",     "C",     "UTC",
                                           "be",  "beo", "U_beo", "g",     "h",
                                           "kg",  "CSV"}; // the file's format, by its name
    for (const std::string& word : latinWords(chinese))
        EXPECT_TRUE(allowed.count(word)) << "'" << word << "' on the Chinese page";
    EXPECT_NE(chinese.find("未计算的行"), std::string::npos);

    ASSERT_EQ(batch("--engine diesel --Vh 6.5 --u-t 0.5 --u-Gf 0.1 --u-Pe 0.4 --report-detail "
                    "curve.csv -o corrected.csv --report-language en --report report.pdf"),
              1);
    ASSERT_EQ(shell("pdftotext report.pdf -"), 0);
    const QString english = QString::fromStdString(out());
    // Checks every UTF-16 unit against the CJK symbols, kana and ideograph block U+3000–U+9FFF and
    // the fullwidth forms U+FF00–U+FFEF.
    for (const QChar c : english) {
        const bool cjk = (c.unicode() >= 0x3000 && c.unicode() <= 0x9fff) ||
                         (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
        EXPECT_FALSE(cjk) << "U+" << std::hex << int(c.unicode()) << " on the English page";
    }
    EXPECT_TRUE(english.contains(QStringLiteral("'1..2' is not a valid floating point value.")));
}

TEST_F(Report, ALongRunPrintsAnEvenSampleAndEveryRowWithAdvice) {
    // 3,000 rows, every 50th hot enough for advice (no Me: the torque is computed, so a
    // constant power over the speeds is no slip)
    std::string csv = "n,Gf,Pe,t,P,Pw,r\n";
    // Rows run from n = 800 to 3799. Each row with i % 50 == 7 has t = 42.5, which makes 60
    // advised rows.
    for (int i = 0; i < 3000; ++i)
        csv += std::to_string(800 + i) + ",30.5,120.5," + (i % 50 == 7 ? "42.5" : "25.5") +
               ",99.5,1.6,1.8\n";
    std::ofstream(dir_ / "curve.csv") << csv;
    ASSERT_EQ(batch("--engine diesel --Vh 6.5 curve.csv -o corrected.csv --report-max-rows 100 "
                    "--report-language en --report report.pdf"),
              0);
    ASSERT_EQ(shell("pdftotext -layout report.pdf -"), 0);
    const std::string text = squeezedText(out());
    // what the page says it did
    const std::string said = "Of the 3000 rows every ";
    const std::size_t at = text.find(said);
    ASSERT_NE(at, std::string::npos) << text;
    // stoi stops at the first character that is not a digit, so it reads only the step that the
    // page states.
    const int every = std::stoi(text.substr(at + said.size()));
    EXPECT_GE(every, 30); // no more than 100 of the rows without advice
    EXPECT_LT(every, 60); // yet evenly as many as that allows
    int printed = 0;
    for (int i = 0; i < 3000; ++i) {
        // a table row: its line, then n
        const std::string cells = std::to_string(i + 2) + " " + std::to_string(800 + i) + " ";
        // For example, with every = 50 the sample holds rows 0, 50 … 2950 (60 rows), the last row
        // 2999, and the 60 advised rows: 121 in all.
        const bool expected = i % every == 0 || i == 2999 || i % 50 == 7;
        // With -layout a table row can start in the first column or after one space, so both forms
        // count.
        const bool found = text.find("\n" + cells) != std::string::npos ||
                           text.find("\n " + cells) != std::string::npos;
        EXPECT_EQ(found, expected) << "row " << i;
        printed += expected;
    }
    EXPECT_NE(text.find("(" + std::to_string(printed) + " in all)"), std::string::npos);
}

TEST_F(Report, AReportThatCannotBeMadeStopsTheRunBeforeTheCsvIsWritten) {
    // An unknown extension and a folder that does not exist must both end the run with status 2.
    const std::pair<const char*, const char*> cases[] = {
        {"report.docx", "the report must be a .pdf, .svg or .png file: 'report.docx'"},
        {"no-such-folder/report.pdf", "cannot write 'no-such-folder/report.pdf'"},
    };
    for (const auto& [report, message] : cases) {
        EXPECT_EQ(example(report), 2) << report;
        EXPECT_NE(contents(dir_ / "err").find(message), std::string::npos)
            << contents(dir_ / "err");
        // The example run would write corrected.csv, so its absence shows that the report was
        // checked before the CSV was written.
        EXPECT_FALSE(fs::exists(dir_ / "corrected.csv")) << report;
    }
}

// A generated curve of `count` rows, some out of range and some failing.
report::Run curve(std::size_t count, bool withPowerAndTorque, bool withUncertainty = false) {
    // The input name and the time are fixed, so every page of the layout tests has the same
    // header.
    report::Run run;
    run.inputName = "/some/folder/generated-curve.csv";
    run.version = "0.1.0";
    run.time = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    for (std::size_t i = 0; i < count; ++i) {
        report::Row row;
        row.line = i + 2;
        row.engine = "diesel";
        // Speeds rise by 4 r/min per row from 800, so 400 rows reach 2396.
        row.n = std::to_string(800 + 4 * i);
        row.Gf = "30.5";
        row.t = i % 7 == 3 ? "41.5" : "25.4";
        row.P = "99.62";
        row.Pw = "1.62";
        row.r = "1.85";
        // Most X values lie just above 1, for example row 2 gives "1.01000002". Every row with i %
        // 11 == 5 gets 1.12345678, outside the 0.9 to 1.1 band.
        row.X = i % 11 == 5 ? "1.12345678" : "1.0" + std::to_string(1000000 + i);
        if (withPowerAndTorque) {
            row.Pe = std::to_string(100 + i % 50);
            row.Peo = "123.456789012345";
            row.Me = std::to_string(700 + i % 30);
            row.Meo = "734.080610275269";
        }
        row.fm = "0.962224543094635";
        row.regime = "linear";
        row.rule = calc::EngineFactorRegime::Linear;
        // Rows with i % 7 == 3 are hot and carry advice. This has to run before the X case below,
        // which looks at whether advice is already there to choose its separator and to add the
        // pressure note; row 38 is the first row that gets both.
        if (i % 7 == 3) {
            row.advice = "t outside 10 to 40 °C";
            row.notes.add(curve::Advice::IntakeOutsideRange);
        }
        if (i % 11 == 5) {
            row.advice += row.advice.empty() ? "X outside 0.9 to 1.1"
                                             : "; ps outside 80 to 110 kPa; X outside 0.9 to 1.1";
            if (!row.notes.empty())
                row.notes.add(curve::Advice::DryPressureOutsideRange);
            row.notes.add(curve::Advice::FactorOutsideRange);
        }
        if (withUncertainty) {
            row.uX = "0.0012";
            row.UX = "0.0025";
            if (withPowerAndTorque) {
                row.UPeo = "0.95";
                row.UMeo = "6.0";
            }
            // Rows with i % 5 == 1 get first-order advice, but only when uncertainties are on; it
            // is added to any advice the row already has.
            if (i % 5 == 1) {
                row.advice += row.advice.empty() ? "qc near 40 or 65: u_X first-order only"
                                                 : "; qc near 40 or 65: u_X first-order only";
                row.notes.add(curve::Advice::FirstOrderOnly);
            }
        }
        // Rows 50, 147, 244 and so on become failed rows that keep only their line, speed and
        // error, losing any advice; curves of 50 rows or fewer have no failed row.
        if (i % 97 == 50) {
            row = report::Row{};
            row.line = i + 2;
            row.n = std::to_string(800 + 4 * i);
            row.error = "'3O.5' is not a valid floating point value.";
        }
        run.rows.push_back(row);
    }
    return run;
}

struct LayoutCase {
    std::size_t rows;
    bool withPowerAndTorque;
    report::Language language;
    // The layout tests expect one page for 0 or 3 rows and more than five pages for 500 rows.
    bool onePage; // else several, none of them empty
    bool withUncertainty = false;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, NoTwoTextsOverlapAndAllStayOnThePage) {
    const LayoutCase c = GetParam();
    report::Run run = curve(c.rows, c.withPowerAndTorque, c.withUncertainty);
    run.language = c.language;
    // One list of text rectangles per page; no file is written.
    const auto pages = report::textBoxes(run);
    if (c.onePage) {
        EXPECT_EQ(pages.size(), 1u);
    } else {
        EXPECT_GT(pages.size(), 5u);
        for (const auto& boxes : pages)
            EXPECT_GT(boxes.size(), 20u); // more than the running head and the footer
    }
    // Each text must lie at least 30 points inside every edge of the page.
    const QRectF page(30, 30, report::kPageWidth - 60, report::kPageHeight - 60);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<QRectF>& boxes = pages[p];
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(page.contains(boxes[i])) << "page " << p + 1 << " box " << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // texts may touch, not cover each other
                const QRectF overlap = boxes[i].intersected(boxes[j]);
                // A shared strip up to 0.3 points thick in either direction is allowed, so texts
                // that only touch still pass.
                EXPECT_FALSE(overlap.width() > 0.3 && overlap.height() > 0.3)
                    << "page " << p + 1 << ": boxes " << i << " and " << j;
            }
        }
    }
}

// The signatures stay with the last rows: no page of 1 to 40 rows holds only
// them (with its running head and footer).
TEST(ReportPages, TheSignaturesNeverStandAlone) {
    // Every count from 1 to 40 is tried, so whichever row count fills a page just before the
    // signatures must also keep some rows with them.
    for (const bool withUncertainty : {false, true})
        for (std::size_t count = 1; count <= 40; ++count) {
            const auto pages = report::textBoxes(curve(count, true, withUncertainty));
            ASSERT_FALSE(pages.empty());
            // running head, two footer texts, three signature names: six
            EXPECT_GT(pages.back().size(), 6u) << count << " rows, " << pages.size() << " pages";
        }
}

// Both languages, with and without power and torque, and with uncertainties too, each at a short
// curve and a long one.
INSTANTIATE_TEST_SUITE_P(
    Curves, Layout,
    testing::Values(LayoutCase{0, true, report::Language::Chinese, true},
                    LayoutCase{3, true, report::Language::Chinese, true},
                    LayoutCase{3, false, report::Language::English, true},
                    LayoutCase{500, true, report::Language::Chinese, false},
                    LayoutCase{500, false, report::Language::English, false},
                    LayoutCase{3, true, report::Language::English, true, true},
                    LayoutCase{3, false, report::Language::Chinese, true, true},
                    LayoutCase{500, true, report::Language::Chinese, false, true}));

TEST(ReportPages, SvgAndPngOfALongCurveAreOneFilePerPage) {
    // its own folder: other runs of the suite may share the temporary folder
    const fs::path dir =
        fs::temp_directory_path() / ("fenquar-report-pages." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const report::Run run = curve(200, true);
    // write returns the number of pages. The first page takes the given name, and later pages get
    // "-2", "-3" and so on.
    const int pages = report::write(run, (dir / "long.svg").string());
    EXPECT_GT(pages, 2);
    // Both formats must produce the same number of pages from the same run.
    EXPECT_EQ(report::write(run, (dir / "long.png").string()), pages);
    for (int p = 1; p <= pages; ++p) {
        const std::string suffix = p == 1 ? "" : "-" + std::to_string(p);
        EXPECT_TRUE(fs::exists(dir / ("long" + suffix + ".svg"))) << p;
        EXPECT_TRUE(fs::exists(dir / ("long" + suffix + ".png"))) << p;
    }
    EXPECT_FALSE(fs::exists(dir / ("long-" + std::to_string(pages + 1) + ".svg")));
    fs::remove_all(dir);
}

// Written alone (the curve window's export), the pages are outputs as a run's
// are: a page whose name is a link to the input is refused before any file
// takes its name, and nothing is left behind.
TEST(ReportPages, WrittenAloneNoPageReplacesTheInput) {
    const fs::path dir =
        fs::temp_directory_path() / ("fenquar-report-alone." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "in.csv") << "the input\n";
    // The third page's name is a link to the input. The check must find this before the first page
    // is written, otherwise long.svg and long-2.svg would already exist.
    fs::create_symlink("in.csv", dir / "long-3.svg");
    report::Run run = curve(200, true);
    run.inputName = (dir / "in.csv").string();
    try {
        report::write(run, (dir / "long.svg").string());
        ADD_FAILURE() << "written through the link";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("long-3.svg': it is the input itself"),
                  std::string::npos)
            << e.what();
    }
    // The input must be unchanged and the folder must hold only the input and the link, so no page
    // was written and none was left half done.
    EXPECT_EQ(contents(dir / "in.csv"), "the input\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.csv", "long-3.svg"}));
    fs::remove_all(dir);
}

// The chart as a window uses it: drawn at a window's size, each point found
// again under the pointer, a failed row never.
TEST(Chart, DrawsAtAnySizeAndFindsTheRowUnderAPoint) {
    // 60 rows, so row 50 has failed and the others are computed.
    const report::Run run = curve(60, true);
    const report::Chart chart(run.rows, run.format);
    ASSERT_FALSE(chart.empty());
    for (const QSize size : {QSize(900, 520), QSize(420, 300)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRectF box(0, 0, size.width(), size.height());
        chart.draw(painter, box);
        painter.end();
        long ink = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        // The ink must reach at least twice the width in dark pixels, so an empty frame or axes
        // alone would not pass.
        EXPECT_GT(ink, size.width() * 2) << size.width();
        std::set<std::size_t> found;
        // A 3-pixel grid is fine enough to land on every marker at both sizes.
        for (qreal y = 0; y < box.height(); y += 3) // finer than a marker
            for (qreal x = 0; x < box.width(); x += 3)
                if (const auto row = chart.rowAt(box, QPointF(x, y))) {
                    ASSERT_LT(*row, run.rows.size());
                    EXPECT_FALSE(run.rows[*row].failed()) << *row;
                    found.insert(*row);
                }
        std::size_t computed = 0;
        for (const report::Row& row : run.rows)
            computed += !row.failed();
        // Every computed row is found at some point on the grid, and no failed one, since the loop
        // above rejects them.
        EXPECT_EQ(found.size(), computed) << size.width();
        EXPECT_FALSE(chart.rowAt(box, box.topLeft()));
    }
}

// Markers are left out where points crowd, never where they are sparse; every
// row with advice has its ring.
TEST(Chart, ThinsCrowdedMarkersAndRingsEveryRowWithAdvice) {
    const QRectF box(0, 0, report::kPageWidth - 84, 300);
    const report::Run sparse = curve(12, true);
    const report::Chart few(sparse.rows, sparse.format);
    std::size_t computed = 0;
    for (const report::Row& row : sparse.rows)
        computed += !row.failed();
    // With 12 rows, none failed and all sparse, every row keeps its marker.
    EXPECT_EQ(few.markedRows(box).size(), computed);

    report::Run dense = curve(400, true);
    const report::Chart many(dense.rows, dense.format);
    const auto marked = many.markedRows(box);
    // With 400 rows the markers are thinned to between 21 and 199; the first row is always kept
    // and the list stays in row order.
    EXPECT_LT(marked.size(), 200u);
    EXPECT_GT(marked.size(), 20u);
    EXPECT_EQ(marked.front(), 0u);
    EXPECT_TRUE(std::is_sorted(marked.begin(), marked.end()));
    std::vector<std::size_t> advised;
    for (std::size_t i = 0; i < dense.rows.size(); ++i)
        if (!dense.rows[i].failed() && !dense.rows[i].advice.empty())
            advised.push_back(i);
    // The ringed rows must be exactly the computed rows that have advice, in row order, whether
    // their markers were thinned or not.
    EXPECT_EQ(many.ringedRows(), advised);
}

} // namespace

// The page says a row's errors from their kinds, in its own language; a
// user's text inside a message stays as it was typed.
TEST(PageErrors, AreSaidFromTheirKinds) {
    report::Row row;
    // Four errors of four kinds: a number that cannot be read, with the user's text, a cause
    // alone, a cause with the engine name as typed, and a fault alone.
    row.errors = {
        {.quantity = curve::Quantity::Gf, .fault = calc::Fault::NotANumber, .detail = "1; 2"},
        {.cause = curve::RowError::Cause::DieselBoostBelowOne},
        {.quantity = curve::Quantity::engine,
         .cause = curve::RowError::Cause::UnknownEngine,
         .detail = "dizel"},
        {.fault = calc::Fault::Overflow}};
    // The language is shared by the whole process, so it is saved here and put back at the end;
    // otherwise later tests would run in whichever language was set last.
    const words::Language before = words::current();
    words::use(words::Language::English);
    // The messages are joined in the order given, with "; " in English and with full-width
    // separators in Chinese, and the typed detail "1; 2" appears unchanged in both.
    EXPECT_EQ(report::errorText(row).toStdString(),
              "Gf: '1; 2' is not a valid floating point value.; "
              "diesel without charging: r = 1; charged: r > 1; unknown engine 'dizel'; "
              "Floating point overflow.");
    words::use(words::Language::Chinese);
    EXPECT_EQ(report::errorText(row).toStdString(),
              "Gf: “1; 2”不是有效的浮点数值。；非增压柴油机 r = 1；增压柴油机 r > 1；"
              "未知的发动机类型 'dizel'（gasoline、diesel、汽油机或柴油机）；浮点溢出。");
    words::use(before);
}

int main(int argc, char** argv) {
    // the test lister runs it too, with no display
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application is created before any test, because the charts and pages paint text and
    // images, which need it.
    QGuiApplication application(argc, argv);
    // InitGoogleTest runs after the Qt application, and each takes its own options from the same
    // argc and argv.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
