// fenquar-batch, as a function the program main calls.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch_command.h"
#include "batch_input.h"
#include "batch_report.h"

#include "csv.h"
#include "curve_words.h"
#include "encoding.h"
#include "output.h"
#include "phrased.h"
#include "platform/platform.h"
#include "quantities.h"
#include "run.h"
#include "run_settings.h"
#include "words.h"

namespace {

constexpr int kAllRowsCorrected = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kCannotRun = 2;

constexpr const char* kDescription = QT_TRANSLATE_NOOP(
    "batch",
    "Corrects a measured curve: for every row of a CSV file, the correction factor X of\n"
    "the equal-fuel-quantity method (QC/T 524-1999) exactly as the Fenquar window shows it,\n"
    "and the corrected power and torque.");

// The help after the options, a section at a time so that a change to one
// leaves the translations of the others standing.
constexpr const char* kFooter[] = {
    QT_TRANSLATE_NOOP("batch",
                      R"footer(Columns are found by their names in the header line, in any order:
  engine          gasoline or diesel (also 汽油机, 柴油机)
  t P Pw r Vh     intake temperature (°C), site pressure (kPa), water-vapour partial
                  pressure (kPa), boost ratio (1 without charging), displacement (L);
                  each may be given once as an option instead of a column; a column,
                  when the file has one, wins over the option
  n Gf            speed (r/min) and fuel consumption (kg/h) of the point
  Pe Me           optional: measured effective power (kW) and torque (N·m); with n,
                  either gives the other: Pe = π·Me·n/30000
  td tw phi       optional psychrometer readings (°C, °C, %): where Pw is empty or has
                  no column, Pw comes from them, rounded to two decimals as closing the
                  window's helper does: by the psychrometer formula
                  es(tw) − 6.62·10⁻⁴·P·(td − tw) with the row's P (phi only checks it),
                  or phi/100·es(td) from td and phi alone; --pw-rule window takes the
                  window's helper instead, which multiplies by phi once more
  be              optional specific fuel consumption (g/(kW·h)): kept, and checked
                  against 1000·Gf/Pe
  u_t ... u_Me    optional standard uncertainties of t, P, Pw, r, Vh, n, Gf, Pe, Me
                  in their units (see Uncertainty below)
A gasoline run (--engine gasoline, no engine column) needs only t, P and Pw (or
td, tw, phi): n, Gf, r and Vh are read and judged when they are there.
Every other column is kept, whatever its name, in its place; the results follow.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Names as people write them are found too: with a unit in brackets, in parentheses
or after a slash (Pe [kW], n (r/min), t/°C; the unit must be the quantity's own,
nothing is converted), longer names in any case (ENGINE, vh, GF), the window's
Chinese captions with or without symbol and colon (进气温度 t：, 发动机转速 n,
耗油量 Gf) and the Chinese names bench software and spreadsheets write (进气温度,
环境温度, 气温, 大气压, 大气压力, 环境压力, 水蒸气分压, 增压比, 排量, 转速, 发动机转速,
耗油量, 油耗, 油耗量, 燃油消耗量, 燃油流量, 功率, 有效功率, 输出功率, 扭矩, 转矩,
输出扭矩, 干球温度, 湿球温度, 湿度, 相对湿度, 机型). A single letter keeps its case:
T, p, R, N are not t, P, r, n, and the run stops rather than skip them; --column t=T
takes such a column, --ignore T passes it through. The run stops too at a column
that is not taken but has a quantity's word in it (温度, 压力, 气压, 湿度, 功率, 扭矩,
转速, 油耗, 燃油) while an option or another column gives that quantity: --column
takes it instead, --ignore passes it through. A specific consumption (燃油消耗率,
油耗率, 比油耗, g/(kW·h)) is be; exhaust, oil and coolant readings are passed through.)footer"),
    QT_TRANSLATE_NOOP("batch", R"footer(Detected, and how to choose instead:
  encoding        a byte-order mark, else UTF-8 when the whole file is valid UTF-8,
                  else GB18030 (a spreadsheet's CSV on Chinese Windows); UTF-16 LE/BE
                  with a mark ("Unicode text"). Standard input from a pipe is read to
                  its end first and judged whole, as a file is. --encoding,
                  --output-encoding
  line ends       LF, CRLF or CR alone, as the file has them
  separator       comma, semicolon or tab, from the header line. --delimiter
  decimal mark    "." beside commas; beside a semicolon or tab a comma when the first
                  row's numbers use one. --decimal
  header          the first line, within the first 50, that names the columns; the
                  lines before it (a title, a date, # comments) are copied unchanged
  units line      a line right below the header whose fields are units or empty
                  (r/min, kg/h, kW ...): each unit is checked as one in the name is,
                  another unit stops the run; the line is copied
  workbook        an .xlsx file (known by its content, whatever its name): the first
                  sheet or --sheet NAME, each cell as the spreadsheet shows it
                  (formulas by their last computed value, dates as yyyy-mm-dd)
The output is written in the input's encoding, separator, decimal mark and line
ends; a byte-order mark only as the output encoding's own: UTF-16 always has one,
UTF-8 when the input had one or --output-encoding UTF-8-BOM asks, GB18030 never.
-o FILE.xlsx writes a workbook with the figures as numbers in their cells. One
line on standard error says what was found and where each quantity comes from.
Rows of separators only are copied; short rows have empty fields at their end;
the fields of a long row beyond the header's are kept after the results (the row
fails). A row whose first field is a summary word (平均, 平均值, 合计, 总计, 最大,
最大值, 最小, 最小值, Average, Mean, Total, Sum, Max, Min) is copied without figures,
not counted, and named on standard error. A run on its own output (one that ends
in the result columns, in their order) replaces them; an X, error or other result
column of another program is kept, and the run's is written beside it as
fenquar_X, fenquar_error ..., which standard error says. A file without data rows
below its header is refused.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Example, a spreadsheet's export (GB18030, semicolons, decimal commas, a title line):
  fenquar-batch --engine diesel --Vh 6.5 --r 1 bench.csv -o bench.corrected.csv)footer"),
    QT_TRANSLATE_NOOP("batch", R"footer(Each row is written back with, after its own columns:
  X               the text the window shows for the same inputs, to the digit
  Pw_used         Pw as computed from td, tw, phi, where it was
  Pe Me           the one computed from the other and n, where the input lacks it
  Peo Meo         X·Pe and X·Me when the input has Pe and Me: the single-precision X
                  times the value as read, in extended precision, to 15 digits
  be beo          specific fuel consumption 1000·Gf/Pe and 1000·Gf/Peo, g/(kW·h)
  fm regime       diesel engine factor and its rule: fixed-low, linear or fixed-high
  advice          what is out of range: t outside 10 to 40 °C, dry-air pressure
                  ps = P - Pw outside 80 to 110 kPa, X outside 0.9 to 1.1; "r below 1"
                  for a gasoline engine; and what no bench measures, most often a
                  slipped unit: Gf ≤ 0, n ≤ 0, Vh outside 0.05 to 100 L, Pw < 0,
                  Pw ≥ P, P outside 50 to 120 kPa, t outside −40 to 60 °C, a charged
                  diesel's qc outside 5 to 200 mg per cycle and litre, tw above td,
                  phi outside 0 to 100 %; Pe and π·Me·n/30000, or be and 1000·Gf/Pe,
                  more than 2 % apart; phi more than 10 points from the psychrometer's.
                  The figures are still written where the
                  window would show them, and the row does not count as failed
  u_X U_X         given any uncertainty (below): the standard and the expanded
                  uncertainty of X; U_Peo, U_Meo and U_beo after Peo, Meo and beo
  error           why the row has no figures, naming every quantity whose text
                  failed ("Gf: '' is not a valid floating point value."), the
                  window's error message with its cause where the window gives
                  none ("P: Pw ≥ P, so P − Pw ≤ 0 (Invalid floating point
                  operation.)"), or "非增压柴油机r=1；增压柴油机r>1" for a diesel row
                  whose r is below 1; a bad Pe or Me costs only Peo or Meo (and
                  U_Peo or U_Meo), a bad u only the uncertainty figures it enters)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Uncertainty: --u-t, --u-P, --u-Pw, --u-r, --u-Vh, --u-n, --u-Gf, --u-Pe, --u-Me (or
columns u_t, u_P, ...; a column wins, and an empty cell of it is exact) give standard
uncertainties in each quantity's own unit; zero or absent means exact, a negative
value is an error. Given any, the output adds u_X (standard uncertainty of X), U_X
(expanded, k = 2) and, when the input has Pe and Me, U_Peo and U_Meo, written with
two significant digits; U_X = 0.0064 beside X = 1.01955640 means X lies within
1.01955640 ± 0.0064 with about 95 % confidence, counting only the stated
uncertainties. They come from a first-order propagation (GUM): each input's
uncertainty times the derivative of the correction formulas at the row's values, the
inputs taken as uncorrelated. Where Pw comes from td, tw and phi, only the u(Pw)
given enters; where r = 1 selects the formula without charging, u(r) does not.
Left out: correlations between inputs (P and Pw read from one instrument, for
instance), the error of the correction method itself, and what a first-order
estimate misses where a diesel row's qc lies near 40 or 65, where the engine factor
changes rule (the advice then says "qc near 40 or 65: u_X first-order only").
A column U_t (an expanded uncertainty) is refused rather than taken for u_t.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(-o FILE replaces a regular file only when the run has finished (through a temporary
beside it, flushed to disk; its mode is kept, a symbolic link stays a link); a device,
FIFO or terminal is written directly. A file you may not write, or the input itself,
is refused. The report's files are outputs too: a report that is the input, the -o
file or one of its own pages is refused; they and the -o file take their names
together at the end, and the pages of an earlier, longer report are removed.
Interrupted, the run leaves the earlier output and report as they were.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Language: --language zh or en; by default Chinese on a zh_* locale (LC_ALL,
LC_MESSAGES, LANG), English otherwise. It is that of this help, of every message,
of the advice and regime texts in the output; the report has its own,
--report-language. The column names and the window's own messages stay as they are.)footer"),
    QT_TRANSLATE_NOOP(
        "batch",
        R"footer(Exit status: 0 every row corrected; 1 some rows failed (see their error column; the
count is on standard error); 2 bad options, unreadable input or missing columns, and
then no output file is written or replaced.)footer"),
};

void complain(const std::string& message) {
    std::cerr << "fenquar-batch: " << message << '\n';
}

// CLI11's complaint about the command line in the catalogue's words. Its kinds
// are few here (no option is required, none excludes another), and its texts
// start with the option's name; our validators' texts are in words already.
std::string commandLineError(const CLI::ParseError& e) {
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    const std::string option = what.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : what.substr(colon + 2);
    const auto say = [](const char* pattern, const std::vector<std::string>& arguments) {
        return curve::filledIn(words::translate("batch", pattern), arguments);
    };
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && colon != std::string::npos)
        return say(what.starts_with("The following arguments")
                       ? QT_TRANSLATE_NOOP("batch", "The following arguments were not expected: %1")
                       : QT_TRANSLATE_NOOP("batch", "The following argument was not expected: %1"),
                   {rest});
    if (dynamic_cast<const CLI::ValidationError*>(&e) && colon != std::string::npos)
        return say(QT_TRANSLATE_NOOP("batch", "%1: %2"), {option, rest});
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && colon != std::string::npos &&
        what.ends_with(" missing"))
        return say(QT_TRANSLATE_NOOP("batch", "%1 needs a value"), {option});
    // a flag given a value, a value that cannot be the option's
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) ||
        dynamic_cast<const CLI::ConversionError*>(&e)) {
        constexpr std::string_view kConvert = "Could not convert: ";
        const std::string name =
            what.starts_with(kConvert)
                ? what.substr(kConvert.size(), what.find(" = ") - kConvert.size())
                : what.substr(0, what.find_first_of(" :="));
        if (name.starts_with("-"))
            return say(QT_TRANSLATE_NOOP("batch", "%1 does not take this value"), {name});
    }
    return say(QT_TRANSLATE_NOOP("batch", "the command line cannot be read: %1"), {what});
}

