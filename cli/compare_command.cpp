// fenquar-batch --compare: open every file, claim the output, correct each file
// as a single run keeping its points, compare, say what was left out, write.

#include "compare_command.h"
#include "refusal_words.h"

#include <iostream>
#include <memory>
#include <new>
#include <streambuf>
#include <string>
#include <vector>

#include "batch_input.h"
#include "batch_report.h"
#include "comparison.h"
#include "comparison_table.h"
#include "csv.h"
#include "curve_words.h"
#include "input_checks.h"
#include "input_error.h"
#include "output.h"
#include "phrased.h"
#include "run.h"
#include "run_points.h"
#include "words.h"

namespace cli {

namespace {

// The single run's CSV, which a comparison does not keep.
class Discarded : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// A run's points, and what it found in its file (the output follows the base's
// separator, decimal mark and line ends).
class ComparedRunOf : public curve::RunPointCollector {
public:
    void described(const curve::RunDescription& description) override {
        description_ = description;
    }
    const curve::RunDescription& description() const { return description_; }

private:
    curve::RunDescription description_;
};

std::string say(const char* pattern, const std::vector<std::string>& arguments) {
    return curve::filledIn(words::translate("batch", pattern), arguments);
}

// The file corrected as a single run: its rows to `run`; false, said on
// standard error, when it cannot be read or run.
bool correctFile(const ComparedFile& compared, Input& input, const BatchRequest& request,
                 curve::RunObserver& run, bool& rowsFailed) {
    const curve::RunOptions options = compared.settings.runOptions(&words::curveWords());
    curve::FileOptions file = compared.settings.fileOptions();
    file.threads = request.threads;
    file.xls.program = request.xlsReader;
    file.started = [&input](const std::string& description) {
        complain(say(QT_TRANSLATE_NOOP("batch", "%1: %2"), {input.named(), description}));
    };
    try {
        Discarded discarded;
        std::ostream out(&discarded);
        const curve::RunSummary summary = curve::correctCurve(*input.in, out, options, &run, file);
        curve::refuseIfChanged(input.name, input.status);
        complain(say(
            QT_TRANSLATE_NOOP("batch", "%1: %2"),
            {input.named(), say(QT_TRANSLATE_NOOP("batch", "%1 rows, %2 failed"),
                                {std::to_string(summary.rows), std::to_string(summary.failed)})}));
        rowsFailed = rowsFailed || summary.failed > 0;
        return true;
    } catch (const curve::PhrasedError& e) { // unreadable, or a run that cannot start
        complain(say(QT_TRANSLATE_NOOP("batch", "%1: %2"), {input.named(), cli::said(e)}));
    } catch (const std::bad_alloc&) {
        complain(words::translate("batch", "not enough memory for the run"));
    } catch (const std::exception& e) {
        complain(say(
            QT_TRANSLATE_NOOP("batch", "%1: %2"),
            {input.named(), say(QT_TRANSLATE_NOOP("batch", "the run failed: %1"), {e.what()})}));
    }
    return false;
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// The runs left out and the speeds given twice, on standard error. Returns
// whether every run was compared.
bool sayLeftOut(const curve::Comparison& comparison) {
    bool allCompared = true;
    for (std::size_t r = 0; r < comparison.runs.size(); ++r) {
        const curve::RunComparison& run = comparison.runs[r];
        if (r > 0 && !run.overlaps) {
            complain(
                say(QT_TRANSLATE_NOOP(
                        "batch", "%1 has no speed within the base's: left out of the differences"),
                    {quoted(run.name)}));
            allCompared = false;
        }
        if (!run.repeatedSpeeds.empty()) {
            std::string speeds;
            for (const std::string& n : run.repeatedSpeeds)
                speeds += (speeds.empty() ? "" : ", ") + n;
            complain(say(
                QT_TRANSLATE_NOOP(
                    "batch", "%1: speeds given more than once (%2): the later point is compared"),
                {quoted(run.name), speeds}));
        }
    }
    return allCompared;
}

// Every file opened, and the output claimed: none of them may be the output.
bool openAll(const BatchRequest& request, std::vector<std::unique_ptr<Input>>& inputs) {
    for (const ComparedFile& file : request.compared) {
        auto& input = inputs.emplace_back(std::make_unique<Input>());
        input->name = file.path;
        if (!openInput(*input))
            return false;
        if (request.output != "-") {
            output::Outputs outputs(input->name, input->status);
            outputs.claim(request.output); // throws Refused for the input itself
        }
    }
    return true;
}

// With --report: its files claimed beside the output (none may be an input,
// the output or another), and the report that will gather the runs' rows.
std::unique_ptr<ComparisonBatchReport>
claimReport(output::Outputs& outputs, const BatchRequest& request,
            const std::vector<std::unique_ptr<Input>>& inputs) {
    if (request.reportPath.empty())
        return nullptr;
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        try {
            outputs.claim(inputs[i]->name);
        } catch (const output::Refused&) {
            // the base itself or one claimed before: the report may not be it already
        }
    }
    if (request.output != "-")
        outputs.claim(request.output);
    outputs.claim(request.reportPath);
    if (reportHasPageFiles(request.reportPath))
        outputs.claimPagesOf(request.reportPath);
    return makeComparisonReport(request.reportPath, request.reportInEnglish, FENQUAR_VERSION,
                                request.identification, request.reportLayout);
}

} // namespace

int runComparison(const BatchRequest& request) {
    try {
        curve::checkOutputName(request.output);
        std::vector<std::unique_ptr<Input>> inputs;
        if (!openAll(request, inputs))
            return kCannotRun;
        output::Outputs outputs(inputs.front()->name, inputs.front()->status);
        const std::unique_ptr<ComparisonBatchReport> report = claimReport(outputs, request, inputs);
        output::Target target(request.output, inputs.front()->status);
        std::vector<ComparedRunOf> runs(request.compared.size());
        bool rowsFailed = false;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            curve::RunObserver& observer =
                report ? report->addRun(inputs[i]->name, runs[i]) : runs[i];
            if (!correctFile(request.compared[i], *inputs[i], request, observer, rowsFailed))
                return kCannotRun;
        }
        std::vector<curve::ComparedRun> compared;
        for (std::size_t i = 0; i < runs.size(); ++i)
            compared.push_back(runs[i].compared(request.compared[i].name));
        const curve::RunDescription& base = runs.front().description();
        const curve::Comparison comparison = curve::compareRuns(compared, runs.front().format());
        const bool allCompared = sayLeftOut(comparison);
        if (!comparison.runs.front().overlaps) {
            complain(words::translate("batch", "no other run has a speed within the base's: "
                                               "nothing to compare"));
            return kCannotRun;
        }
        const curve::ComparisonTable table = curve::comparisonTable(comparison);
        curve::writeComparison(table, target.stream(), base, curve::workbookNamed(request.output),
                               target.folder());
        if (report) {
            const int pages =
                report->write(comparison, runs.front().format(),
                              [&outputs](const std::string& path) { return outputs.stage(path); });
            dropEarlierPages(outputs, request.reportPath, pages);
        }
        // the table and the report take their names together
        outputs.commit(&target);
        complain(say(QT_TRANSLATE_NOOP("batch", "%1 runs compared at %2 common speeds"),
                     {std::to_string(compared.size()), std::to_string(comparison.rows.size())}));
        return rowsFailed || !allCompared ? kSomeRowsFailed : kAllRowsCorrected;
    } catch (const curve::PhrasedError& e) {
        // an output refused or that cannot be written
        complain(words::messageText(e));
    } catch (const std::bad_alloc&) {
        complain(words::translate("batch", "not enough memory for the run"));
    } catch (const std::exception& e) {
        complain(say(QT_TRANSLATE_NOOP("batch", "the run failed: %1"), {e.what()}));
    }
    return kCannotRun;
}

} // namespace cli
