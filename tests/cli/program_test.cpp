// The installed program as a user runs it: arguments, standard streams, files
// and exit codes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

// The site options give only the engine and Vh; every other quantity is taken from a column, and
// the first line on standard error lists where each one comes from.
TEST_F(Program, ExampleThroughStandardInputAndOutput) {
    const Result r = run(kExampleOptions, contents(kExamples / "full-load-curve.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, contents(kExamples / "full-load-curve.corrected.csv"));
    // Standard error holds two lines: what was detected and where each quantity comes from, then
    // the count of rows and failures.
    EXPECT_EQ(r.err, "fenquar-batch: UTF-8, separator ',', decimal mark '.', header on line 1; "
                     "engine --engine diesel, t from column 't', P from column 'P', Pw from "
                     "column 'Pw' (where it is empty, from td and tw, psychrometer rule with each "
                     "row's P), r from column 'r', Vh --Vh "
                     "6.5, n from column 'n', Gf from column 'Gf', Pe from column 'Pe', Me from "
                     "column 'Me', td from column 'td', tw from column 'tw', phi from column "
                     "'phi'\n"
                     "12 rows, 0 failed\n");
}

TEST_F(Program, ExampleFromAFileIntoAFile) {
    std::vector<std::string> args = kExampleOptions;
    args.insert(args.end(), {(kExamples / "full-load-curve.csv").string(), "-o", "out.csv"});
    // An earlier out.csv exists, so the run must replace it rather than add to it.
    writeFile(dir_ / "out.csv", "an older result\n");
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // With -o, nothing goes to standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(dir_ / "out.csv"), contents(kExamples / "full-load-curve.corrected.csv"));
    // Only out.csv is left in the folder: no temporary from writing it remains.
    EXPECT_EQ(files(), std::vector<std::string>{"out.csv"});
}

TEST_F(Program, FailedRowsAreCountedAndTheRestIsWritten) {
    // The second row's Gf is 'x'; the first and third rows are good.
    const Result r = run({"--engine", "diesel", "--Vh", "6.5", "--r", "1", "-o", "out.csv"},
                         "n,Gf,t,P,Pw\n2200,25,35,97,2.5\n2200,x,35,97,2.5\n2200,25,25,100,1\n");
    // Exit status 1 means the run finished but some rows failed; runs that cannot start give 2, as
    // below.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.ends_with("\n3 rows, 1 failed\n")) << r.err;
    // A failed row keeps its input fields, leaves the result columns empty and puts the reason in
    // the error column.
    EXPECT_EQ(contents(dir_ / "out.csv"),
              "n,Gf,t,P,Pw,X,fm,regime,advice,error\n"
              "2200,25,35,97,2.5,1.06896603,0.957881093025208,linear,,\n"
              "2200,x,35,97,2.5,,,,,Gf: 'x' is not a valid floating point value.\n"
              "2200,25,25,100,1,1.00000000,0.957881093025208,linear,,\n");
}

TEST_F(Program, RunsThatCannotStartLeaveNoFile) {
    const std::string good = "n,Gf,t,P,Pw\n2200,25,35,97,2.5\n";
    fs::create_directory(dir_ / "folder");
    writeFile(dir_ / "good.csv", good);
    // Each case must stop with status 2 before writing anything: bad options, missing values, an
    // empty or header-only input, a unit clash, unreadable paths and a second input.
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string err; // the start of the message
    } cases[] = {
        {{"--bogus"}, good, "fenquar-batch: The following argument was not expected: --bogus"},
        {{"--engine", "petrol"},
         good,
         "fenquar-batch: --engine: 'petrol' is not gasoline or diesel"},
        {{"--engine", "diesel", "--Vh", "6.5", "--r", "1", "--P", "abc"},
         good,
         "fenquar-batch: --P: 'abc' is not a valid floating point value."},
        {{"--engine", "diesel"},
         good,
         "fenquar-batch: missing columns: r (or --r), Vh (or --Vh)\n"},
        {{"--engine", "diesel", "--Vh", "6.5", "--r", "1", "--u-Gf", "-0.1"},
         good,
         "fenquar-batch: --u-Gf: '-0.1' is negative: an uncertainty is zero or more.\n"},
        {{"--engine", "diesel", "--Vh", "6.5", "--r", "1"},
         "",
         "fenquar-batch: the input is empty: no header line\n"},
        {{"--engine", "diesel", "--Vh", "6.5", "--r", "1"},
         "n,Gf,t,P,Pw\r",
         "fenquar-batch: no data rows below the header on line 1\n"},
        {{"--engine", "diesel", "--Vh", "6.5", "--r", "1"},
         "n,Gf,t,P,Pw\nr/min,g/s,°C,kPa,kPa\n2200,7,35,97,2.5\n",
         "fenquar-batch: the column 'Gf' is in g/s, but Gf is in kg/h"},
        {{"missing.csv"},
         "",
         "fenquar-batch: cannot read 'missing.csv': No such file or directory\n"},
        {{"folder"}, "", "fenquar-batch: cannot read 'folder': it is a folder\n"},
        {{"good.csv", "more.csv"},
         "",
         "fenquar-batch: The following argument was not expected: more.csv"},
    };
    for (const auto& c : cases) {
        // out.csv is rewritten before each case, so a run that touched it would show.
        writeFile(dir_ / "out.csv", "kept\n");
        std::vector<std::string> args = c.args;
        // Every case is given -o out.csv, so each would replace that file if it did not stop
        // first.
        args.insert(args.end(), {"-o", "out.csv"});
        const Result r = run(args, c.input);
        EXPECT_EQ(r.status, 2) << c.err;
        // after the line that says what was found, when the header was
        EXPECT_TRUE(r.err.starts_with(c.err) || r.err.find("\n" + c.err) != std::string::npos)
            << r.err;
        EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n") << c.err;
        // No temporary and no new file may be left: the folder holds only what the test made.
        EXPECT_EQ(files(), (std::vector<std::string>{"folder", "good.csv", "out.csv"})) << c.err;
    }
    // An output inside a folder that does not exist is refused with the system's error text, and
    // the whole message is compared.
    const Result noFolder =
        run({"--engine", "diesel", "--Vh", "6.5", "--r", "1", "-o", "nowhere/out.csv"}, good);
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_EQ(noFolder.err, "fenquar-batch: cannot write 'nowhere/out.csv': No such file or "
                            "directory\n");
}

TEST_F(Program, OptionValuesMayBeNegative) {
    // -5 is a value here, not an option
    const Result r = run(
        {"--engine", "gasoline", "--t", "-5", "--P", "100", "--Pw", "1", "--r", "1", "--Vh", "2"},
        "n,Gf\n5500,9\n");
    // The input holds only n and Gf; t, P, Pw, r and Vh all come from options.
    EXPECT_EQ(r.status, 0) << r.err;
    // The gasoline output has X but no fm or regime column, and a t of -5 lies outside 10 to 40
    // °C, so the advice says so.
    EXPECT_EQ(r.out, "n,Gf,X,advice,error\n5500,9,0.938320338726044,t outside 10 to 40 °C,\n");
}

TEST_F(Program, HelpAndVersion) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Each part is a fixed phrase the English help must contain; the help goes to standard output
    // with status 0.
    for (const char* part :
         {"Usage: fenquar-batch", "--engine", "--Pw", "-o,--output", "Peo Meo", "fixed-low",
          "Exit status", "--encoding", "--output-encoding", "--delimiter", "--decimal", "--column",
          "--ignore", "Detected, and how to choose instead", "a spreadsheet's export", "--u-Gf",
          "U_Peo", "first-order propagation (GUM)", "Left out: correlations"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The first 14 characters are "fenquar-batch" (13) and the space before the version.
    EXPECT_EQ(version.out.substr(0, 14), "fenquar-batch ");
}

// Where the output goes: only a regular file is ever replaced, and never half-written.

// The language: --language, else the locale's; the column names and the window's
// own messages stay as they are.
TEST_F(Program, SpeaksTheLanguageOfTheLocaleOrOfTheOption) {
    // The first row's t of 45 gives advice and the second row fails on Gf, so every case ends with
    // status 1.
    const std::string input = "n,Gf,t,P,Pw\n2200,25,45,97,2.5\n2200,x,35,97,2.5\n";
    const std::vector<std::string> chineseDesktop = {"LANG=zh_CN.UTF-8"};
    // The failed row's parse message stays English in every case, while regime, advice and summary
    // follow the language; LC_ALL=C wins over LANG, and --language wins over the locale.
    const struct {
        std::vector<std::string> locale;
        std::vector<std::string> options;
        std::string row, failedRow, summary;
    } cases[] = {
        {{},
         {},
         ",linear,t outside 10 to 40 °C,",
         ",Gf: 'x' is not a valid floating point value.",
         "2 rows, 1 failed"},
        {chineseDesktop,
         {},
         ",线性,t 不在 10 至 40 °C 之间,",
         ",Gf: 'x' is not a valid floating point value.",
         "2 行，1 行失败"},
        {{"LC_ALL=zh_TW.UTF-8"}, {}, ",线性,", ",Gf: 'x'", "2 行，1 行失败"},
        {{"LANG=zh_CN.UTF-8", "LC_ALL=C"}, {}, ",linear,", ",Gf: 'x'", "2 rows, 1 failed"},
        {chineseDesktop, {"--language", "en"}, ",linear,", ",Gf: 'x'", "2 rows, 1 failed"},
        {{}, {"--language=zh"}, ",线性,", ",Gf: 'x'", "2 行，1 行失败"},
    };
    for (const auto& c : cases) {
        // Language options come before the site options; run() clears LANGUAGE, LC_ALL,
        // LC_MESSAGES and LANG before it sets the case's variables.
        const Result r = run(withArgs(c.options, {"--engine", "diesel", "--Vh", "6.5", "--r", "1"}),
                             input, {}, c.locale);
        // Labels each failure with the first locale variable, or C.UTF-8 when the case sets none.
        const std::string where = c.locale.empty() ? "C.UTF-8" : c.locale.front();
        EXPECT_EQ(r.status, 1) << where;
        EXPECT_TRUE(r.out.starts_with("n,Gf,t,P,Pw,X,fm,regime,advice,error\n")) << where;
        EXPECT_NE(r.out.find(c.row), std::string::npos) << where << "\n" << r.out;
        EXPECT_NE(r.out.find(c.failedRow), std::string::npos) << where << "\n" << r.out;
        EXPECT_NE(r.err.find(c.summary), std::string::npos) << where << "\n" << r.err;
    }

    // The help follows the locale too: its usage and exit-status headings and words of the
    // quantity table are in Chinese.
    const Result help = run({"--help"}, {}, {}, chineseDesktop);
    EXPECT_EQ(help.status, 0);
    for (const char* part :
         {"用法: fenquar-batch", "--language", "退出状态", "不确定度", "燃油消耗率"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    // a name bench software writes is the column, and a column wins over the option
    const Result taken = run({"--engine", "diesel", "--Vh", "6.5", "--r", "1", "--t", "25"},
                             "n,Gf,P,Pw,环境温度(℃)\n2200,25,97,2.5,35\n", {}, chineseDesktop);
    // The header names t only by a bench software's Chinese column name; that column is taken
    // although --t 25 is given.
    EXPECT_EQ(taken.status, 0);
    EXPECT_NE(taken.err.find("t 取自列 '环境温度(℃)'"), std::string::npos) << taken.err;
    // 1.06896603 is the X of kGoodOutput, where t is 35: the column's 35 was used, not the
    // option's 25.
    EXPECT_NE(taken.out.find(",1.06896603,"), std::string::npos) << taken.out;
    const Result refused =
        run({"--engine", "diesel", "--Vh", "6.5", "--r", "1", "--t", "25", "-o", "out.csv"},
            "n,Gf,P,Pw,温度\n2200,25,97,2.5,20\n", {}, chineseDesktop);
    // '温度' only looks like t, so the program will not choose between it and --t; the message names
    // both ways out.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "fenquar-batch: 列 '温度' 看起来是 t（进气温度），而程序的 t 取自 "
                           "--t 25；要改用此列，请用 --column t='温度'，或用 --ignore '温度' "
                           "原样保留\n");
    // The refused run left no out.csv, and the earlier runs wrote only to standard output.
    EXPECT_EQ(files(), std::vector<std::string>{});
    // An unsupported language value stops the run with status 2.
    EXPECT_EQ(run({"--language", "de"}).status, 2);
}

// Two English words in a row, outside quotes and option names: an English
// sentence left in a Chinese message.
bool hasEnglishSentence(const std::string& text) {
    std::istringstream words;
    std::string unquoted;
    bool quoted = false;
    // Each apostrophe toggles `quoted` and is itself dropped, so quoted text such as 'T' or 'nope'
    // never counts as a word.
    for (const char c : text) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted)
            unquoted += c;
    }
    words.str(unquoted);
    bool previous = false;
    // Words are split at whitespace, and trailing punctuation is trimmed, so "file;" counts as
    // "file".
    for (std::string word; words >> word;) {
        while (!word.empty() && std::string(",.;:()").find(word.back()) != std::string::npos)
            word.pop_back();
        // A word counts as English only with two or more ASCII letters and nothing else:
        // "--engine" has hyphens, "t" is a single letter, and CJK bytes are not letters, so none
        // of these counts.
        const bool english = word.size() >= 2 && std::all_of(word.begin(), word.end(), [](char c) {
                                 return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                             });
        // Two English words side by side are taken as a sentence; any other word between them
        // resets `previous`.
        if (english && previous)
            return true;
        previous = english;
    }
    return false;
}

// Every message on standard error comes from the catalogue: in Chinese with
// --language zh, the English source text with --language en.
TEST_F(Program, EveryMessageIsInTheChosenLanguage) {
    writeFile(dir_ / "in.csv", kGoodInput);
    // A good run makes book.xlsx, a workbook whose one sheet the --sheet case expects to be named
    // 'in'.
    ASSERT_EQ(run(withArgs(kGoodOptions, {"in.csv", "-o", "book.xlsx"})).status, 0);
    fs::copy_file(kData / "header-on-second-sheet.xlsx", dir_ / "sheets.xlsx");
    {
        // an .xls whose shared strings' record is cut short in its first string
        std::string book = contents(kData / "gnumeric-curve.xls");
        std::size_t at = book.find(std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
        // Reads the two bytes at i as a little-endian number.
        const auto u16 = [&book](std::size_t i) {
            return static_cast<unsigned char>(book[i]) | static_cast<unsigned char>(book[i + 1])
                                                             << 8;
        };
        // Record by record: each holds a two-byte type and a two-byte length, so the next starts 4
        // + length bytes on; the walk stops at the record whose type is 0x00FC.
        while (at != std::string::npos && u16(at) != 0x00FC)
            at += 4u + static_cast<std::size_t>(u16(at + 2));
        ASSERT_NE(at, std::string::npos);
        // That record's length field becomes 11 (low byte 11, high byte 0), which cuts it short as
        // the comment above says.
        book[at + 2] = 11;
        book[at + 3] = 0;
        writeFile(dir_ / "cut.xls", book);
    }
    std::string late = kGoodInput;
    for (int i = 0; i < 5000; ++i)
        late += "2200,25,35,97,2.5\n";
    late += "2200,25,35,97,2.\xff\n";
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string english; // the whole of standard error, after the program's name
    } cases[] = {
        {{"--bogus"},
         "",
         "The following argument was not expected: --bogus\n"
         "Run with --help for more information."},
        {{"in.csv", "more.csv"},
         "",
         "The following argument was not expected: more.csv\n"
         "Run with --help for more information."},
        {{"--engine"}, "", "--engine needs a value\nRun with --help for more information."},
        {{"--report-dpi", "abc"},
         "",
         "--report-dpi: 'abc' is not a whole number from 72 to 600\n"
         "Run with --help for more information."},
        {{"--report-max-rows", "0"},
         "",
         "--report-max-rows: '0' is not a whole number of 1 or "
         "more\nRun with --help for more information."},
        {{"--report-sort", "x"},
         "",
         "--report-sort: 'x' is not file or n\n"
         "Run with --help for more information."},
        {{"--report-detail=abc"},
         "",
         "--report-detail does not take this value\n"
         "Run with --help for more information."},
        {{"--engine", "diesel", "in.csv"}, "", "missing columns: r (or --r), Vh (or --Vh)"},
        // the curve core's refusals, with the options that resolve them
        {withArgs(kGoodOptions, {"--ignore", "nope"}), kGoodInput,
         "--ignore: the header has no column 'nope'"},
        {kGoodOptions, "n,Gf,t,P,Pw,T\n2200,25,35,97,2.5,308\n",
         "the column 'T' looks like t (intake temperature) but is not taken, since a single "
         "letter keeps its case; map it with --column t='T' or pass it through with --ignore "
         "'T'"},
        {withArgs(kGoodOptions, {"in.csv", "-o", "in.csv"}), "",
         "cannot write 'in.csv': it is the input itself; write to another file"},
        {withArgs(kGoodOptions, {"in.csv", "-o", "nowhere/out.csv"}), "",
         "cannot write 'nowhere/out.csv': No such file or directory"},
        {withArgs(kGoodOptions, {"missing.csv"}), "",
         "cannot read 'missing.csv': No such file or directory"},
        {withArgs(kGoodOptions, {"in.csv", "-o", "r-2.svg", "--report", "r.svg"}), "",
         "cannot write the report 'r.svg': one of its pages would be 'r-2.svg'; name another"},
        {withArgs(kGoodOptions, {"in.csv", "-o", "out.csv", "--report", "out.csv"}), "",
         "cannot write both 'out.csv' and 'out.csv': they are the same file; name another"},
        {withArgs(kGoodOptions, {"in.csv", "--report", "r.doc"}), "",
         "the report must be a .pdf, .svg or .png file: 'r.doc'"},
        {withArgs(kGoodOptions, {"book.xlsx", "--sheet", "nope"}), "",
         "--sheet: the workbook has no sheet 'nope'; it has 'in'"}, // named after in.csv
        {withArgs(kGoodOptions, {"sheets.xlsx"}), "",
         "the sheet 'notes' has no header naming the run's columns, the sheet 'curve' has: "
         "give --sheet curve (the workbook's sheets: 'notes', 'curve')"},
        {withArgs(kGoodOptions, {"--encoding", "UTF-8"}), late,
         "standard input: line 5003: not valid UTF-8 as --encoding asks; another --encoding may "
         "read it"},
        {kGoodOptions, "n,Gf,t,P,Pw\n", "no data rows below the header on line 1"},
        {withArgs(kGoodOptions, {"cut.xls"}), "",
         "'cut.xls': not a readable workbook: .xls: no sheet"},
    };
    // Every case runs twice, with --language en or zh put first.
    for (const auto& c : cases) {
        for (const char* language : {"en", "zh"}) {
            std::vector<std::string> args = {"--language", language};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Result r = run(args, c.input);
            // Each case is a refusal: status 2 and nothing on standard output, in either language.
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(r.out, "") << r.err;
            ASSERT_TRUE(r.err.starts_with("fenquar-batch: ")) << r.err;
            // the line that says what was found comes first when the header was
            std::string message = r.err.substr(r.err.rfind("fenquar-batch: ") + 15);
            // Drops the final newline, which `english` leaves out.
            message.pop_back();
            if (language == std::string("en")) {
                EXPECT_EQ(message, c.english);
            } else {
                // The Chinese message must differ from the English one, hold at least one CJK
                // character and contain no two English words in a row.
                EXPECT_NE(message, c.english);
                EXPECT_TRUE(std::any_of(message.begin(), message.end(), [](char byte) {
                    return static_cast<unsigned char>(byte) >= 0xE4 &&
                           static_cast<unsigned char>(byte) <= 0xE9; // a CJK ideograph starts so
                })) << message;
                EXPECT_FALSE(hasEnglishSentence(message)) << message;
            }
        }
    }
    // No case wrote a file: the folder holds only the four made above.
    EXPECT_EQ(files(), (std::vector<std::string>{"book.xlsx", "cut.xls", "in.csv", "sheets.xlsx"}));

    // a row that is not CSV, and a row's advice, in the run's words; English as it always was
    const std::string rows = "n,Gf,t,P,Pw\n2200,25,45,130,2.5\n2200,\"2\"5,35,97,2.5\n";
    const Result english = run(withArgs(kGoodOptions, {"--language", "en"}), rows);
    EXPECT_EQ(english.status, 1);
    // English advice notes are joined by "; ", in the order t, ps, X, P.
    EXPECT_NE(english.out.find(",t outside 10 to 40 °C; ps outside 80 to 110 kPa; X outside 0.9 "
                               "to 1.1; P outside 50 to 120 kPa: is it in kPa?,\n"),
              std::string::npos)
        << english.out;
    EXPECT_NE(english.out.find(",not valid CSV: text after a closing quote\n"), std::string::npos)
        << english.out;
    const Result chinese = run(withArgs(kGoodOptions, {"--language", "zh"}), rows);
    EXPECT_EQ(chinese.status, 1);
    // The Chinese notes keep the same order, joined by a full-width semicolon.
    EXPECT_NE(chinese.out.find(",t 不在 10 至 40 °C 之间；ps 不在 80 至 110 kPa 之间；"),
              std::string::npos)
        << chinese.out;
    EXPECT_NE(chinese.out.find(",不是有效的 CSV：闭合引号之后还有文字\n"), std::string::npos)
        << chinese.out;
}

// A pipe is judged to its end before anything is written, as a file is.
TEST_F(Program, AnInvalidByteLateInAPipeStopsTheRunBeforeAnyOutput) {
    std::string late = kGoodInput;
    for (int i = 0; i < 5000; ++i)
        late += "2200,25,35,97,2.5\n";
    writeFile(dir_ / "late.csv", late + "2200,25,35,97,2.\xff\n");
    writeFile(dir_ / "fine.csv", late);
    // run() puts the program after this prefix and late.csv after the program, so the shell gets
    // the program as $0 and the file as $1, and cat feeds the file to the program through a pipe.
    const std::vector<std::string> piped = {"sh", "-c",
                                            "cat \"$1\" | \"$0\" --engine diesel "
                                            "--Vh 6.5 --r 1"};
    const Result r = run({"late.csv"}, {}, piped);
    // The run is refused although 5001 good rows come before the bad byte: nothing at all reaches
    // standard output.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Without --encoding, the message names GB18030 and points to --encoding.
    EXPECT_TRUE(r.err.ends_with("standard input: line 5003: not valid GB18030 (--encoding "
                                "chooses another)\n"))
        << r.err;
    // The same rows without the bad one run through the pipe to the end, and the output starts
    // with the good row's lines.
    const Result fine = run({"fine.csv"}, {}, piped);
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_TRUE(fine.out.starts_with(kGoodOutput));
    // Only the two inputs remain in the folder.
    EXPECT_EQ(files(), (std::vector<std::string>{"fine.csv", "late.csv"}));
}

TEST_F(Program, ASymbolicLinkIsFollowedAndTheFilesModeKept) {
    writeFile(dir_ / "real.csv", "an older result\n");
    fs::permissions(dir_ / "real.csv", fs::perms(0640));
    // link.csv points at an existing file, and dangling.csv at new.csv, which does not exist yet.
    fs::create_symlink("real.csv", dir_ / "link.csv");
    fs::create_symlink("new.csv", dir_ / "dangling.csv");
    for (const char* target : {"link.csv", "dangling.csv"}) {
        const Result r = run(withArgs(kGoodOptions, {"-o", target}), kGoodInput);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Both links are still links: the output was written through them, not put in their place.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.csv"));
    EXPECT_EQ(contents(dir_ / "real.csv"), kGoodOutput);
    // The dangling link's target is created with the output.
    EXPECT_EQ(contents(dir_ / "new.csv"), kGoodOutput);
    // real.csv keeps the 0640 mode it had before the run.
    EXPECT_EQ(fs::status(dir_ / "real.csv").permissions(), fs::perms(0640));
    EXPECT_EQ(files(),
              (std::vector<std::string>{"dangling.csv", "link.csv", "new.csv", "real.csv"}));
}

TEST_F(Program, AFifoIsWrittenNotReplaced) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread while the program writes; it is joined once the program has exited.
    std::thread reader([&] { received = contents(fifo); });
    const Result r = run(withArgs(kGoodOptions, {"-o", "fifo"}), kGoodInput);
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(received, kGoodOutput);
    // The FIFO is still a FIFO, and no file was made beside it.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(files(), std::vector<std::string>{"fifo"});
}

TEST_F(Program, TheInputItselfIsRefusedBeforeAnythingIsRead) {
    writeFile(dir_ / "in.csv", kGoodInput);
    // alias.csv is a second name for the same file, so a check on the names alone would let it
    // through.
    fs::create_hard_link(dir_ / "in.csv", dir_ / "alias.csv");
    const std::vector<std::string> outputs[] = {
        {"in.csv", "-o", "in.csv"}, {"in.csv", "-o", "./in.csv"}, {"in.csv", "-o", "alias.csv"}};
    for (const auto& args : outputs) {
        const Result r = run(withArgs(kGoodOptions, {args[0], args[1], args[2]}));
        // Each is refused with status 2, and the message quotes the output as it was written.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "fenquar-batch: cannot write '" + args[2] +
                             "': it is the input itself; write to another file\n");
    }
    // standard input read from the file named as the output
    const Result fromStdin = run(withArgs(kGoodOptions, {"-o", ".stdin"}), kGoodInput);
    EXPECT_EQ(fromStdin.status, 2);
    // in.csv is unchanged after the refused runs.
    EXPECT_EQ(contents(dir_ / "in.csv"), kGoodInput);
    // run() removed .stdin after the run, so the folder holds only the two names of in.csv.
    EXPECT_EQ(files(), (std::vector<std::string>{"alias.csv", "in.csv"}));
}

