// The files benches and spreadsheets write: each gives exactly the figures of
// the same data as a clean UTF-8 comma file, in its own encoding, separators,
// decimal mark and line ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "csv.h"
#include "encoding.h"
#include "run.h"
#include "run_outcome.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Through our own conversion, which conversion_test checks against iconv.
std::string convert(const std::string& bytes, const char* to, const char* from) {
    std::string out;
    EXPECT_TRUE(text::convertAll(bytes, *text::encodingNamed(to), *text::encodingNamed(from), out))
        << "not valid " << from;
    return out;
}

// Parses the whole UTF-8 text with the given separator into rows of fields. The same `record` is
// passed to every nextRow call, so each row's fields are copied out before the next read.
Table read(const std::string& utf8, char separator) {
    std::istringstream in(utf8);
    csv::Reader reader(in, separator);
    csv::Record record;
    Table table;
    while (reader.nextRow(record))
        table.emplace_back(record.fields.begin(), record.fields.end());
    return table;
}

// Site shared by these tests: a diesel engine and Vh of 6.5, with nothing else set here.
curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    return o;
}

// The points every fixture holds: a naturally aspirated and a charged diesel,
// one whose X is out of range (two advices: a ';' inside a field), a failing one.
const char* const kTwin = "n,Gf,Pe,Me,r,t,P,Pw\n"
                          "2200,25,100,1000,1,35,97,2.5\n"
                          "1000,13.6,75.40,720,1.04,26.8,99.62,1.62\n"
                          "2600,35.3,187.87,690,1.96,45.2,99.44,1.85\n"
                          "1800,,162.11,860,1.65,30.0,99.55,1.7\n";

// The result columns of `table`, rows after the header, with the decimal mark
// turned back into "." (the figures are the ones with digits).
Table results(const Table& table, std::size_t inputWidth, char decimalMark) {
    // Keeps each row after the header, with its first inputWidth fields dropped. This leaves only
    // the columns the run appended, so the copied input columns never enter the comparison.
    Table out;
    for (std::size_t i = 1; i < table.size(); ++i) {
        std::vector<std::string> row(table[i].begin() + static_cast<long>(inputWidth),
                                     table[i].end());
        // The last three appended columns are regime, advice and error texts, so j + 3 < size
        // stops before them. Only figures get their mark swapped. A comma in an error message or a
        // ';' in advice is left as it is: '1,06896603;0,957881093025208;linear;;' gives 1.06896603
        // and 0.957881093025208, and the texts stay untouched. With '.' as the mark the replace
        // changes nothing.
        for (std::size_t j = 0; j + 3 < row.size(); ++j) // X, Peo, Meo, fm
            std::replace(row[j].begin(), row[j].end(), decimalMark, '.');
        out.push_back(row);
    }
    return out;
}

// Runs the clean comma fixture once and keeps its result columns in a function-local static. Every
// parameterised case compares against that one table. A failed expectation inside it is reported
// only in the first test that calls it.
const Table& twinResults() {
    static const Table table = [] {
        const Outcome o = run(kTwin, dieselSite());
        EXPECT_EQ(o.summary.failed, 1u);
        // kTwin has 8 input columns and '.' as its mark, which sets the two arguments here.
        return results(read(o.output, ','), 8, '.');
    }();
    return table;
}

// One fixture file: its text, how it is encoded and marked, how it is laid out, and the start of
// what the run must report about it.
struct FileCase {
    const char* name;
    std::string utf8;     // the fixture's text before encoding
    const char* encoding; // its name
    std::string mark;     // byte-order mark, encoded
    // The separator the fixture is split on, both for its own text and for the run's output.
    char separator;
    // Turned back into '.' in the output's figures before they are compared with the clean run.
    char decimalMark;
    std::size_t preambleLines;
    std::string described; // the start of the line on standard error
};

class Files : public testing::TestWithParam<FileCase> {};