// For the tests of an interrupted run: FENQUAR_BATCH_TEST_STOP=STAGE stops the
// program (SIGSTOP) when it gets there, for the test to send it a signal at
// that very point. Stages: "reading" (the first few thousand rows read),
// "report" (the CSV written, the report's first page being written),
// "renaming" (the CSV has its name, the report not yet).
void stopForTestAt(const char* stage) {
#ifdef SIGSTOP
    const char* asked = std::getenv("FENQUAR_BATCH_TEST_STOP");
    if (asked && std::strcmp(asked, stage) == 0)
        std::raise(SIGSTOP);
#else
    (void)stage;
#endif
}

// One line on a terminal, rewritten as the run goes on, once it has lasted a second.
class Progress {
public:
    Progress(std::function<double()> fractionRead)
        : fractionRead_(std::move(fractionRead)), start_(std::chrono::steady_clock::now()),
          terminal_(platform::standardErrorIsTerminal()) {}

    void update(std::size_t rows) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || now - start_ < std::chrono::seconds(1) ||
            now - shownAt_ < std::chrono::milliseconds(200))
            return;
        shownAt_ = now;
        std::string line =
            "\r" + curve::filledIn(words::translate("batch", "%1 rows"), {std::to_string(rows)});
        const double fraction = fractionRead_();
        if (fraction >= 0)
            line += ", " + std::to_string(static_cast<int>(100 * fraction)) + "%";
        std::cerr << line << std::flush;
        shown_ = true;
    }
    // The summary takes the progress line's place.
    std::string lineStart() const { return shown_ ? "\r\x1b[K" : ""; }

