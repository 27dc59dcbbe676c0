// How a run reads what benches and spreadsheets write: what it tells about the
// file before any row, line ends, a units line, summary rows, the encoding of
// the whole file, and workbooks. Each fixture gives the figures of its clean
// UTF-8 twin or the refusal it must give.

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include <sstream>
#include <string>
#include <vector>

#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "conversion.h"
#include "csv.h"
#include "platform/platform.h"
#include "run.h"
#include "run_outcome.h"
#include "run_refused.h"
#include "run_settings.h"
#include "xlsx_reader.h"

namespace {

using curve::ColumnReading;
using curve::Quantity;
using curve::QuantitySource;

// Every fixture runs as a diesel with Vh given as the option text "6.5", so no input needs a Vh
// column; the first Reading test sees this as Vh's source being Option "6.5" and the engine's
// source being "diesel".
curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    return o;
}

// The twin every fixture below is compared with.
const char* const kTwin = "n,Gf,Pe,r,t,P,Pw\n"
                          "2200,25,100,1,35,97,2.5\n"
                          "1000,13.6,75.40,1.04,26.8,99.62,1.62\n";

// Each call runs the twin again, with no caching. Its output is the reference that fixtures in
// other layouts, encodings and workbooks must match from the first result column on.
std::string twinOutput() {
    return run(kTwin, dieselSite()).output;
}

