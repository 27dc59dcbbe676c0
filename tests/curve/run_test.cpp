#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "run.h"
#include "run_outcome.h"
#include "run_settings.h"

namespace {

curve::RunOptions dieselSite() {
    curve::RunOptions o;
    o.engine = calc::Engine::Diesel;
    o.values[curve::Quantity::Vh] = "6.5";
    o.values[curve::Quantity::r] = "1";
    return o;
}

TEST(Run, BadRowsAreMarkedAndTheRunGoesOn) {
    const std::string input = "n,Gf,t,P,Pw,note\n"
                              "2200,25,35,97,2.5,first\n"
                              "2200,25,35,97,97,no dry air\n"
                              "2200,25,35,97\n"
                              "2200,25,35,97,2.5,\"stray\"quote\"\n"
                              "2200,25,35,97,2.5,\"quoted, with a comma\"\n"
                              "2200,25,35,97,2.5,extra,field\n"
                              "\n"
                              "2200,25,25,100,1,last\n";
    const Outcome o = run(input, dieselSite());
    EXPECT_EQ(o.usageError, "");
    EXPECT_EQ(o.output,
              "n,Gf,t,P,Pw,note,X,fm,regime,advice,error\n"
              "2200,25,35,97,2.5,first,1.06896603,0.957881093025208,linear,,\n"
              "2200,25,35,97,97,no dry air,,,,,\"P: Pw ≥ P, so P − Pw ≤ 0 (Floating point "
              "division by zero.)\"\n"
              "2200,25,35,97,,,,,,,Pw: '' is not a valid floating point value.\n"
              "2200,25,35,97,2.5,\"strayquote\"\"\",,,,,"
              "not valid CSV: text after a closing quote\n"
              "2200,25,35,97,2.5,\"quoted, with a comma\",1.06896603,0.957881093025208,linear,,\n"
              "2200,25,35,97,2.5,extra,,,,,\"the row has 7 fields, the header 6\",field\n"
              "\n" // a blank row is copied
              "2200,25,25,100,1,last,1.00000000,0.957881093025208,linear,,\n");
    EXPECT_EQ(o.summary.rows, 7u);
    EXPECT_EQ(o.summary.failed, 4u);
}

TEST(Run, TheOutputKeepsTheInputsMarkAndLineEnds) {
    const std::string rows = "n,Gf,t,P,Pw\r\n2200,25,35,97,2.5\r\n";
    const std::string expected = "n,Gf,t,P,Pw,X,fm,regime,advice,error\r\n"
                                 "2200,25,35,97,2.5,1.06896603,0.957881093025208,linear,,\r\n";
    EXPECT_EQ(run("\xEF\xBB\xBF" + rows, dieselSite()).output, "\xEF\xBB\xBF" + expected);
    EXPECT_EQ(run(rows, dieselSite()).output, expected);
}

TEST(Run, AHeaderWithoutDataRowsIsRefusedAndNothingWritten) {
    for (const char* input : {"n,Gf,t,P,Pw\n", "n,Gf,t,P,Pw\n,,,,\n\n"}) {
        const Outcome o = run(input, dieselSite());
        EXPECT_EQ(o.usageError, "no data rows below the header on line 1") << input;
        EXPECT_EQ(o.output, "");
    }
}

TEST(Run, NothingIsWrittenWhenTheHeaderIsUnusable) {
    const struct {
        std::string input;
        std::string error;
        // no settings help an input without a header: the window tells it apart
        curve::RunRefused::Kind kind = curve::RunRefused::Kind::Settings;
    } cases[] = {
        {"", "the input is empty: no header line", curve::RunRefused::Kind::EmptyInput},
        {"\n\n", "the input is empty: no header line", curve::RunRefused::Kind::EmptyInput},
        {"n,Gf,\"t,P,Pw\n2200,25\n",
         "the header line is not valid CSV: a quoted field is not closed"},
        {"n,Gf,t,P\n2200,25,35,97\n", "missing columns: Pw",
         curve::RunRefused::Kind::MissingQuantities},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.input, dieselSite());
        EXPECT_EQ(o.usageError, c.error) << c.input;
        ASSERT_TRUE(o.refused) << c.input;
        EXPECT_EQ(o.refused->kind(), c.kind) << c.input;
        EXPECT_EQ(o.output, "") << c.input;
    }
}

