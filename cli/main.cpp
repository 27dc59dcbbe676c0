// fenquar-batch: the correction factor of the window for every row of a CSV file.

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "csv.h"
#include "run.h"
#include "run_report.h"

namespace {

// These three values follow the exit status that the footer below describes to the user.
constexpr int kAllRowsCorrected = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kCannotRun = 2;

constexpr const char* kDescription =
    "Corrects a measured curve: for every row of a CSV file, the correction factor X of\n"
    "the equal-fuel-quantity method (QC/T 524-1999) exactly as the Fenquar window shows it,\n"
    "and the corrected power and torque.";

// CLI11 prints this after the options in --help. It spells out the column names and the columns
// appended to each row.
constexpr const char* kFooter = R"(
Columns are found by their names in the header line, in any order:
  engine          gasoline or diesel (also 汽油机, 柴油机)
  t P Pw r Vh     intake temperature (°C), site pressure (kPa), water-vapour partial
                  pressure (kPa), boost ratio (1 without charging), displacement (L);
                  each may be given once as an option instead of a column; a column,
                  when the file has one, wins over the option
  n Gf            speed (r/min) and fuel consumption (kg/h) of the point
  Pe Me           optional: measured effective power (kW) and torque (N·m)
  td tw phi       optional psychrometer readings (°C, °C, %): where Pw is empty or has
                  no column, Pw comes from them as from the window's helper, rounded to
                  two decimals as closing the helper does
Other columns are passed through.

Each row is written back with, after its own columns:
  X               the text the window shows for the same inputs, to the digit
  Peo Meo         X·Pe and X·Me when the input has Pe and Me: the single-precision X
                  times the value as read, in extended precision, to 15 digits
  fm regime       diesel engine factor and its rule: fixed-low, linear or fixed-high
  advice          what is out of range: t outside 10 to 40 °C, dry-air pressure
                  ps = P - Pw outside 80 to 110 kPa, X outside 0.9 to 1.1; "r below 1"
                  for a gasoline engine
  error           why the row has no figures: the window's error message, or
                  "非增压柴油机r=1；增压柴油机r>1" for a diesel row whose r is below 1
Numbers use "." as the decimal separator, whatever the locale. The output keeps the
input's byte-order mark and line ends.

Exit status: 0 every row corrected; 1 some rows failed (see their error column; the
count is on standard error); 2 bad options, unreadable input or missing columns, and
then no output file is written or replaced.)";

// Each message is one line on standard error, prefixed with the program's name.
void complain(const std::string& message) {
    std::cerr << "fenquar-batch: " << message << '\n';
}