// The rows after the header, from the first result column on.
std::vector<std::string> resultsOf(const std::string& output, std::size_t skip, char separator,
                                   int width = 7) {
    // Each output line after the first skip lines goes in, cut just after its width-th separator.
    // For example, with width 7 the row "2200,25,100,1,35,97,2.5,1.02,…" gives "1.02,…". A
    // workbook's rows pass 9, because their date and ok columns come before the results.
    std::vector<std::string> rows;
    std::istringstream in(output);
    std::string line;
    for (std::size_t i = 0; std::getline(in, line, '\n'); ++i) {
        if (i < skip)
            continue;
        // Takes off a CR left by splitting on LF, so CRLF output compares equal to the twin's LF
        // output.
        if (line.ends_with('\r'))
            line.pop_back();
        std::size_t at = 0;
        // The first search starts at 0 and each later one just after the last separator found. A
        // line with fewer than width separators ends at npos and goes in as "", so the row count
        // still matches the line count.
        for (int field = 0; field < width && at != std::string::npos; ++field)
            at = line.find(separator, at + (field > 0 ? 1 : 0));
        rows.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return rows;
}

struct Told {
    // Every description handed to the found callback, in the order it came, kept next to the
    // outcome so a test can look at both.
    std::vector<curve::RunDescription> found;
    Outcome outcome;
};

Told runTelling(const std::string& input, const curve::RunOptions& options) {
    Told told;
    curve::FileOptions file;
    // The callback holds told by reference, so a description reaches the caller even when the run
    // then stops with a usage error.
    file.found = [&](const curve::RunDescription& d) { told.found.push_back(d); };
    told.outcome = run(input, options, file);
    return told;
}

TEST(Reading, TheRunTellsWhatItFoundAsValues) {
    curve::RunOptions options = dieselSite();
    options.ignored = {"note"};
    const Told told = runTelling("title\r\n"
                                 "n;耗油量;t;P;Pw;r;note;X;T\r\n"
                                 "r/min;kg/h;℃;kPa;kPa;;;;\r\n"
                                 "2200;25;35;97;2,5;1;a;;\r\n",
                                 options);
    ASSERT_EQ(told.found.size(), 1u); // told even though the run stops at T
    EXPECT_NE(told.outcome.usageError, "");
    const curve::RunDescription& d = told.found[0];
    EXPECT_EQ(d.encoding, text::Encoding::Utf8);
    EXPECT_EQ(d.separator, ';');
    EXPECT_EQ(d.decimalMark, ',');
    EXPECT_EQ(d.lineEnd, curve::LineEnd::CrLf);
    EXPECT_EQ(d.headerLine, 2u);
    EXPECT_EQ(d.unitsLine, 3u);
    EXPECT_EQ(d.header[1], "耗油量");
    EXPECT_EQ(d.units[2], "℃");
    ASSERT_EQ(d.columns.size(), 9u);
    EXPECT_EQ(d.columns[1].kind, ColumnReading::Kind::Quantity);
    EXPECT_EQ(d.columns[1].quantity, Quantity::Gf);
    EXPECT_EQ(d.columns[1].unit, "kg/h");
    EXPECT_EQ(d.columns[6].kind, ColumnReading::Kind::Ignored);
    EXPECT_EQ(d.columns[7].kind, ColumnReading::Kind::Passed); // not at the end: not ours
    EXPECT_EQ(d.columns[8].kind, ColumnReading::Kind::Refused);
    EXPECT_EQ(d.columns[8].refusal, ColumnReading::Refusal::CaseVariant);
    EXPECT_EQ(d.columns[8].quantity, Quantity::t);
    // sources is indexed by a Quantity's enum value cast to a position, one entry per quantity.
    const auto source = [&](Quantity q) { return d.sources[static_cast<std::size_t>(q)]; };
    EXPECT_EQ(source(Quantity::Gf).kind, QuantitySource::Kind::Column);
    EXPECT_EQ(source(Quantity::Gf).column, 1u);
    EXPECT_EQ(source(Quantity::Vh).kind, QuantitySource::Kind::Option);
    EXPECT_EQ(source(Quantity::Vh).option, "6.5");
    EXPECT_EQ(source(Quantity::engine).option, "diesel");
    EXPECT_EQ(source(Quantity::Me).kind, QuantitySource::Kind::Absent);
}

TEST(Reading, ARunCanBeStoppedFromItsProgress) {
    std::string input = "n,Gf,r,t,P,Pw\n";
    for (int i = 0; i < 10000; ++i)
        input += "2200,25,1,35,97,2.5\n";
    curve::FileOptions file;
    std::size_t told = 0;
    // Returning false on the first report stops the run, which correctCurve shows by throwing
    // Stopped. told keeps the row count of that first report: 4096, which the 10000 rows are
    // enough to reach.
    file.progress = [&](std::size_t rows) {
        told = rows;
        return false;
    };
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_THROW(curve::correctCurve(in, out, dieselSite(), nullptr, file), curve::Stopped);
    EXPECT_EQ(told, 4096u);
}

// Swaps each LF for the given end. It runs on the input and on the twin's expected output alike,
// so equality shows the output keeps the input's line end, down to a lone CR.
std::string lineEnds(std::string text, const std::string& end) {
    std::string out;
    for (const char c : text)
        out += c == '\n' ? end : std::string(1, c);
    return out;
}

TEST(Reading, LineEndsOfEveryKindGiveTheTwinsFiguresAndAreKept) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        // The title line above the header is copied into the output as well, in the same line end.
        const Outcome o = run(lineEnds(std::string("a title\n") + kTwin, end), dieselSite());
        ASSERT_EQ(o.usageError, "");
        EXPECT_EQ(o.summary.rows, 2u);
        EXPECT_EQ(o.output, lineEnds("a title\n" + twinOutput(), end));
    }
}