// A header naming one column, the rest given for the run, is still the header,
// and the rows read past it while looking for a better one are rows.
TEST(Run, TheRowsBelowAHeaderNamingOneColumnAreAllCorrected) {
    curve::RunOptions gasoline;
    gasoline.engine = calc::Engine::Gasoline;
    gasoline.values[curve::Quantity::P] = "97";
    gasoline.values[curve::Quantity::Pw] = "2.5";
    const std::string input = "t,note\n35,a\n\n25,b\n";
    curve::FileOptions asked;
    asked.headerLine = 1;
    const Outcome found = run(input, gasoline);
    ASSERT_EQ(found.usageError, "");
    EXPECT_EQ(found.summary.rows, 2u);
    EXPECT_EQ(found.output, run(input, gasoline, asked).output);
}

} // namespace

namespace {

TEST(Run, ARunOnItsOwnOutputReplacesTheUncertaintyColumns) {
    const std::string input = "n,Gf,t,P,Pw,Pe\n2200,25,35,97,2.5,100\n2000,31,25,100,1,120\n";
    curve::RunOptions wide = dieselSite();
    wide.values[curve::Quantity::u_t] = "0.5";
    wide.values[curve::Quantity::u_Pe] = "0.4";
    curve::RunOptions narrow = dieselSite();
    narrow.values[curve::Quantity::u_t] = "0.1";
    const Outcome first = run(input, wide);
    ASSERT_EQ(first.usageError, "");
    EXPECT_TRUE(first.output.starts_with(
        "n,Gf,t,P,Pw,Pe,X,u_X,U_X,Peo,U_Peo,Me,Meo,U_Meo,be,beo,U_beo,fm,"))
        << first.output;
    EXPECT_EQ(run(first.output, narrow).output, run(input, narrow).output);
    // and without uncertainties the columns go: the plain run's output to the byte
    EXPECT_EQ(run(first.output, dieselSite()).output, run(input, dieselSite()).output);
}

} // namespace

namespace {

// Another program's X or error is data: kept in its place, ours beside it.
TEST(Run, ColumnsThatAreNotOursAreKeptWhateverTheirNames) {
    const std::string input = "n,X,Gf,t,P,Pw,error,advice\n2200,7,25,35,97,2.5,E12,ok\n";
    const Outcome o = run(input, dieselSite());
    ASSERT_EQ(o.usageError, "");
    EXPECT_EQ(o.output, "n,X,Gf,t,P,Pw,error,advice,fenquar_X,fm,regime,fenquar_advice,"
                        "fenquar_error\n"
                        "2200,7,25,35,97,2.5,E12,ok,1.06896603,0.957881093025208,linear,,\n");
    EXPECT_NE(o.started.find("the input's own column 'X' is kept, the run's is 'fenquar_X'"),
              std::string::npos)
        << o.started;
    // that output is ours: a second run replaces our columns and keeps theirs
    EXPECT_EQ(run(o.output, dieselSite()).output, o.output);
    // a file that only ends in some of our names, out of order, is not ours
    const Outcome notOurs = run("n,Gf,t,P,Pw,error,X\n2200,25,35,97,2.5,,\n", dieselSite());
    EXPECT_TRUE(notOurs.output.starts_with("n,Gf,t,P,Pw,error,X,fenquar_X,")) << notOurs.output;
}

// The advice and regime come in the run's language; its output is its own in either.
TEST(Run, AnOutputInChineseIsOursInEnglishToo) {
    if (!FENQUAR_WORDS_TRANSLATED)
        GTEST_SKIP() << "this build's catalogue has the English texts only (no Qt)";
    const std::string input = "n,Gf,t,P,Pw\n2200,25,45,97,2.5\n";
    words::use(words::Language::Chinese);
    const Outcome chinese = run(input, dieselSite());
    words::use(words::Language::English);
    EXPECT_NE(chinese.output.find(",线性,t 不在 10 至 40 °C 之间,\n"), std::string::npos)
        << chinese.output;
    EXPECT_NE(chinese.started.find("分隔符 ','"), std::string::npos) << chinese.started;
    EXPECT_EQ(run(chinese.output, dieselSite()).output, run(input, dieselSite()).output);
}

} // namespace

namespace {

// Both programs write a workbook for the same names: by the extension, in any case.
TEST(RunSettings, AWorkbookIsWrittenForAnXlsxNameOnly) {
    const struct {
        const char* output;
        bool workbook;
    } cases[] = {{"out.xlsx", true}, {"OUT.XLSX", true},     {"dir.xlsx/out.csv", false},
                 {"out.csv", false}, {"-", false},           {"", false},
                 {".xlsx", false},   {"out.xlsx.csv", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve::workbookNamed(c.output), c.workbook) << c.output;
        EXPECT_EQ(curve::RunSettings{}.fileOptions(c.output).outputWorkbook, c.workbook)
            << c.output;
    }
}

} // namespace