private:
    std::function<double()> fractionRead_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point shownAt_{};
    bool terminal_;
    bool shown_ = false;
};

} // namespace

// --language as given (--language zh, --language=en), else the desktop's: it
// must be known before the help is put together.
std::optional<words::Language> languageAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::optional<std::string_view> name;
        if (argument == "--language" && i + 1 < argc)
            name = argv[i + 1];
        else if (argument.starts_with("--language="))
            name = argument.substr(std::string_view("--language=").size());
        if (name) {
            // anything else is refused with the rest of the options
            return *name == "zh" || *name == "en" ? words::languageNamed(*name) : std::nullopt;
        }
    }
    return std::nullopt;
}

int cli::runBatch(int argc, char** argv) {
    platform::prepareStandardStreams();
    std::ios::sync_with_stdio(false);
    // in UTF-8 whatever the system's code page
    std::vector<std::string> arguments = platform::arguments(argc, argv);
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());

    const words::Language language = languageAsked(argc, argv).value_or(words::languageOfDesktop());
    words::use(language);

    CLI::App app{words::translate("batch", kDescription), "fenquar-batch"};
    std::string footer;
    for (const char* section : kFooter)
        footer += "\n" + words::translate("batch", section) + "\n";
    footer.pop_back();
    app.footer(footer);
    app.get_formatter()->label("OPTIONS", words::translate("batch", "OPTIONS"));
    app.get_formatter()->label("Positionals", words::translate("batch", "Positionals"));
    app.option_defaults()->group(words::translate("batch", "Options"));
    app.get_formatter()->label("Usage", words::translate("batch", "Usage"));
    app.get_formatter()->label("REQUIRED", words::translate("batch", "REQUIRED"));
    app.set_help_flag("-h,--help", words::translate("batch", "Print this help message and exit"));
    app.set_version_flag("--version", "fenquar-batch " FENQUAR_VERSION,
                         words::translate("batch", "Display program version information and exit"));

    std::string input = "-";
    std::string output = "-";
    app.add_option("input", input,
                   words::translate("batch", "CSV file or .xlsx workbook to correct; - or "
                                             "nothing reads standard input"))
        ->type_name("FILE");
    app.add_option("-o,--output", output,
                   words::translate("batch", "where to write the result; - is standard output; "
                                             "a name ending in .xlsx gets a workbook"))
        ->type_name("FILE");

    std::string engine;
    const CLI::Validator engineName(
        [](std::string& name) {
            return curve::engineNamed(name)
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not gasoline or diesel"),
                                         {"'" + name + "'"});
        },
        "gasoline|diesel");
    app.add_option("--engine", engine,
                   words::translate("batch", "engine type for rows without an engine column"))
        ->type_name("ENGINE")
        ->check(engineName);
    std::string t, P, Pw, r, Vh;
    CLI::Option* siteOptions[] = {
        app.add_option("--t", t, words::translate("batch", "intake air temperature, °C"))
            ->type_name("NUMBER"),
        app.add_option("--P", P, words::translate("batch", "site atmospheric pressure, kPa"))
            ->type_name("NUMBER"),
        app.add_option("--Pw", Pw, words::translate("batch", "water-vapour partial pressure, kPa"))
            ->type_name("NUMBER"),
        app.add_option("--r", r, words::translate("batch", "boost ratio, 1 without charging"))
            ->type_name("NUMBER"),
        app.add_option("--Vh", Vh, words::translate("batch", "total displacement, L"))
            ->type_name("NUMBER"),
    };
    // what the options ask, as the run's settings; they become the corrector's
    // options by the rule the curve window follows too
    curve::RunSettings settings;
    // in Quantity's order, as the settings keep them
    const struct {
        const char* name;
        const char* unit;
    } uncertaintyOptions[] = {{"--u-t", ", °C"},    {"--u-P", ", kPa"}, {"--u-Pw", ", kPa"},
                              {"--u-r", ""},        {"--u-Vh", ", L"},  {"--u-n", ", r/min"},
                              {"--u-Gf", ", kg/h"}, {"--u-Pe", ", kW"}, {"--u-Me", ", N·m"}};
    static_assert(std::size(uncertaintyOptions) == curve::kUncertainties);
    std::string uncertaintyTexts[std::size(uncertaintyOptions)];
    CLI::Option* uncertaintyGiven[std::size(uncertaintyOptions)];
    for (std::size_t i = 0; i < std::size(uncertaintyOptions); ++i) {
        const std::string name = uncertaintyOptions[i].name;
        uncertaintyGiven[i] =
            app.add_option(name, uncertaintyTexts[i],
                           curve::filledIn(words::translate("batch", "standard uncertainty of %1"),
                                           {name.substr(4)}) +
                               uncertaintyOptions[i].unit)
                ->type_name("U")
                ->group(words::translate("batch", "Uncertainty options (see Uncertainty below)"));
    }

    const CLI::Validator encodingName(
        [](std::string& name) {
            return text::encodingNamed(name)
                       ? std::string()
                       : curve::filledIn(
                             words::translate("batch",
                                              "%1 is not UTF-8, GB18030, UTF-16LE or UTF-16BE"),
                             {"'" + name + "'"});
        },
        "");
    const auto markedUtf8 = [](const std::string& name) {
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return upper == "UTF-8-BOM" || upper == "UTF8-BOM";
    };
    const CLI::Validator outputEncodingName(
        [&markedUtf8](std::string& name) {
            return text::encodingNamed(name) || markedUtf8(name)
                       ? std::string()
                       : curve::filledIn(words::translate("batch", "%1 is not UTF-8, UTF-8-BOM, "
                                                                   "GB18030, UTF-16LE or UTF-16BE"),
                                         {"'" + name + "'"});
        },
        "");
    std::string encoding, outputEncoding, delimiter, decimal;
    app.add_option(
           "--encoding", encoding,
           words::translate("batch",
                            "the input's encoding: UTF-8, GB18030 (or GBK), UTF-16LE, UTF-16BE"))
        ->type_name("ENCODING")
        ->check(encodingName);
    app.add_option("--output-encoding", outputEncoding,
                   words::translate("batch", "the output's, if not the input's; UTF-8-BOM is "
                                             "UTF-8 with the mark spreadsheets need to read it "
                                             "as such"))
        ->type_name("ENCODING")
        ->check(outputEncodingName);
    std::string sheet;
    app.add_option("--sheet", sheet,
                   words::translate("batch", "the sheet of a workbook to read; the first if not "
                                             "given"))
        ->type_name("NAME");
    std::size_t headerLine = 0;
    app.add_option("--header-line", headerLine,
                   words::translate("batch", "the line (a workbook's row) that names the columns; "
                                             "the lines above it are copied; else the first of "
                                             "the first 50 that names them"))
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    const auto oneOf = [](std::vector<std::string> allowed, std::string what) {
        return CLI::Validator(
            [allowed, what](std::string& value) {
                return std::find(allowed.begin(), allowed.end(), value) != allowed.end()
                           ? std::string()
                           : curve::filledIn(words::translate("batch", "%1 is not %2"),
                                             {"'" + value + "'", what});
            },
            "");
    };
    // digits only, so that what CLI11 then converts is a number in range
    const auto wholeNumber = [](int least, std::optional<int> most) {
        return CLI::Validator(
            [least, most](std::string& value) {
                const bool digits = !value.empty() && value.size() <= 9 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                const int number = digits ? std::stoi(value) : 0;
                if (digits && number >= least && (!most || number <= *most))
                    return std::string();
                return most ? curve::filledIn(
                                  words::translate("batch", "%1 is not a whole number "
                                                            "from %2 to %3"),
                                  {"'" + value + "'", std::to_string(least), std::to_string(*most)})
                            : curve::filledIn(words::translate("batch", "%1 is not a whole number "
                                                                        "of %2 or more"),
                                              {"'" + value + "'", std::to_string(least)});
            },
            "");
    };
    app.add_option("--delimiter", delimiter, words::translate("batch", "the separator: , ; or tab"))
        ->type_name("SEP")
        ->check(oneOf({",", ";", "tab", "\t"}, words::translate("batch", ", ; or tab")));
    app.add_option("--decimal", decimal,
                   words::translate("batch", "the decimal mark of the numbers: . or ,"))
        ->type_name("MARK")
        ->check(oneOf({".", ","}, words::translate("batch", ". or ,")));
    std::vector<std::string> columns, ignored;
    app.add_option("--column", columns,
                   words::translate(
                       "batch",
                       "QUANTITY=HEADER: that column gives the quantity (t, P, Pw, r, Vh, n, Gf, "
                       "Pe, Me, td, tw, phi, engine, u_t ... u_Me); may be repeated"))
        ->type_name("Q=HEADER")
        ->allow_extra_args(false);
    app.add_option(
           "--ignore", ignored,
           words::translate("batch", "pass the column HEADER through unread; may be repeated"))
        ->type_name("HEADER")
        ->allow_extra_args(false);
    std::string reportPath, reportLanguage = "zh";
    std::string pwRule = "psychrometer";
    app.add_option("--pw-rule", pwRule,
                   words::translate("batch", "Pw from td, tw, phi: psychrometer (the default: the "
                                             "psychrometer formula with each row's P) or window "
                                             "(the calculator window's helper, which multiplies "
                                             "by phi once more)"))
        ->type_name("RULE")
        ->check(oneOf({"psychrometer", "window"},
                      words::translate("batch", "psychrometer or window")));
    app.add_option(
           "--report", reportPath,
           words::translate("batch",
                            "also write the run's report, A4: a .pdf file, or the pages as .svg or "
                            ".png files (the first under FILE, the others numbered beside it)"))
        ->type_name("FILE");
    app.add_option(
           "--report-language", reportLanguage,
           words::translate("batch",
                            "the report's language: zh (Simplified Chinese, the default) or en"))
        ->type_name("LANG")
        ->check(oneOf({"zh", "en"}, words::translate("batch", "zh or en")));

    std::string languageName;
    app.add_option(
           "--language", languageName,
           words::translate("batch",
                            "the language of the help, the messages and the advice: zh (Simplified "
                            "Chinese) or en; by default that of the locale"))
        ->type_name("LANG")
        ->check(oneOf({"zh", "en"}, words::translate("batch", "zh or en")));
    // what was tested, for the report's header; a key: value block above the
    // input's header gives the same, and these win over it
    report::Identification identification;
    const struct {
        const char* name;
        std::string* field;
        const char* help;
    } identificationOptions[] = {
        {"--title", &identification.title,
         QT_TRANSLATE_NOOP("batch", "the report's title; else the input's title line")},
        {"--engine-model", &identification.engineModel,
         QT_TRANSLATE_NOOP("batch", "the engine model tested, for the report")},
        {"--engine-serial", &identification.engineSerial,
         QT_TRANSLATE_NOOP("batch", "the engine's serial number, for the report")},
        {"--maker", &identification.maker,
         QT_TRANSLATE_NOOP("batch", "the engine's maker, for the report")},
        {"--fuel", &identification.fuel,
         QT_TRANSLATE_NOOP("batch", "the fuel used, for the report")},
        {"--bench", &identification.bench,
         QT_TRANSLATE_NOOP("batch", "the test bench, for the report")},
        {"--test-date", &identification.testDate,
         QT_TRANSLATE_NOOP("batch", "the date of the test, for the report")},
        {"--operator", &identification.operatorName,
         QT_TRANSLATE_NOOP("batch", "who ran the test, for the report")},
        {"--remarks", &identification.remarks,
         QT_TRANSLATE_NOOP("batch", "remarks printed in the report's header")},
    };
    for (const auto& option : identificationOptions)
        app.add_option(option.name, *option.field, words::translate("batch", option.help))
            ->type_name("TEXT");
    report::Layout reportLayout;
    std::string reportSort = "file";
    app.add_option("--report-max-rows", reportLayout.maxRows,
                   words::translate("batch", "above this many rows the report's table prints "
                                             "every k-th row (the chart draws them all); "
                                             "default 500"))
        ->type_name("N")
        ->check(wholeNumber(1, std::nullopt));
    app.add_flag("--report-detail", reportLayout.detail,
                 words::translate("batch", "the report's table also shows fm and its regime"));
    app.add_option("--report-sort", reportSort,
                   words::translate("batch", "the report's chart: file (each sweep a line of its "
                                             "own, the default) or n (one line sorted by speed)"))
        ->type_name("ORDER")
        ->check(oneOf({"file", "n"}, words::translate("batch", "file or n")));
    app.add_option("--report-dpi", reportLayout.dotsPerInch,
                   words::translate("batch", "the resolution of a PNG report; default 150"))
        ->type_name("DPI")
        ->check(wholeNumber(72, 600));

    try {
        app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
    } catch (const CLI::ParseError& e) {
        // --help and --version come through here too, with a zero code
        if (e.get_exit_code() == 0)
            return app.exit(e) == 0 ? kAllRowsCorrected : kCannotRun;
        complain(commandLineError(e));
        std::cerr << words::translate("batch", "Run with --help for more information.") << '\n';
        return kCannotRun;
    }

    reportLayout.sortByN = reportSort == "n";
    settings.pwRule = pwRule == "window" ? curve::PwRule::Window : curve::PwRule::Psychrometer;
    if (!engine.empty())
        settings.engine = curve::engineNamed(engine);
    std::string* siteValues[] = {&t, &P, &Pw, &r, &Vh};
    static_assert(std::size(siteOptions) == curve::kConditions);
    for (std::size_t i = 0; i < std::size(siteOptions); ++i)
        if (siteOptions[i]->count() > 0)
            settings.conditions[i] = *siteValues[i];
    for (std::size_t i = 0; i < std::size(uncertaintyOptions); ++i)
        if (uncertaintyGiven[i]->count() > 0)
            settings.uncertainties[i] = uncertaintyTexts[i];
    for (const std::string& mapping : columns) {
        const std::size_t equals = mapping.find('=');
        if (equals == std::string::npos) {
            complain(curve::filledIn(
                words::translate("batch", "--column %1: write QUANTITY=HEADER, as in --column t=T"),
                {mapping}));
            return kCannotRun;
        }
        settings.columns.emplace_back(mapping.substr(0, equals), mapping.substr(equals + 1));
    }
    settings.ignored = ignored;
    if (!encoding.empty())
        settings.encoding = text::encodingNamed(encoding);
    if (markedUtf8(outputEncoding)) {
        settings.outputEncoding = text::Encoding::Utf8;
        settings.outputByteOrderMark = true;
    } else if (!outputEncoding.empty()) {
        settings.outputEncoding = text::encodingNamed(outputEncoding);
    }
    settings.sheet = sheet;
    if (headerLine > 0)
        settings.headerLine = headerLine;
    if (!delimiter.empty())
        settings.separator = delimiter == "tab" ? '\t' : delimiter[0];
    if (!decimal.empty())
        settings.decimalMark = decimal[0];
    const curve::RunOptions options = settings.runOptions(&words::curveWords());
    curve::FileOptions file = settings.fileOptions(output);

    std::optional<cli::SpooledInput> spooled; // outlives the stream that reads it
    std::ifstream inputFile;
    std::istream* in = &std::cin;
    std::optional<platform::FileStatus> inputStatus;
    const std::string inputWords =
        input == "-" ? words::translate("batch", "standard input") : "'" + input + "'";
    if (input != "-") {
        std::error_code ignoredError;
        if (std::filesystem::is_directory(platform::pathOf(input), ignoredError)) {
            complain(curve::filledIn(words::translate("batch", "cannot read %1: it is a folder"),
                                     {"'" + input + "'"}));
            return kCannotRun;
        }
        try {
            inputStatus = platform::statusOf(input);
        } catch (const platform::Failure&) {
            // read all the same; only the progress and the same-file check go without
        }
        if (cli::readable(inputStatus))
            inputFile.open(platform::pathOf(input), std::ios::binary);
        if (cli::readable(inputStatus) && !inputFile) {
            complain(curve::filledIn(
                words::translate("batch", "cannot read %1: %2"),
                {"'" + input + "'", words::translate("curve", platform::reasonOf(errno).c_str())}));
            return kCannotRun;
        }
        in = &inputFile;
    } else {
        inputStatus = platform::statusOfStandardInput();
    }
    if (!cli::readable(inputStatus)) {
        complain(curve::filledIn(words::translate("batch", "cannot read %1: it is a device, not a "
                                                           "file, a pipe or a terminal"),
                                 {inputWords}));
        return kCannotRun;
    }
    const bool regularInput =
        inputStatus && inputStatus->kind == platform::FileStatus::Kind::Regular;
    std::uint64_t inputSize = regularInput ? inputStatus->size : 0;

    Progress progress([&]() -> double {
        if (inputSize == 0)
            return -1;
        const long long at = in == &std::cin ? platform::standardInputPosition()
                                             : static_cast<long long>(inputFile.tellg());
        return at < 0 ? -1 : static_cast<double>(at) / static_cast<double>(inputSize);
    });
    file.started = [](const std::string& description) { complain(description); };
    bool readingTold = false;
    file.progress = [&progress, &readingTold](std::size_t rows) {
        if (!std::exchange(readingTold, true))
            stopForTestAt("reading");
        progress.update(rows);
        return true;
    };

    try {
        // the report's files are outputs too: none may be the input, the CSV or another
        output::Outputs outputs(input, inputStatus);
        if (output != "-")
            outputs.claim(output);
        std::unique_ptr<BatchReport> runReport;
        if (!reportPath.empty()) {
            outputs.claim(reportPath);
            if (reportHasPageFiles(reportPath))
                outputs.claimPagesOf(reportPath);
            runReport = makeReport(reportPath, reportLanguage == "en", input, FENQUAR_VERSION,
                                   identification, reportLayout);
        }
        output::Target target(output, inputStatus);
        // the run's temporaries beside the output, where it is a file
        file.temporaryFolder = target.folder();
        // the outputs are known to be writable before a pipe is read to its end
        if (!regularInput) {
            spooled.emplace(*in, target.folder());
            inputFile.close();
            inputFile.clear();
            inputFile.open(platform::pathOf(spooled->path()), std::ios::binary);
            if (!inputFile)
                throw csv::ReadError(QT_TRANSLATE_NOOP("batch", "cannot read the input"), {},
                                     "batch");
            in = &inputFile;
            std::error_code ignoredError;
            const auto size =
                std::filesystem::file_size(platform::pathOf(spooled->path()), ignoredError);
            inputSize = ignoredError ? 0 : size;
        }
        const curve::RunSummary summary =
            curve::correctCurve(*in, target.stream(), options, runReport.get(), file);
        if (runReport) {
            const int pages = runReport->write([&outputs, &reportPath](const std::string& path) {
                const std::string temporary = outputs.stage(path);
                if (path == reportPath)
                    stopForTestAt("report");
                return temporary;
            });
            // the pages of an earlier, longer report go with it
            if (reportHasPageFiles(reportPath)) {
                std::error_code ignoredError;
                for (int page = pages + 1; std::filesystem::exists(
                         platform::pathOf(output::pageName(reportPath, page)), ignoredError);
                     ++page)
                    outputs.removeAtCommit(output::pageName(reportPath, page));
            }
        }
        if (regularInput && cli::changedWhileRead(input, *inputStatus))
            throw csv::ReadError(QT_TRANSLATE_NOOP("batch", "the file changed while it was read; "
                                                            "run again once it is complete"),
                                 {}, "batch");
        // the CSV and the report take their names together
        outputs.commit(&target, [] { stopForTestAt("renaming"); });
        std::cerr << progress.lineStart();
        if (!summary.summaryLines.empty()) {
            std::string lines;
            for (std::size_t line : summary.summaryLines)
                lines += (lines.empty() ? "" : ", ") + std::to_string(line);
            complain(curve::filledIn(
                summary.summaryLines.size() == 1
                    ? words::translate("batch", "line %1: summary rows (平均, Total ...), copied "
                                                "without figures and not counted")
                    : words::translate("batch", "lines %1: summary rows (平均, Total ...), copied "
                                                "without figures and not counted"),
                {lines}));
        }
        std::cerr << curve::filledIn(words::translate("batch", "%1 rows, %2 failed"),
                                     {std::to_string(summary.rows), std::to_string(summary.failed)})
                  << '\n';
        return summary.failed == 0 ? kAllRowsCorrected : kSomeRowsFailed;
    } catch (const csv::ReadError& e) {
        std::cerr << progress.lineStart();
        complain(curve::filledIn(words::translate("batch", "%1: %2"),
                                 {inputWords, words::messageText(e)}));
    } catch (const curve::PhrasedError& e) {
        // a run that cannot start, an output refused or that cannot be written, the report
        std::cerr << progress.lineStart();
        complain(words::messageText(e));
    } catch (const std::bad_alloc&) {
        // every temporary's guard has removed it on the way here
        std::cerr << progress.lineStart();
        complain(words::translate("batch", "not enough memory for the run"));
    } catch (const std::exception& e) {
        std::cerr << progress.lineStart();
        complain(curve::filledIn(words::translate("batch", "the run failed: %1"), {e.what()}));
    }
    return kCannotRun;
}