TEST_F(Program, AFileTheUserMayNotWriteIsNotReplaced) {
    // setpriv can take on another user's ids only when the test runs as root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    // the folder is writable by all, the file only by its owner
    fs::permissions(dir_, fs::perms(0777));
    writeFile(dir_ / "protected.csv", "kept\n");
    fs::permissions(dir_ / "protected.csv", fs::perms(0644));
    // The program runs with uid and gid 65534 and no supplementary groups, so it may create files
    // in the folder but may not write protected.csv.
    const Result r = run(withArgs(kGoodOptions, {"-o", "protected.csv"}), kGoodInput,
                         {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    EXPECT_EQ(r.status, 2);
    // The refusal carries the system's permission error, and the file keeps its contents.
    EXPECT_EQ(r.err, "fenquar-batch: cannot write 'protected.csv': Permission denied\n");
    EXPECT_EQ(contents(dir_ / "protected.csv"), "kept\n");
    EXPECT_EQ(files(), std::vector<std::string>{"protected.csv"});
}

TEST_F(Program, ASignalLeavesTheEarlierOutputAsItWas) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        writeFile(dir_ / "out.csv", "kept\n");
        int feed[2];
        ASSERT_EQ(pipe(feed), 0);
        // The child is started by hand, not through run(), because the test must keep the pipe's
        // write end open while the program is still reading.
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(feed[0], STDIN_FILENO);
            close(feed[0]);
            close(feed[1]);
            if (chdir(dir_.c_str()) != 0)
                _exit(126);
            setenv("TMPDIR", dir_.c_str(), 1); // where the piped input is kept till its end
            std::vector<std::string> args = withArgs(kGoodOptions, {"-o", "out.csv"});
            std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // The parent keeps only the write end; the child holds the read end as its standard input.
        close(feed[0]);
        // mid-run: the header and some rows are in, the input is still open
        std::string rows = kGoodInput;
        // 2000 more rows of 18 bytes, about 36 kB, are written at once; the input stays open, so
        // the program cannot reach its end.
        for (int i = 0; i < 2000; ++i)
            rows += "2200,25,35,97,2.5\n";
        ASSERT_EQ(write(feed[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        bool temporarySeen = false;
        // Polls for up to 500 rounds of 10 ms, about five seconds, until a temporary named
        // .out.csv.… appears, so the signal comes once the program has begun its output.
        for (int i = 0; i < 500 && !temporarySeen; ++i) {
            for (const std::string& name : files())
                temporarySeen = temporarySeen || name.starts_with(".out.csv.");
            if (!temporarySeen)
                usleep(10'000);
        }
        EXPECT_TRUE(temporarySeen);
        // The signal is sent with the input still open, so the run cannot have finished.
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // The write end is closed only after the child is gone, so an end of input cannot let the
        // run finish first.
        close(feed[1]);
        // The program must die of the signal itself, not exit with a status.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n");
        // Neither the output's temporary nor the kept copy of the piped input is left in the
        // folder.
        EXPECT_EQ(files(), std::vector<std::string>{"out.csv"}) << signal;
    }
}

// Interrupted while the report is written, or between the CSV and the report
// taking their names: both stay as they were, or both are new, and no
// temporary is left. The program stops itself at the point (a test hook), so
// that the signal comes exactly there.
TEST_F(Program, ASignalDuringTheReportLeavesBothOldOrBothNew) {
    writeFile(dir_ / "in.csv", kGoodInput);
    const struct {
        const char* stage;
        bool replaced;
    } stages[] = {{"report", false}, {"renaming", true}};
    for (const auto& stage : stages) {
        for (const int signal : {SIGINT, SIGTERM}) {
            writeFile(dir_ / "out.csv", "old csv\n");
            writeFile(dir_ / "r.pdf", "old report\n");
            const pid_t pid = fork();
            if (pid == 0) {
                // The child's standard output and error are discarded; only the files are checked.
                const int null = open("/dev/null", O_RDWR);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                if (chdir(dir_.c_str()) != 0)
                    _exit(126);
                // The variable names the stage at which the program stops itself; 'report' and
                // 'renaming' are the two values used.
                setenv("FENQUAR_BATCH_TEST_STOP", stage.stage, 1);
                std::vector<std::string> args =
                    withArgs(kGoodOptions, {"in.csv", "-o", "out.csv", "--report", "r.pdf"});
                std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
                for (std::string& a : args)
                    argv.push_back(a.data());
                argv.push_back(nullptr);
                execv(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            // WUNTRACED makes waitpid return when the program stops, not only when it ends.
            ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
            ASSERT_TRUE(WIFSTOPPED(status)) << stage.stage << " " << status;
            // A stopped process does not act on SIGINT or SIGTERM until it runs again, so the
            // signal is sent first and SIGCONT after it.
            kill(pid, signal);
            kill(pid, SIGCONT);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << stage.stage;
            if (stage.replaced) {
                EXPECT_EQ(contents(dir_ / "out.csv"), kGoodOutput) << stage.stage;
                // A new report is a PDF, so it starts with %PDF.
                EXPECT_TRUE(contents(dir_ / "r.pdf").starts_with("%PDF")) << stage.stage;
            } else {
                EXPECT_EQ(contents(dir_ / "out.csv"), "old csv\n") << stage.stage;
                EXPECT_EQ(contents(dir_ / "r.pdf"), "old report\n") << stage.stage;
            }
            // No temporary of either file is left at either stage.
            EXPECT_EQ(files(), (std::vector<std::string>{"in.csv", "out.csv", "r.pdf"}))
                << stage.stage << " " << signal;
        }
    }
}

// Devices only ever in a private mount namespace with a /dev of its own, so that
// a faulty build cannot replace one of this machine's.
TEST_F(Program, DevicesAreWrittenNotReplaced) {
    // Skipped unless the test runs as root and unshare can make a mount namespace.
    if (geteuid() != 0 || system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "needs a private mount namespace (root and unshare)";
    writeFile(dir_ / "in.csv", kGoodInput);
    std::string options;
    for (const std::string& o : kGoodOptions)
        options += " " + o;
    // The program's path is single-quoted for the shell; every run reads in.csv and gets its
    // output path appended last.
    const std::string program = "'" + kProgram.string() + "'" + options + " in.csv -o ";
    // set -e stops the script if a mount or mknod fails; /dev/.private proves the tmpfs is in
    // place before any run, and set +e then lets the script go on past a run's failure.
    const std::string script = "set -e\n"
                               "mount --make-rprivate /\n"
                               "mount -t tmpfs fenquar-test /dev\n"
                               "touch /dev/.private\n"
                               "mknod -m 666 /dev/null c 1 3\n"
                               "mknod -m 666 /dev/full c 1 7\n"
                               "ln -s /proc/self/fd/1 /dev/stdout\n"
                               "test -e /dev/.private\n"
                               "set +e\n" +
                               program + "/dev/null 2>/dev/null; echo null $?\n" + program +
                               "/dev/stdout >stdout.csv 2>/dev/null; echo stdout-file $?\n" +
                               program +
                               "/dev/stdout 2>/dev/null | cat >piped.csv; echo stdout-pipe $?\n" +
                               program + "/dev/full 2>full.err; echo full $?\n" +
                               "test -c /dev/null && echo null-still-a-device\n"
                               "test -c /dev/full && echo full-still-a-device\n"
                               "test -L /dev/stdout && echo stdout-still-a-link\n"
                               "ls -A /dev | tr '\\n' ' '\n";
    // The script prints each run's exit status and whether each device is still a device; the
    // expected listing also shows /dev holding only its four names, so no temporary was left
    // there.
    writeFile(dir_ / "devices.sh", script);
    const Result r = run({}, {}, {"unshare", "-m", "--propagation", "private", "sh", "devices.sh"});
    // run() put the program after the prefix; the script ignores it
    EXPECT_EQ(r.out, "null 0\nstdout-file 0\nstdout-pipe 0\nfull 2\nnull-still-a-device\n"
                     "full-still-a-device\nstdout-still-a-link\n.private full null stdout ")
        << r.err;
    // Through /dev/stdout, the output reaches the shell's redirection, whether that is a file or
    // the pipe into cat.
    EXPECT_EQ(contents(dir_ / "stdout.csv"), kGoodOutput);
    EXPECT_EQ(contents(dir_ / "piped.csv"), kGoodOutput);
    // Writing to /dev/full fails for lack of space; that line comes last, after the line on what
    // was detected.
    EXPECT_TRUE(contents(dir_ / "full.err")
                    .ends_with("\nfenquar-batch: cannot write '/dev/full': No space left on "
                               "device\n"))
        << contents(dir_ / "full.err");
    // Nothing else appeared in the scratch folder.
    EXPECT_EQ(files(), (std::vector<std::string>{"devices.sh", "full.err", "in.csv", "piped.csv",
                                                 "stdout.csv"}));
}

TEST_F(Program, ATerminalIsWrittenNotReplaced) {
    int master = -1, slave = -1;
    char name[256] = {};
    // openpty gives a terminal pair; the program writes to the slave by its path, and the test
    // reads what arrives on the master.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw); // no line-end translation
    tcsetattr(slave, TCSANOW, &raw);
    const Result r = run(withArgs(kGoodOptions, {"-o", name}), kGoodInput);
    EXPECT_EQ(r.status, 0) << r.err;
    // The master is made non-blocking, so the loop ends once every byte written is read, instead
    // of waiting for more.
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(received, kGoodOutput);
    struct stat status {};
    ASSERT_EQ(stat(name, &status), 0);
    // The path is still a character device, not a file put in its place.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    close(slave);
    close(master);
}

// The report's files are outputs like -o: never the input, the CSV or each other.
TEST_F(Program, TheReportsFilesAreRefusedWhereTheyWouldReplaceAnother) {
    const std::string good = "n,Gf,t,P,Pw\n2200,25,35,97,2.5\n";
    writeFile(dir_ / "curve.svg", good); // an input that happens to be named so
    const std::vector<std::string> site = {"--engine", "diesel", "--Vh", "6.5", "--r", "1"};
    // Each case names a report that would overwrite the input, the CSV or one of its own pages;
    // the last names one that is not a page and must run.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"curve.svg", "-o", "out.csv", "--report", "curve.svg"}, "it is the input itself"},
        {{"curve.svg", "-o", "r.svg", "--report", "r.svg"}, "they are the same file"},
        {{"curve.svg", "-o", "r-2.svg", "--report", "r.svg"},
         "one of its pages would be 'r-2.svg'"},
        {{"curve.svg", "-o", "out.csv", "--report", "curve-0.svg"}, ""}, // not a page: runs
    };
    for (const auto& c : cases) {
        writeFile(dir_ / "out.csv", "kept\n");
        // The site options come first, then each case's input, -o and --report.
        std::vector<std::string> args = site;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run(args);
        // An empty `err` marks the case that must succeed; its files are not checked.
        if (c.err.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // A refused case leaves the input, the kept CSV and the folder's listing as they were.
        EXPECT_EQ(contents(dir_ / "curve.svg"), good);
        EXPECT_EQ(contents(dir_ / "out.csv"), "kept\n");
        EXPECT_EQ(files(), (std::vector<std::string>{"curve.svg", "out.csv"})) << c.err;
    }
}

TEST_F(Program, AShorterReportTakesAwayTheEarlierOnesLastPages) {
    // Four pages of an earlier report: r.svg, then r-2.svg to r-4.svg.
    for (const char* page : {"r.svg", "r-2.svg", "r-3.svg", "r-4.svg"})
        writeFile(dir_ / page, "an earlier page\n");
    std::vector<std::string> args = kExampleOptions;
    args.insert(args.end(), {(kExamples / "full-load-curve.csv").string(), "-o", "out.csv",
                             "--report", "r.svg"});
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> names = files();
    // The .svg files and the names starting with r must be as many: every file left besides
    // out.csv is a page of the report.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.ends_with(".svg"); }),
              std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("r"); }));
    EXPECT_NE(contents(dir_ / "r.svg"), "an earlier page\n");
    // The new report has fewer than four pages, so the old r-4.svg must be removed, not left as a
    // stale last page.
    EXPECT_FALSE(fs::exists(dir_ / "r-4.svg"));
    for (const std::string& name : names)
        EXPECT_FALSE(name.starts_with(".")) << name; // no temporary left
}

// Every shipped example (the UTF-8 curve, the GB18030 export with Chinese
// headers and CR LF, the Excel workbook, the same saved as .xls by LibreOffice)
// gives its corrected file to the byte: the Windows build is checked against
// these same files.
TEST_F(Program, EveryShippedExampleGivesItsCorrectedFile) {
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        const fs::path input = entry.path();
        const std::string name = input.filename().string();
        // a corrected file, or a comparison of two examples (compare_test.cpp)
        if (name.find(".corrected.") != std::string::npos ||
            name.find(".compared.") != std::string::npos ||
            (input.extension() != ".csv" && input.extension() != ".xlsx" &&
             input.extension() != ".xls"))
            continue;
        // The expected file is the input's stem with .corrected.csv: a.xls would give
        // a.corrected.csv.
        const fs::path expected = kExamples / (input.stem().string() + ".corrected.csv");
        ASSERT_TRUE(fs::exists(expected)) << name;
        std::vector<std::string> args = kExampleOptions;
        args.insert(args.end(), {input.string(), "-o", "out.csv"});
        const Result r = run(args);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(contents(dir_ / "out.csv"), contents(expected)) << name;
        ++examples;
    }
    EXPECT_GE(examples, 4); // the encodings and kinds named above
}

// A workbook written, then read back under another name: the same corrected curve.
TEST_F(Program, AWorkbookRoundTrip) {
    std::vector<std::string> args = kExampleOptions;
    args.insert(args.end(), {(kExamples / "full-load-curve.csv").string(), "-o", "out.xlsx"});
    const Result written = run(args);
    ASSERT_EQ(written.status, 0) << written.err;
    // A workbook is a ZIP archive, whose data starts with "PK".
    EXPECT_EQ(contents(dir_ / "out.xlsx").substr(0, 2), "PK");
    // Renamed to .dat, so the program has to recognise the workbook by its contents, not its
    // extension.
    fs::rename(dir_ / "out.xlsx", dir_ / "bench-export.dat");
    args = kExampleOptions;
    args.push_back("bench-export.dat");
    // Without -o, the corrected curve goes to standard output.
    const Result read = run(args);
    EXPECT_EQ(read.status, 0) << read.err;
    // the figures as the CSV's; the inputs by the values their cells hold (75.40 is 75.4)
    const auto fromX = [](const std::string& csv) {
        std::vector<std::string> rows;
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line);) {
            std::size_t at = 0;
            // Skips the first eleven comma-separated fields and keeps the rest of each line, from
            // X on.
            for (int i = 0; i < 11; ++i)
                at = line.find(',', at) + 1;
            rows.push_back(line.substr(at));
        }
        return rows;
    };
    EXPECT_EQ(fromX(read.out), fromX(contents(kExamples / "full-load-curve.corrected.csv")));
    // The inputs of one row are read back as their cells' values.
    EXPECT_NE(read.out.find("\n1000,13.6,75.4,720,"), std::string::npos) << read.out;
    // the sheet named after the file written
    EXPECT_TRUE(read.err.starts_with("fenquar-batch: workbook, sheet 'full-load-curve', row 1 as "
                                     "header;"))
        << read.err;
}

} // namespace
