// fenquar-batch, as a function the program main calls: read the command line,
// open the input, claim the outputs, run, write the report, say the summary.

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
#include "batch_options.h"
#include "batch_report.h"
#include "compare_command.h"
#include "refusal_words.h"

#include "csv.h"
#include "curve_words.h"
#include "input_checks.h"
#include "output.h"
#include "phrased.h"
#include "platform/platform.h"
#include "run.h"
#include "run_refused.h"
#include "run_settings.h"
#include "words.h"

namespace {

using cli::complain;
using cli::kAllRowsCorrected;
using cli::kCannotRun;
using cli::kSomeRowsFailed;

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
namespace {

using cli::Input;

// The -o file and the report's files claimed (none may be the input or
// another), and the report that will be written, if asked for.
std::unique_ptr<cli::BatchReport> claimOutputs(output::Outputs& outputs,
                                               const cli::BatchRequest& request) {
    if (request.output != "-")
        outputs.claim(request.output);
    if (request.reportPath.empty())
        return nullptr;
    outputs.claim(request.reportPath);
    if (cli::reportHasPageFiles(request.reportPath))
        outputs.claimPagesOf(request.reportPath);
    return cli::makeReport(request.reportPath, request.reportInEnglish, request.input,
                           FENQUAR_VERSION, request.identification, request.reportLayout);
}

void writeReport(cli::BatchReport& runReport, output::Outputs& outputs,
                 const std::string& reportPath) {
    const int pages = runReport.write([&outputs, &reportPath](const std::string& path) {
        const std::string temporary = outputs.stage(path);
        if (path == reportPath)
            stopForTestAt("report");
        return temporary;
    });
    // the pages of an earlier, longer report go with it
    cli::dropEarlierPages(outputs, reportPath, pages);
}

// The summary rows and the count of rows and failures, on standard error; the exit status.
int saySummary(const curve::RunSummary& summary, const Progress& progress) {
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
}

// The run from the opened input to the outputs with their names; the exit status.
int run(const cli::BatchRequest& request, Input& input) {
    const curve::RunOptions options = request.settings.runOptions(&words::curveWords());
    curve::FileOptions file = request.settings.fileOptions(request.output);
    file.threads = request.threads;
    file.xls.program = request.xlsReader;
    if (request.input != "-") { // a text's output workbook has its sheet named after the file
        file.outputSheet = request.input.substr(request.input.find_last_of("/\\") + 1);
        file.outputSheet = file.outputSheet.substr(0, file.outputSheet.rfind('.'));
    }
    Progress progress([&input] { return input.fractionRead(); });
    file.started = [](const std::string& description) { complain(description); };
    bool readingTold = false;
    file.progress = [&progress, &readingTold](std::size_t rows) {
        if (!std::exchange(readingTold, true))
            stopForTestAt("reading");
        progress.update(rows);
        return true;
    };
    try {
        output::Outputs outputs(input.name, input.status);
        std::unique_ptr<cli::BatchReport> runReport = claimOutputs(outputs, request);
        output::Target target(request.output, input.status);
        // the run's temporaries beside the output, where it is a file
        file.temporaryFolder = target.folder();
        // the outputs are known to be writable before a pipe is read to its end
        if (!input.regular())
            cli::spool(input, target.folder());
        const curve::RunSummary summary =
            curve::correctCurve(*input.in, target.stream(), options, runReport.get(), file);
        if (runReport)
            writeReport(*runReport, outputs, request.reportPath);
        curve::refuseIfChanged(input.name, input.status);
        // the CSV and the report take their names together
        outputs.commit(&target, [] { stopForTestAt("renaming"); });
        return saySummary(summary, progress);
    } catch (const curve::InputError& e) {
        std::cerr << progress.lineStart();
        complain(
            curve::filledIn(words::translate("batch", "%1: %2"), {input.named(), cli::said(e)}));
    } catch (const curve::PhrasedError& e) {
        // a run that cannot start, an output refused or that cannot be written, the report
        std::cerr << progress.lineStart();
        complain(cli::said(e));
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

} // namespace

int cli::runBatch(int argc, char** argv, const std::string& xlsReader) {
    platform::prepareStandardStreams();
    std::ios::sync_with_stdio(false);
    words::use(languageAsked(argc, argv).value_or(words::languageOfDesktop()));
    // in UTF-8 whatever the system's code page
    ParsedCommandLine parsed = parseCommandLine(platform::arguments(argc, argv));
    if (!parsed.request)
        return parsed.status;
    parsed.request->xlsReader = xlsReader;
    if (!parsed.request->compared.empty())
        return runComparison(*parsed.request);
    try {
        curve::checkOutputName(parsed.request->output);
    } catch (const curve::PhrasedError& e) {
        complain(words::messageText(e));
        return kCannotRun;
    }
    Input input;
    input.name = parsed.request->input;
    if (!cli::openInput(input))
        return kCannotRun;
    return run(*parsed.request, input);
}