// The output goes to a temporary file beside the target and takes its name only
// when the run has finished, so a failed run never leaves half a file.
class OutputFile {
public:
    // `target` is the final path. Nothing is created until open() is called.
    explicit OutputFile(std::string target) : target_(std::move(target)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // When commit() has not cleared the temporary name, because the run threw or commit itself
    // failed, the half-written file is removed and the target is left as it was.
    ~OutputFile() {
        if (!temporary_.empty())
            std::remove(temporary_.c_str());
    }

    // Throws csv::WriteError.
    std::ostream& open() {
        // For a target such as "out/res.csv" the pattern is "out/.res.csv.XXXXXX". The file is
        // hidden and sits in the same folder, so the rename in commit stays within one file
        // system.
        const std::filesystem::path target(target_);
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        // mkstemp rewrites the XXXXXX in place, so it needs a writable buffer that ends in a NUL.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0)
            throw csv::WriteError("cannot write '" + target_ + "': " + std::strerror(errno));
        temporary_ = name.data();
        // mkstemp makes the file private; give it the mode a new file would get
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        // The descriptor is only used to create the file. The stream then reopens it by name, in
        // binary mode so that line ends are written as given.
        close(fd);
        stream_.open(temporary_, std::ios::binary | std::ios::trunc);
        if (!stream_)
            throw csv::WriteError("cannot write '" + target_ + "'");
        return stream_;
    }

    void commit() {
        // Closing flushes the buffer. A write error that stayed hidden in the buffer shows here,
        // before the rename could replace the target.
        stream_.close();
        if (!stream_)
            throw csv::WriteError("cannot write '" + target_ + "'");
        // rename replaces an existing target. The old file stays whole until this line succeeds.
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
            throw csv::WriteError("cannot write '" + target_ + "': " + std::strerror(errno));
        // Clearing the name keeps the destructor from deleting the file that now holds the
        // target's name.
        temporary_.clear();
    }

private:
    std::string target_;
    std::string temporary_;
    std::ofstream stream_;
};

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);

    CLI::App app{kDescription, "fenquar-batch"};
    app.footer(kFooter);
    app.set_version_flag("--version", "fenquar-batch " FENQUAR_VERSION);

    std::string input = "-";
    std::string output = "-";
    app.add_option("input", input, "CSV file to correct; - or nothing reads standard input")
        ->type_name("FILE");
    app.add_option("-o,--output", output, "where to write the result; - is standard output")
        ->type_name("FILE");

    std::string engine;
    // The check passes when the returned text is empty. "gasoline|diesel" is the text help shows
    // for the option's values.
    const CLI::Validator engineName(
        [](std::string& name) {
            return batch::engineNamed(name) ? std::string()
                                            : "'" + name + "' is not gasoline or diesel";
        },
        "gasoline|diesel");
    app.add_option("--engine", engine, "engine type for rows without an engine column")
        ->type_name("ENGINE")
        ->check(engineName);
    std::string t, P, Pw, r, Vh;
    // This array is parallel to siteValues and siteTargets further down. The order t, P, Pw, r, Vh
    // must be the same in all three.
    CLI::Option* siteOptions[] = {
        app.add_option("--t", t, "intake air temperature, °C")->type_name("NUMBER"),
        app.add_option("--P", P, "site atmospheric pressure, kPa")->type_name("NUMBER"),
        app.add_option("--Pw", Pw, "water-vapour partial pressure, kPa")->type_name("NUMBER"),
        app.add_option("--r", r, "boost ratio, 1 without charging")->type_name("NUMBER"),
        app.add_option("--Vh", Vh, "total displacement, L")->type_name("NUMBER"),
    };

    std::string reportPath, reportLanguage = "zh";
    app.add_option("--report", reportPath,
                   "also write the run's report, A4: a .pdf file, or the pages as .svg or .png "
                   "files (the first under FILE, the others numbered beside it)")
        ->type_name("FILE");
    app.add_option("--report-language", reportLanguage,
                   "the report's language: zh (Simplified Chinese, the default) or en")
        ->type_name("LANG")
        ->check(CLI::IsMember({"zh", "en"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version come through here too, with a zero code
        return app.exit(e) == 0 ? kAllRowsCorrected : kCannotRun;
    }

    batch::RunOptions options;
    // An engine left empty keeps options.engine unset, so each row must then give its own engine
    // column.
    if (!engine.empty())
        options.engine = batch::engineNamed(engine);
    std::string* siteValues[] = {&t, &P, &Pw, &r, &Vh};
    std::optional<std::string>* siteTargets[] = {&options.t, &options.P, &options.Pw, &options.r,
                                                 &options.Vh};
    // Only the options actually given set their optional. The others stay empty, so a column or
    // the missing-column error decides.
    for (std::size_t i = 0; i < std::size(siteOptions); ++i)
        if (siteOptions[i]->count() > 0)
            *siteTargets[i] = *siteValues[i];

    std::ifstream file;
    std::istream* in = &std::cin;
    if (input != "-") {
        std::error_code ignored;
        // The folder is checked first so the message can say so. An error from the check counts as
        // "not a folder", and the open below then reports it.
        if (std::filesystem::is_directory(input, ignored)) {
            complain("cannot read '" + input + "': it is a folder");
            return kCannotRun;
        }
        // The file is read in binary mode so its byte-order mark and line ends reach the parser
        // unchanged.
        file.open(input, std::ios::binary);
        if (!file) {
            complain("cannot read '" + input + "': " + std::strerror(errno));
            return kCannotRun;
        }
        in = &file;
    }

    try {
        // The report is built before the run because it receives the rows as they are corrected.
        // Without --report the pointer stays null and the run gets no report.
        std::unique_ptr<report::RunReport> runReport;
        if (!reportPath.empty())
            runReport = std::make_unique<report::RunReport>(
                reportPath,
                reportLanguage == "en" ? report::Language::English : report::Language::Chinese,
                input, FENQUAR_VERSION);
        batch::RunSummary summary;
        // Standard output is written directly, with no temporary file, so rows already written
        // stay written if the run fails.
        if (output == "-") {
            summary = batch::correctCurve(*in, std::cout, options, runReport.get());
        } else {
            OutputFile target(output);
            summary = batch::correctCurve(*in, target.open(), options, runReport.get());
            // The CSV takes its name before the report is written, so the report is written only
            // after the output is in place.
            target.commit();
        }
        if (runReport)
            runReport->write();
        // Prints, for example, "12 rows, 1 failed"; that run then exits with 1.
        std::cerr << summary.rows << " rows, " << summary.failed << " failed\n";
        return summary.failed == 0 ? kAllRowsCorrected : kSomeRowsFailed;
    } catch (const batch::UsageError& e) {
        complain(e.what());
    } catch (const csv::ReadError& e) {
        // A read error names its source: "standard input" for "-", otherwise the quoted path.
        complain((input == "-" ? std::string("standard input") : "'" + input + "'") + ": " +
                 e.what());
    } catch (const csv::WriteError& e) {
        complain(e.what());
    } catch (const report::Error& e) {
        complain(e.what());
    }
    return kCannotRun;
}
