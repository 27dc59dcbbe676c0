// fenquar-batch --compare as a user runs it: the shipped before-and-after
// comparison byte for byte, a file's own conditions, a run without overlap,
// and the refusals with their exit codes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

// the program's fixture, under a suite name of this file's own
class Comparing : public Program {};

// A two-row curve at 1000 and 1600 that serves as the base in several tests; ComparisonRefusals
// also checks that other.csv still holds exactly these bytes after each refused run.
const std::string kSmallCurve = "n,Gf,Pe,Me\n1000,13.6,75.40,720\n1600,25.3,146.61,875\n";
// The site conditions given on every command line; a file's own ::OPTION=VALUE replaces one of
// them for that run only, so 'curve.csv::Pw=1.5' ends up with the same conditions as the command
// line.
const std::vector<std::string> kGasolineSite = {"--engine", "gasoline", "--P", "99.5",
                                                "--Pw",     "1.5",      "--t", "25"};

// Takes `args` by value and appends to that copy, so kGasolineSite is left as it is and can be
// reused for every case.
std::vector<std::string> joined(std::vector<std::string> args,
                                const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The fields of the table's row at `speed`.
std::vector<std::string> rowAt(const std::string& table, const std::string& speed) {
    // The search includes the leading newline and the trailing comma, so only a whole first field
    // matches: "\n1000," cannot match a row at 10000. Adding 1 steps past the newline, which means
    // the row must not be the table's first line.
    const std::size_t start = table.find("\n" + speed + ",") + 1;
    // When the row has no trailing newline, find returns npos and substr takes the rest of the
    // table.
    const std::string line = table.substr(start, table.find('\n', start) - start);
    std::vector<std::string> fields;
    // Each pass takes the text up to the next comma; once `at` is npos the last field runs to the
    // end and the loop stops. For example, "1600,a,b" gives "1600", "a", "b", and empty fields are
    // kept as "".
    for (std::size_t from = 0, at = 0; at != std::string::npos; from = at + 1) {
        at = line.find(',', from);
        fields.push_back(line.substr(from, at == std::string::npos ? at : at - from));
    }
    return fields;
}

// The shipped example pair must produce the shipped compared table byte for byte, and the summary
// must be the last line of standard error.
TEST_F(Comparing, ShippedBeforeAndAfterComparison) {
    std::vector<std::string> args = kExampleOptions;
    args.insert(args.end(), {"--compare", (kExamples / "full-load-curve.csv").string(),
                             (kExamples / "full-load-curve-after.csv").string(), "-o", "cmp.csv"});
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(contents(dir_ / "cmp.csv"), contents(kExamples / "full-load-curve.compared.csv"));
    EXPECT_TRUE(r.err.ends_with("fenquar-batch: 2 runs compared at 12 common speeds\n")) << r.err;
    // to standard output, the same bytes
    args.resize(args.size() - 2);
    // Without "-o cmp.csv" the table goes to standard output.
    EXPECT_EQ(run(args).out, contents(kExamples / "full-load-curve.compared.csv"));
}

TEST_F(Comparing, AFileOwnConditionsApplyToItAlone) {
    writeFile(dir_ / "curve.csv", kSmallCurve);
    // The same file is compared three times under different conditions, so each run's column is
    // named by its full argument rather than by its file name.
    const Result r = run(withArgs(kGasolineSite, {"--compare", "curve.csv", "curve.csv::t=38::P=98",
                                                  "curve.csv::Pw=1.5", "-o", "cmp.csv"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("'curve.csv': UTF-8, separator ',', decimal mark '.', header on line 1; "
                         "engine --engine gasoline, t --t 38, P --P 98, Pw --Pw 1.5"),
              std::string::npos)
        << r.err;
    const std::string table = contents(dir_ / "cmp.csv");
    // the runs named by their arguments where the files share a name; the one
    // with the command line's conditions differs by nothing
    EXPECT_TRUE(table.starts_with("n,Peo[curve.csv],Peo[curve.csv::t=38::P=98],"
                                  "dPeo[curve.csv::t=38::P=98],dPeo%[curve.csv::t=38::P=98],"
                                  "Peo[curve.csv::Pw=1.5],dPeo[curve.csv::Pw=1.5],"
                                  "dPeo%[curve.csv::Pw=1.5],"))
        << table;
    // Field indices follow the header: 0 n, 1 to 2 the Peo of the base and run 2, 3 to 4 run 2's
    // differences, 5 Peo of run 3, 6 to 7 run 3's differences.
    for (const char* speed : {"1000", "1600"}) {
        const std::vector<std::string> fields = rowAt(table, speed);
        // ASSERT rather than EXPECT, so a short row stops the test before fields[7] is indexed.
        ASSERT_GE(fields.size(), 8u) << table;
        EXPECT_EQ(fields[6], "0.00") << speed;
        EXPECT_EQ(fields[7], "0.00") << speed;
        EXPECT_NE(fields[3], "0.00") << "a hotter, thinner day corrects to more at " << speed;
    }
}

// idle (600 to 700) lies entirely below the base's 1000 to 1600, while after (1300 to 1900) covers
// only part of it.
TEST_F(Comparing, RunWithoutOverlapIsNamedAndLeftOut) {
    writeFile(dir_ / "base.csv", kSmallCurve);
    writeFile(dir_ / "after.csv", "n,Gf,Pe,Me\n1300,18,100,760\n1900,28,160,810\n");
    writeFile(dir_ / "idle.csv", "n,Gf,Pe,Me\n600,1.2,5,80\n700,1.4,6,82\n");
    const Result r = run(withArgs(
        kGasolineSite, {"--compare", "base.csv", "idle.csv", "after.csv", "-o", "cmp.csv"}));
    // Exit 1, not 2: the table is still written for the runs that overlap.
    EXPECT_EQ(r.status, 1) << "something was left out";
    EXPECT_NE(r.err.find("fenquar-batch: 'idle' has no speed within the base's: left out of the "
                         "differences\n"),
              std::string::npos)
        << r.err;
    const std::string table = contents(dir_ / "cmp.csv");
    EXPECT_EQ(table.find("idle"), std::string::npos) << table;
    // only 1600 lies within after's speeds, halfway between 1300 and 1900: with
    // one X for every row, X (100 + 160) / 2 against X 146.61
    const std::vector<std::string> at1600 = rowAt(table, "1600");
    ASSERT_GE(at1600.size(), 5u) << table;
    // The percentage is the same with or without X, since it scales both values: -16.81 / (146.61
    // × 1.0123) gives the same -11.33.
    EXPECT_EQ(at1600[3], "-16.81") << "-16.61 X, X = 1.0123";
    EXPECT_EQ(at1600[4], "-11.33") << "-16.61 / 146.61";
    EXPECT_EQ(table.find("\n1000,"), std::string::npos) << "1000 lies below after's speeds";
    // The header's last column marks interpolated values, and the 1600 row, the table's last, ends
    // with "*" because after has no measurement at 1600.
    EXPECT_TRUE(table.substr(0, table.find('\n')).ends_with(",interpolated[after]")) << table;
    EXPECT_TRUE(table.ends_with(",*\n")) << table;

    // with no run to compare the base with, nothing is written
    const Result none =
        run(withArgs(kGasolineSite, {"--compare", "base.csv", "idle.csv", "-o", "none.csv"}), {},
            {}, {"LANG=zh_CN.UTF-8"});
    // Exit 2 once no run is left to compare; LANG selects the Chinese wording of both messages.
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("fenquar-batch: 'idle' 没有落在基准转速范围内的转速：不参与差值比较\n"
                            "fenquar-batch: 没有其他运行的转速落在基准的转速范围内：无可比较\n"),
              std::string::npos)
        << none.err;
    // Nothing at all is created, not even an empty file.
    EXPECT_FALSE(fs::exists(dir_ / "none.csv"));
}

TEST_F(Comparing, ComparisonRefusals) {
    writeFile(dir_ / "base.csv", kSmallCurve);
    writeFile(dir_ / "cmp.csv", "an older comparison\n");
    writeFile(dir_ / "other.csv", kSmallCurve);
    fs::create_symlink("base.csv", dir_ / "base.pdf");
    fs::create_symlink("other.csv", dir_ / "other.pdf");
    // An empty message only requires that some reason be printed; the report and output-collision
    // cases are checked for exit code alone.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--compare", "base.csv", "missing.csv", "-o", "cmp.csv"},
         "fenquar-batch: cannot read 'missing.csv': No such file or directory\n"},
        {{"--compare", "base.csv", "-o", "cmp.csv"},
         "fenquar-batch: --compare needs the base file and at least one other: --compare BASE "
         "OTHER ...\n"},
        {{"base.csv", "--compare", "base.csv", "-o", "cmp.csv"},
         "fenquar-batch: with --compare, name every file after it: --compare BASE OTHER ...\n"},
        {{"--compare", "base.csv", "-", "-o", "cmp.csv"},
         "fenquar-batch: --compare reads files; standard input cannot be one of them\n"},
        {{"--compare", "base.csv", "base.csv::t", "-o", "cmp.csv"},
         "fenquar-batch: 'base.csv::t': give each of a file's own options as ::OPTION=VALUE "
         "after its name, as in after.csv::t=38::Vh=2.0\n"},
        {{"--compare", "base.csv", "base.csv::report=x.pdf", "-o", "cmp.csv"},
         "fenquar-batch: 'base.csv': report is not one of the options a file may have of its "
         "own (those of the conditions, uncertainties, columns and reading)\n"},
        {{"--compare", "base.csv", "base.csv::engine=petrol", "-o", "cmp.csv"},
         "fenquar-batch: 'base.csv': --engine: 'petrol' is not gasoline or diesel\n"},
        // a report through a link to an input, the base or another
        {{"--compare", "base.csv", "other.csv", "--report", "base.pdf", "-o", "cmp.csv"}, ""},
        {{"--compare", "base.csv", "other.csv", "--report", "other.pdf", "-o", "cmp.csv"}, ""},
        {{"--compare", "base.csv", "cmp.csv", "-o", "cmp.csv"}, ""}, // the output as an input
        {{"--compare", "base.csv", "base.csv", "-o", "cmp.ods"}, ""},
    };
    for (const auto& c : cases) {
        // kGasolineSite comes first on each command line; `given` echoes the arguments so a
        // failure names its case.
        const Result r = run(joined(kGasolineSite, c.args));
        std::string given;
        for (const std::string& arg : c.args)
            given += arg + " ";
        EXPECT_EQ(r.status, 2) << given << ": " << r.err;
        if (!c.message.empty())
            EXPECT_EQ(r.err, c.message) << given;
        else
            EXPECT_FALSE(r.err.empty()) << given;
        // Every refusal, including the case where cmp.csv is both input and output, must leave the
        // earlier output and the other input untouched.
        EXPECT_EQ(contents(dir_ / "cmp.csv"), "an older comparison\n") << given;
        EXPECT_EQ(contents(dir_ / "other.csv"), kSmallCurve) << given;
    }
    // The base is also reached through base.pdf, so it is checked once after all the cases.
    EXPECT_EQ(contents(dir_ / "base.csv"), kSmallCurve);
}