TEST(Reading, AUnitsLineIsCheckedAndCopied) {
    const Outcome o = run("n,Gf,Pe,r,t,P,Pw\n"
                          "r/min,kg/h,kW,-,℃,kPa,kPa\n"
                          "2200,25,100,1,35,97,2.5\n"
                          "1000,13.6,75.40,1.04,26.8,99.62,1.62\n",
                          dieselSite());
    ASSERT_EQ(o.usageError, "");
    EXPECT_EQ(o.summary.rows, 2u);
    // Two lines are skipped here, the header and the units, against the twin's single header line.
    EXPECT_EQ(resultsOf(o.output, 2, ','), resultsOf(twinOutput(), 1, ','));
    // The cut runs to the second LF, found by searching from just after the first, so exactly the
    // header and units lines are compared. Each result column gets its own unit, and those without
    // one stay empty.
    EXPECT_EQ(o.output.substr(0, o.output.find('\n', o.output.find('\n') + 1) + 1),
              "n,Gf,Pe,r,t,P,Pw,X,Peo,Me,Meo,be,beo,fm,regime,advice,error\n"
              "r/min,kg/h,kW,-,℃,kPa,kPa,,kW,N·m,N·m,g/(kW·h),g/(kW·h),,,,\n");
    EXPECT_NE(o.started.find("units on line 2"), std::string::npos) << o.started;

    // another unit there stops the run as it would in the name, before anything is written
    const Outcome wrong =
        run("转速,耗油量,t,P,Pw,r\nr/min,g/s,°C,kPa,kPa,\n2200,7,35,97,2.5,1\n", dieselSite());
    EXPECT_EQ(wrong.output, "");
    EXPECT_TRUE(wrong.usageError.starts_with("the column '耗油量' is in g/s, but Gf is in kg/h"))
        << wrong.usageError;
}

TEST(Reading, SummaryRowsAreCopiedWithoutFiguresAndNotCounted) {
    const Outcome o = run(std::string(kTwin) + "平均,19.3,87.7,1.02,30.9,98.31,2.06\n"
                                               " Max: ,25,100,1.04,35,99.62,2.5\n",
                          dieselSite());
    EXPECT_EQ(o.summary.rows, 2u);
    EXPECT_EQ(o.summary.failed, 0u);
    EXPECT_EQ(o.summary.summaryLines, (std::vector<std::size_t>{4, 5}));
    // Each summary line gets ten empty fields, one per result column from X to error, so every
    // line keeps the header's width.
    EXPECT_TRUE(o.output.ends_with("\n平均,19.3,87.7,1.02,30.9,98.31,2.06,,,,,,,,,,\n"
                                   " Max: ,25,100,1.04,35,99.62,2.5,,,,,,,,,,\n"))
        << o.output;
}