TEST_P(Files, GiveTheFiguresOfTheirCleanTwin) {
    const FileCase& c = GetParam();
    // The mark is prepended after encoding, since convert gives only the encoded text.
    const std::string bytes = c.mark + convert(c.utf8, c.encoding, "UTF-8");
    const Outcome o = run(bytes, dieselSite());
    // ASSERT, so nothing below inspects the output of a run that stopped with a usage error.
    ASSERT_EQ(o.usageError, "");
    // Only as many characters of the report as `described` holds are compared.
    EXPECT_EQ(o.started.substr(0, c.described.size()), c.described);
    // Counts the four data points only, not the header or the lines before it.
    EXPECT_EQ(o.summary.rows, 4u);
    EXPECT_EQ(o.summary.failed, 1u);

    // written as it came: mark, encoding, line ends, the lines before the header
    ASSERT_EQ(o.output.substr(0, c.mark.size()), c.mark);
    // The output after the mark is decoded from the fixture's encoding so it can be compared with
    // the UTF-8 fixture text.
    const std::string text = convert(o.output.substr(c.mark.size()), "UTF-8", c.encoding);
    // Each fixture ends either every line in CRLF or none. A single "\r\n" in the input therefore
    // means all output lines must end in CRLF.
    const bool crlf = c.utf8.find("\r\n") != std::string::npos;
    std::size_t lineEnds = 0, crlfs = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            ++lineEnds, crlfs += i > 0 && text[i - 1] == '\r';
    // With CRLF input every '\n' must follow a '\r'; with LF input none may.
    EXPECT_EQ(crlfs, crlf ? lineEnds : 0u);
    // Offset just past the preambleLines-th newline, where the header starts. It stays 0 when
    // there are no lines before the header.
    std::size_t preambleEnd = 0;
    for (std::size_t i = 0; i < c.preambleLines; ++i)
        preambleEnd = c.utf8.find('\n', preambleEnd) + 1;
    // The lines before the header are written byte for byte as they came.
    EXPECT_EQ(text.substr(0, preambleEnd), c.utf8.substr(0, preambleEnd));

    // the input's columns as they were, then exactly the twin's figures
    const Table input = read(c.utf8.substr(preambleEnd), c.separator);
    const Table output = read(text.substr(preambleEnd), c.separator);
    // Same row count, header included, so no row was dropped or added.
    ASSERT_EQ(output.size(), input.size());
    // Input width comes from the header. The GB18030 case has 9 columns because of its note
    // column, so the results start one field later there.
    const std::size_t width = input[0].size();
    // Every row's input columns come back exactly as they were read, quoting and text included.
    for (std::size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(std::vector<std::string>(output[i].begin(),
                                           output[i].begin() + static_cast<long>(width)),
                  input[i]);
    // After them, the appended figures, with their mark made '.', must equal those of the clean
    // comma run.
    EXPECT_EQ(results(output, width, c.decimalMark), twinResults());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Files,
    testing::Values(
        FileCase{"gb18030_crlf_chinese_names_and_notes",
                 "发动机转速 n：,耗油量 Gf：,功率 [kW],扭矩 [N·m],增压比 r：,进气温度 t：,"
                 "进气压力 P：,水蒸气分压 Pw：,备注\r\n"
                 "2200,25,100,1000,1,35,97,2.5,自然吸气\r\n"
                 "1000,13.6,75.40,720,1.04,26.8,99.62,1.62,\"增压, 低速\"\r\n"
                 "2600,35.3,187.87,690,1.96,45.2,99.44,1.85,高温\r\n"
                 "1800,,162.11,860,1.65,30.0,99.55,1.7,缺耗油量\r\n",
                 "GB18030", "", ',', '.', 0,
                 "GB18030, separator ',', decimal mark '.', header on line 1; engine --engine "
                 "diesel, t from column '进气温度 t：'"},
        FileCase{"utf16le_tab_unicode_text",
                 "n\tGf\tPe\tMe\tr\tt\tP\tPw\r\n"
                 "2200\t25\t100\t1000\t1\t35\t97\t2.5\r\n"
                 "1000\t13.6\t75.40\t720\t1.04\t26.8\t99.62\t1.62\r\n"
                 "2600\t35.3\t187.87\t690\t1.96\t45.2\t99.44\t1.85\r\n"
                 "1800\t\t162.11\t860\t1.65\t30.0\t99.55\t1.7\r\n",
                 "UTF-16LE", "\xFF\xFE", '\t', '.', 0, "UTF-16LE, separator tab, decimal mark '.'"},
        FileCase{"semicolons_and_decimal_commas",
                 "n;Gf;Pe;Me;r;t;P;Pw\n"
                 "2200;25;100;1000;1;35;97;2,5\n"
                 "1000;13,6;75,40;720;1,04;26,8;99,62;1,62\n"
                 "2600;35,3;187,87;690;1,96;45,2;99,44;1,85\n"
                 "1800;;162,11;860;1,65;30,0;99,55;1,7\n",
                 "UTF-8", "", ';', ',', 0, "UTF-8, separator ';', decimal mark ','"},
        FileCase{"bench_export_with_title_lines_and_units",
                 "XY-200 engine bench, full-load curve\n"
                 "Date: 2026-03-02, operator: Li\n"
                 "# speed sweep\n"
                 "\n"
                 "n [r/min],Gf (kg/h),Pe/kW,Me [N.m],r,t [°C],P (kPa),Pw [kPa]\n"
                 "2200,25,100,1000,1,35,97,2.5\n"
                 "1000,13.6,75.40,720,1.04,26.8,99.62,1.62\n"
                 "2600,35.3,187.87,690,1.96,45.2,99.44,1.85\n"
                 "1800,,162.11,860,1.65,30.0,99.55,1.7\n",
                 "UTF-8", "\xEF\xBB\xBF", ',', '.', 4,
                 "UTF-8, separator ',', decimal mark '.', header on line 5; engine --engine "
                 "diesel, t from column 't [°C]'"}),
    caseName<FileCase>);

// A file whose bytes cannot be told from another encoding only reads right when the settings are
// forced. With outputEncoding set, the output is written in UTF-8 although the input was GB18030.
TEST(Files, SettingsThatAreNotDetectedCanBeGiven) {
    // a GB18030 file that happens to be valid UTF-8 cannot be told apart; forced, it reads
    const std::string utf8 = "n;Gf;t;P;Pw;备注\n2200;25;35;97;2,5;x\n";
    curve::FileOptions forced;
    forced.encoding = text::Encoding::Gb18030;
    forced.outputEncoding = text::Encoding::Utf8;
    forced.separator = ';';
    forced.decimalMark = ',';
    curve::RunOptions site = dieselSite();
    // The file has no r column, so r is given for the run.
    site.values[curve::Quantity::r] = "1";
    const Outcome o = run(convert(utf8, "GB18030", "UTF-8"), site, forced);
    // The expected output is UTF-8 text, and its figures carry the forced ',' mark.
    EXPECT_EQ(o.output, "n;Gf;t;P;Pw;备注;X;fm;regime;advice;error\n"
                        "2200;25;35;97;2,5;x;1,06896603;0,957881093025208;linear;;\n");
    // 67 is the length of the quoted prefix, ending at "header", so only this part of the report
    // is fixed.
    EXPECT_EQ(o.started.substr(0, 67),
              "GB18030 (written as UTF-8), separator ';', decimal mark ',', header");
}

TEST(Files, ALetterInTheOtherCaseStopsTheRunBeforeAnythingIsWritten) {
    curve::RunOptions site = dieselSite();
    // t is given for the run, so no t column is needed. The 'T' column still stops the run.
    site.values[curve::Quantity::t] = "25";
    const Outcome o = run("n,Gf,r,T,P,Pw\n2200,25,1,298.15,97,2.5\n", site);
    EXPECT_EQ(o.usageError, "the column 'T' looks like t (intake temperature) but is not taken, "
                            "since a single letter keeps its case");
    // A usage error leaves the output empty rather than partly written.
    EXPECT_EQ(o.output, "");
    // Naming 'T' as ignored lets the same file run, and the column is copied as it stands.
    site.ignored = {"T"};
    const Outcome ignored = run("n,Gf,r,T,P,Pw\n2200,25,1,298.15,97,2.5\n", site);
    EXPECT_EQ(ignored.output, "n,Gf,r,T,P,Pw,X,fm,regime,advice,error\n"
                              "2200,25,1,298.15,97,2.5,1.04556847,0.957881093025208,linear,,\n");
}

// A second run over the first run's output must give that output again byte for byte. The result
// columns it finds are replaced rather than appended a second time.
TEST(Files, ARunOnItsOwnOutputReplacesTheResults) {
    const Outcome first = run(kTwin, dieselSite());
    const Outcome second = run(first.output, dieselSite());
    EXPECT_EQ(second.usageError, "");
    EXPECT_EQ(second.output, first.output);
}

TEST(Files, RowsAsSpreadsheetsLeaveThem) {
    curve::RunOptions site = dieselSite();
    // The file has no r column, so r is given for the run.
    site.values[curve::Quantity::r] = "1";
    const Outcome o = run("n;Gf;t;P;Pw;note\n"
                          ";;;;;\n"                 // blank: copied
                          " ; ;\t; ;;\n"            // blanks only: copied
                          "2200;25;35;97;2,5\n"     // short: the note is empty
                          "2200;25;35;97;2,5;;;\n", // empty extras accepted
                          site);
    // A row of only separators, or of separators and whitespace, is copied untouched with no
    // result columns. The short row and the row with empty extras both get full results.
    EXPECT_EQ(o.output, "n;Gf;t;P;Pw;note;X;fm;regime;advice;error\n"
                        ";;;;;\n"
                        " ; ;\t; ;;\n"
                        "2200;25;35;97;2,5;;1,06896603;0,957881093025208;linear;;\n"
                        "2200;25;35;97;2,5;;1,06896603;0,957881093025208;linear;;\n");
    // Only the two data rows count; the copied blank rows are neither rows nor failures.
    EXPECT_EQ(o.summary.rows, 2u);
    EXPECT_EQ(o.summary.failed, 0u);
}

// The hook for other consumers of a run: every row in order, with its texts.
TEST(Files, AnObserverSeesEveryRowAsWritten) {
    // Owned copies of what the observer was shown for one row.
    struct Seen {
        std::size_t line;
        bool blank;
        std::string engine, t, Pw, Gf, Pe, X, error;
    };
    struct Recorder : curve::RunObserver {
        std::vector<Seen> rows;
        // The texts are copied into strings at once. "-" stands for a row that has no result.
        void row(const curve::RowView& v) override {
            rows.push_back({v.line, v.blank, std::string(v.engine), std::string(v.t),
                            std::string(v.Pw), std::string(v.Gf), std::string(v.Pe),
                            v.result ? v.result->X : "-", v.result ? v.result->error : "-"});
        }
    } recorder;
    // No engine is set, so each row's engine column decides it.
    curve::RunOptions site;
    // Vh is written with a decimal comma, like the file's figures.
    site.values[curve::Quantity::Vh] = "6,5";
    site.values[curve::Quantity::r] = "1";
    std::istringstream in("title\n"
                          "engine;n;Gf;Pe;t;P;Pw;td;tw;phi\n"
                          "diesel;2200;25;100;35;97;2,5;;;\n"
                          ";;;;;;;;;\n"
                          "汽油机;2200;25;;25;100;;25;20;50\n"
                          "diesel;2200;x;;35;97;2,5;;;\n");
    std::ostringstream out;
    // Called directly rather than through run, with the recorder as the observer.
    curve::correctCurve(in, out, worded(site), &recorder);
    // Four rows reach the observer: the title and header lines do not, and the blank row does.
    ASSERT_EQ(recorder.rows.size(), 4u);
    const auto expect = [](const Seen& s, std::size_t line, bool blank, const char* engine,
                           const char* t, const char* Pw, const char* Gf, const char* Pe,
                           const char* X, const char* error) {
        EXPECT_EQ(s.line, line);
        EXPECT_EQ(s.blank, blank);
        EXPECT_EQ(s.engine, engine);
        EXPECT_EQ(s.t, t);
        EXPECT_EQ(s.Pw, Pw);
        EXPECT_EQ(s.Gf, Gf);
        EXPECT_EQ(s.Pe, Pe);
        EXPECT_EQ(s.X, X);
        EXPECT_EQ(s.error, error);
    };
    // Line numbers count file lines from 1: title 1, header 2, first data row 3.
    expect(recorder.rows[0], 3, false, "diesel", "35", "2,5", "25", "100", "1,06896603", "");
    // A blank row is reported with its flag set and no result.
    expect(recorder.rows[1], 4, true, "", "", "", "", "", "-", "-");
    // Pw as the psychrometer rule gives it, to two decimals: es(20) - 6.62e-4 * 100 * 5
    expect(recorder.rows[2], 5, false, "gasoline", "25", "2,01", "25", "", "1,01238131523132", "");
    // The row with Gf 'x' has its error text and an empty X.
    expect(recorder.rows[3], 6, false, "diesel", "35", "2,5", "x", "", "",
           "Gf: 'x' is not a valid floating point value.");
}

} // namespace