// The shipped before and after with their report: the table as without it, the
// report's pages naming both runs, their maxima and the differences.
TEST_F(Comparing, TheReportOfTheShippedComparison) {
    std::vector<std::string> args = kExampleOptions;
    args.insert(args.end(), {"--compare", (kExamples / "full-load-curve.csv").string(),
                             (kExamples / "full-load-curve-after.csv").string(), "-o", "cmp.csv",
                             "--report", "cmp.pdf", "--report-language", "en"});
    const Result r = run(args);
    // ASSERT: with a failed run there is no PDF for pdftotext to read.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(contents(dir_ / "cmp.csv"), contents(kExamples / "full-load-curve.compared.csv"));
    // pdftotext -layout keeps the table's columns on one line, so the numbers in a row are
    // separated by spaces; the test stops if the tool fails or is absent.
    ASSERT_EQ(std::system(("pdftotext -layout '" + (dir_ / "cmp.pdf").string() + "' '" +
                           (dir_ / "cmp.txt").string() + "'")
                              .c_str()),
              0);
    const std::string page = contents(dir_ / "cmp.txt");
    for (const char* text :
         {"Run 1 (base): full-load-curve", "Run 2: full-load-curve-after", "full-load-curve.csv",
          "full-load-curve-after.csv", "Maxima of each run",
          "Differences: Run 2 full-load-curve-after against Run 1 (base) full-load-curve"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    // the differences of Peo and Meo as the table has them, on the page
    const std::string table = contents(dir_ / "cmp.csv");
    for (const char* speed : {"1200", "2200"}) {
        const std::vector<std::string> fields = rowAt(table, speed);
        ASSERT_GE(fields.size(), 8u) << table;
        // Columns 3 and 4 and columns 7 and 8 are the Peo and Meo differences. Each value is
        // searched for with a space on both sides, so it does not match inside a longer number.
        for (const std::size_t column : {3, 4, 7, 8})
            EXPECT_NE(page.find(" " + fields[column] + " "), std::string::npos)
                << speed << ": " << fields[column];
    }
}

} // namespace