// A stream that cannot seek, as a pipe is.
class Pipe : public std::streambuf {
public:
    // Only the get area is set and no seek is overridden, so the default seekoff of std::streambuf
    // reports failure, as a pipe would. The bytes live in the member, which is built before the
    // body runs, so the pointers stay valid for the buffer's life.
    explicit Pipe(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

// Through our own conversion, which conversion_test checks against iconv.
std::string gb18030(const std::string& utf8) {
    std::string out;
    // convertAll takes the input, the target encoding, the source encoding and the output. A
    // failed conversion is recorded by EXPECT_TRUE, yet its output is still returned.
    EXPECT_TRUE(text::convertAll(utf8, text::Encoding::Gb18030, text::Encoding::Utf8, out));
    return out;
}

TEST(Reading, TheEncodingIsThatOfTheWholeFile) {
    // Chinese only far into the file, after 100 KiB of ASCII rows
    std::string rows;
    while (rows.size() < 100 * 1024)
        rows += "2200,25,100,1,35,97,2.5,\n";
    const std::string utf8 =
        "n,Gf,Pe,r,t,P,Pw,note\n" + rows + "1000,13.6,75.40,1.04,26.8,99.62,1.62,高温\n";
    // The whole input is in memory here, so the Chinese at its very end still decides the
    // encoding. The output is written back in GB18030, byte for byte the GB18030 form of the UTF-8
    // run's output.
    const Outcome file = run(gb18030(utf8), dieselSite());
    ASSERT_EQ(file.usageError, "");
    EXPECT_TRUE(file.started.starts_with("GB18030,")) << file.started;
    EXPECT_EQ(file.output, gb18030(run(utf8, dieselSite()).output));

    // a stream is judged by its start, and stops where that proves wrong, naming the line
    Pipe pipe(gb18030(utf8));
    std::istream in(&pipe);
    std::ostringstream out;
    try {
        curve::correctCurve(in, out, dieselSite());
        ADD_FAILURE() << "read as UTF-8 to the end";
    } catch (const curve::InputError& e) {
        const std::size_t line = 2 + rows.size() / 25;
        EXPECT_TRUE(std::string(e.what()).starts_with("line " + std::to_string(line) +
                                                      ": not valid UTF-8, though"))
            << e.what();
        EXPECT_EQ(e.kind(), curve::InputError::Kind::NotInUtf8AfterValid);
    }
}

TEST(Reading, AMarkIsOnlyEverTheOutputEncodingsOwn) {
    const std::string marked = std::string("\xEF\xBB\xBF") + kTwin;
    // Runs the twin with a chosen output encoding and byte order mark setting and returns the
    // output bytes.
    const auto outputOf = [&](const std::string& input, text::Encoding encoding, bool mark) {
        curve::FileOptions file;
        file.outputEncoding = encoding;
        file.outputByteOrderMark = mark;
        return run(input, dieselSite(), file).output;
    };
    EXPECT_TRUE(outputOf(marked, text::Encoding::Gb18030, false).starts_with("n,Gf,"));
    EXPECT_TRUE(outputOf(marked, text::Encoding::Utf8, false).starts_with("\xEF\xBB\xBFn,"));
    EXPECT_TRUE(outputOf(kTwin, text::Encoding::Utf8, false).starts_with("n,"));
    EXPECT_TRUE(outputOf(kTwin, text::Encoding::Utf8, true).starts_with("\xEF\xBB\xBFn,"));
    // UTF-16 output starts with its mark in either byte order, whatever outputByteOrderMark says.
    EXPECT_TRUE(outputOf(kTwin, text::Encoding::Utf16le, false).starts_with("\xFF\xFEn\0"));
    EXPECT_TRUE(outputOf(kTwin, text::Encoding::Utf16be, false).starts_with("\xFE\xFF\0n"));
    // a GB18030 file's own mark is taken off and not written back
    EXPECT_TRUE(
        run("\x84\x31\x95\x33" + std::string(kTwin), dieselSite()).output.starts_with("n,Gf,"));
}

// A workbook as a spreadsheet saves it, made by the writing library: a notes
// sheet first, then the curve under a title, with shared strings, a formula
// with its cached value, a date and a boolean.
std::string workbookBytes() {
    // libxlsxwriter writes only to a path, so the workbook is built in a temporary file and read
    // back as bytes.
    const platform::Temporary temporary = platform::Temporary::inFolder({}, "fenquar-test");
    const std::string& name = temporary.path();
    lxw_workbook* book = workbook_new(name.c_str());
    lxw_worksheet* notes = workbook_add_worksheet(book, "说明");
    worksheet_write_string(notes, 0, 0, "bench XY-200", nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "curve");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_write_string(sheet, 0, 0, "外特性 full-load curve", nullptr);
    const char* header[] = {"n", "Gf", "Pe", "r", "t", "P", "Pw", "date", "ok"};
    for (lxw_col_t c = 0; c < 9; ++c)
        worksheet_write_string(sheet, 1, c, header[c], nullptr);
    const double first[] = {2200, 25, 100, 1, 35, 97, 2.5};
    const double second[] = {1000, 13.6, 75.40, 1.04, 26.8, 99.62, 1.62};
    for (lxw_col_t c = 0; c < 7; ++c) {
        worksheet_write_number(sheet, 2, c, first[c], nullptr);
        // The second row's Pe is a formula holding its cached value, so reading it gives the
        // twin's 75.40 only if the reader takes the cached value.
        if (c == 2)
            worksheet_write_formula_num(sheet, 3, c, "=75.4", nullptr, 75.40);
        else
            worksheet_write_number(sheet, 3, c, second[c], nullptr);
    }
    lxw_datetime day = {2026, 3, 2, 0, 0, 0};
    // The date is stored as a number with a yyyy-mm-dd format. Reading it back gives that text, as
    // the row check in the next test shows.
    worksheet_write_datetime(sheet, 2, 7, &day, date);
    worksheet_write_boolean(sheet, 2, 8, 1, nullptr);
    // The file's bytes exist only once the workbook is closed, so it must be closed before it is
    // read.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    std::ifstream in(platform::pathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Reading, AWorkbookGivesTheTwinsFigures) {
    curve::FileOptions file;
    file.sheet = "curve";
    const Outcome o = run(workbookBytes(), dieselSite(), file);
    ASSERT_EQ(o.usageError, "");
    EXPECT_EQ(o.summary.rows, 2u);
    EXPECT_TRUE(o.started.starts_with("workbook, sheet 'curve', row 2 as header; ")) << o.started;
    // Nine fields are skipped, because the date and ok columns sit between the inputs and the
    // results.
    EXPECT_EQ(resultsOf(o.output, 2, ',', 9), resultsOf(twinOutput(), 1, ','));
    std::istringstream lines(o.output);
    std::string title, header, row;
    std::getline(lines, title);
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_EQ(title, "外特性 full-load curve");
    EXPECT_TRUE(row.starts_with("2200,25,100,1,35,97,2.5,2026-03-02,TRUE,")) << row;

    // the first sheet unless told, and a sheet it does not have is named
    const Outcome unasked = run(workbookBytes(), dieselSite());
    // With no sheet asked for, the first sheet is read. Its lone cell names no column, so the run
    // is refused, and the refusal points to the sheet that has the header.
    ASSERT_TRUE(unasked.refused);
    EXPECT_EQ(unasked.refused->kind(), curve::RunRefused::Kind::HeaderOnAnotherSheet);
    EXPECT_EQ(unasked.refused->sheet(), "说明");
    EXPECT_EQ(unasked.refused->sheetWithHeader(), "curve");
    EXPECT_EQ(unasked.refused->sheets(), (std::vector<std::string>{"说明", "curve"}));
    EXPECT_EQ(unasked.usageError, "the sheet '说明' has no header naming the run's columns, the "
                                  "sheet 'curve' has (the workbook's sheets: '说明', 'curve')");
    // as a kind with the names, which each program says in its own words
    file.sheet = "Sheet9";
    const Outcome missing = run(workbookBytes(), dieselSite(), file);
    ASSERT_TRUE(missing.refused);
    EXPECT_EQ(missing.refused->kind(), curve::RunRefused::Kind::MissingSheet);
    EXPECT_EQ(missing.refused->sheet(), "Sheet9");
    EXPECT_EQ(missing.refused->sheets(), (std::vector<std::string>{"说明", "curve"}));
    EXPECT_EQ(missing.usageError, "the workbook has no sheet 'Sheet9'; it has '说明', 'curve'");
}

TEST(Reading, AWesternSingleByteTextIsReadInTheEncodingGiven) {
    // LibreOffice's "Western (Windows-1252)": the degree sign is one byte
    const std::string western = "n,Gf,Pe,r,t [\xB0"
                                "C],P,Pw\n"
                                "2200,25,100,1,35,97,2.5\n"
                                "1000,13.6,75.40,1.04,26.8,99.62,1.62\n";
    // The same bytes read under either encoding give the twin's figures, and the header's B0 byte
    // goes back out unchanged.
    for (const text::Encoding e : {text::Encoding::Windows1252, text::Encoding::Latin1}) {
        curve::FileOptions file;
        file.encoding = e;
        const Outcome o = run(western, dieselSite(), file);
        ASSERT_EQ(o.usageError, "");
        EXPECT_EQ(resultsOf(o.output, 1, ','), resultsOf(twinOutput(), 1, ','));
        EXPECT_TRUE(o.output.starts_with("n,Gf,Pe,r,t [\xB0"
                                         "C],P,Pw,"))
            << "written back as read";
    }
    EXPECT_EQ(text::encodingNamed("cp1252"), text::Encoding::Windows1252);
    EXPECT_EQ(text::encodingNamed("windows-1252"), text::Encoding::Windows1252);
    EXPECT_EQ(text::encodingNamed("latin1"), text::Encoding::Latin1);
    // Windows-1252's own characters at 0x80 to 0x9F, and the bytes it has none for
    std::string utf8;
    // Converts from Windows-1252 into UTF-8. 0x81 is one of the bytes Windows-1252 leaves without
    // a character, so converting it fails.
    ASSERT_TRUE(
        text::convertAll("\x80\x93\x9F", text::Encoding::Utf8, text::Encoding::Windows1252, utf8));
    EXPECT_EQ(utf8, "€“Ÿ");
    EXPECT_FALSE(text::convertAll("\x81", text::Encoding::Utf8, text::Encoding::Windows1252, utf8));
    std::string back;
    ASSERT_TRUE(text::convertAll("€°", text::Encoding::Windows1252, text::Encoding::Utf8, back));
    EXPECT_EQ(back, "\x80\xB0");
    // ℃ has no Latin-1 byte, so the conversion fails.
    EXPECT_FALSE(text::convertAll("℃", text::Encoding::Latin1, text::Encoding::Utf8, back));
}

TEST(Reading, AWesternDegreeSignThatIsNotValidSuggestsWindows1252) {
    const std::string hint = "; its byte B0 is the ° of Windows-1252 and ISO-8859-1";
    const struct {
        const char* header;
        std::optional<text::Encoding> chosen;
        std::string refusal;
    } cases[] = {
        // B0 then a comma is no GB18030 character, nor is B0 alone UTF-8
        {"t \xB0", std::nullopt, "line 1: not valid GB18030" + hint},
        {"t [\xB0"
         "C]",
         text::Encoding::Utf8, "line 1: not valid UTF-8" + hint},
        {"t \xB0", text::Encoding::Gb18030, "line 1: not valid GB18030" + hint},
        // another byte that is not valid keeps the message it had
        {"t \x80", text::Encoding::Utf8, "line 1: not valid UTF-8, the encoding asked for"},
    };
    // refusal stays empty when run returns without throwing, so a case that is read without a
    // refusal fails its comparison.
    for (const auto& c : cases) {
        curve::FileOptions file;
        file.encoding = c.chosen;
        std::string refusal;
        try {
            // The case's header text goes between r and P, and one data row follows.
            run(std::string("n,Gf,Pe,r,") + c.header + ",P,Pw\n2200,25,100,1,35,97,2.5\n",
                dieselSite(), file);
        } catch (const curve::InputError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.refusal) << c.header;
    }
    // B0 43 is a GB18030 character, 癈: the unit it makes says the same
    EXPECT_EQ(run("n,Gf,Pe,r,t [\xB0"
                  "C],P,Pw\n2200,25,100,1,35,97,2.5\n",
                  dieselSite())
                  .usageError,
              "the column 't [癈]' is in 癈, which is how t's unit °C saved as Windows-1252 reads "
              "as GB18030");
}

TEST(Reading, AnOutputNamedAsAFormatOnlyReadIsRefused) {
    for (const char* name : {"corrected.xls", "out/corrected.ODS"})
        EXPECT_THROW(curve::checkOutputName(name), curve::RunRefused) << name;
    for (const char* name : {"corrected.xlsx", "corrected.csv", "corrected.txt", "-", ""})
        EXPECT_NO_THROW(curve::checkOutputName(name)) << name;
}

TEST(Reading, TheHeaderLineChosenIsTakenWhereverItIs) {
    // conditions above the curve name two quantities: found, they would be the header
    const std::string conditions = std::string("t,P\n26.8,99.62\n") + kTwin;
    // Left to itself, the run takes "t,P" as the header and then fails.
    EXPECT_NE(run(conditions, dieselSite()).usageError, "");
    std::string notes;
    for (int i = 0; i < 60; ++i)
        notes += "# note\n";
    const struct {
        std::string input;
        std::size_t line;
        std::size_t copied; // lines above the header
    } cases[] = {{conditions, 3, 2}, {notes + kTwin, 61, 60}, {kTwin, 1, 0}};
    for (const auto& c : cases) {
        curve::FileOptions file;
        file.headerLine = c.line;
        const Outcome o = run(c.input, dieselSite(), file);
        ASSERT_EQ(o.usageError, "") << c.line;
        // The lines above the chosen header plus the header itself are skipped.
        EXPECT_EQ(resultsOf(o.output, c.copied + 1, ','), resultsOf(twinOutput(), 1, ','));
        // Everything above the header line comes out as it went in. For kTwin, find returns 0 and
        // both sides are empty.
        EXPECT_EQ(o.output.substr(0, c.input.find("n,Gf")),
                  c.input.substr(0, c.input.find("n,Gf")));
    }
    curve::FileOptions beyond;
    beyond.headerLine = 9;
    EXPECT_EQ(run(kTwin, dieselSite(), beyond).usageError,
              "the header line 9 is not in the input, or empty");

    curve::FileOptions sheet;
    sheet.sheet = "curve";
    // A workbook's headerLine counts its rows from 1, so 2 is the row under the title.
    sheet.headerLine = 2;
    const Outcome book = run(workbookBytes(), dieselSite(), sheet);
    ASSERT_EQ(book.usageError, "");
    EXPECT_EQ(resultsOf(book.output, 2, ',', 9), resultsOf(twinOutput(), 1, ','));
    sheet.headerLine = 7; // a row the sheet does not have
    EXPECT_EQ(run(workbookBytes(), dieselSite(), sheet).usageError,
              "the header line 7 is not in the input, or empty");
}

TEST(Reading, AWorkbookIsWrittenWithTheFiguresAsNumbers) {
    curve::FileOptions file;
    file.outputWorkbook = true;
    const Outcome o = run(std::string("title\n") + kTwin, dieselSite(), file);
    ASSERT_EQ(o.usageError, "");
    xlsx::Reader book(o.output, "");
    std::vector<xlsx::Row> rows;
    for (xlsx::Row row; book.next(row);)
        rows.push_back(row);
    // The four rows are the title, the header and the two data rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells, std::vector<std::string>{"title"});
    EXPECT_EQ(rows[1].cells[7], "X");
    // read back, each row's results are the twin's values (a cell is read by
    // its value: 1.01955640 shown with its 8 decimals holds 1.0195564)
    const std::vector<std::string> twin = resultsOf(twinOutput(), 1, ',');
    // For each data row, the ten result cells, columns 7 to 16, are joined and compared with the
    // twin's ten figures.
    for (std::size_t i = 0; i < 2; ++i) {
        std::string joined, expected;
        std::istringstream figures(twin[i]);
        std::string figure;
        for (std::size_t c = 7; c < 17; ++c) {
            std::getline(figures, figure, ',');
            // Only figures that start with a digit are parsed and put in general form. Empty
            // fields and words stay as they are, and a cell past the end of a row counts as "".
            if (!figure.empty() && figure[0] >= '0' && figure[0] <= '9')
                figure = calc::generalText(calc::parseNumber(figure, {}), {});
            expected += (c > 7 ? "," : "") + figure;
            joined +=
                (c > 7 ? "," : "") + (c < rows[i + 2].cells.size() ? rows[i + 2].cells[c] : "");
        }
        EXPECT_EQ(joined, expected);
    }
    // numbers in their cells: the sheet's XML has X as a value, not a string
    EXPECT_EQ(o.output.substr(0, 4), "PK\x03\x04");
}

} // namespace
