/*
 * Adapts the report library to the batch program by wrapping the run report and the comparison
 * report behind BatchReport and ComparisonBatchReport. Any report::Error raised while a report is
 * made or written becomes a ReportError with a translatable message. In a comparison,
 * BothObservers sends each run's rows to the comparison report and to the caller's own observer.
 * dropEarlierPages clears page files left behind by an earlier, longer report.
 */
#include "batch_report.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "comparison_report.h"
#include "run_report.h"

namespace cli {

namespace {

// Only NotAReportFile and NoSvg have their own wording and return inside the switch. CannotWrite
// falls through to the messages below, which add the library's reason when it gave one.
ReportError reportError(const report::Error& e) {
    const std::string file = "'" + e.path() + "'";
    switch (e.kind()) {
    case report::Error::Kind::NotAReportFile:
        return ReportError(
            QT_TRANSLATE_NOOP("batch", "the report must be a .pdf, .svg or .png file: %1"), {file});
    case report::Error::Kind::NoSvg:
        return ReportError(
            QT_TRANSLATE_NOOP("batch",
                              "this build writes the report as .pdf or .png, not .svg: %1"),
            {file});
    case report::Error::Kind::CannotWrite:
        break;
    }
    if (e.reason().empty())
        return ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1"), {file});
    return ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1: %2"), {file, e.reason()});
}

class Report : public BatchReport {
public:
    Report(const std::string& path, bool english, const std::string& inputName,
           const std::string& version, const report::Identification& identification,
           const report::Layout& layout)
        : report_(path, english ? report::Language::English : report::Language::Chinese, inputName,
                  version, identification, layout) {}

    void row(const curve::RowView& row) override { report_.row(row); }
    void preamble(std::string_view line) override { report_.preamble(line); }
    void described(const curve::RunDescription& d) override { report_.described(d); }
    // Rethrowing as ReportError means callers only have to catch one error type, whether the
    // failure happened while making the report or while writing it.
    int write(const Placement& place) override {
        try {
            return report_.write(place);
        } catch (const report::Error& e) {
            throw reportError(e);
        }
    }

private:
    // Owned by value, so the report lives and dies with this wrapper.
    report::RunReport report_;
};

// The title and remarks are the report's; the rest says what was tested in every run.
report::Identification reportOwn(const report::Identification& identification) {
    // It starts from a default Identification, so only the title and remarks are carried over and
    // every other field keeps its default.
    report::Identification own;
    own.title = identification.title;
    own.remarks = identification.remarks;
    return own;
}

// A run's rows to the report and to the points kept for the comparison.
class BothObservers : public curve::RunObserver {
public:
    BothObservers(curve::RunObserver& a, curve::RunObserver& b) : a_(a), b_(b) {}
    // Each call goes to `a` first and then to `b`, always in that order. The same holds for every
    // forwarding method below.
    void row(const curve::RowView& row) override {
        a_.row(row);
        b_.row(row);
    }
    void header(std::span<const std::string_view> names,
                std::span<const curve::ResultColumn> results) override {
        a_.header(names, results);
        b_.header(names, results);
    }
    void units(std::span<const std::string_view> fields) override {
        a_.units(fields);
        b_.units(fields);
    }
    void preamble(std::string_view line) override {
        a_.preamble(line);
        b_.preamble(line);
    }
    void described(const curve::RunDescription& d) override {
        a_.described(d);
        b_.described(d);
    }

private:
    // These are references, not owned objects, so both observers must outlive this one.
    curve::RunObserver &a_, &b_;
};

class ComparisonReport : public ComparisonBatchReport {
public:
    ComparisonReport(const std::string& path, bool english, const std::string& version,
                     const report::Identification& identification, const report::Layout& layout)
        : runId_(identification),
          report_(path, english ? report::Language::English : report::Language::Chinese, version,
                  reportOwn(identification), layout) {
        // The comparison report already holds the title and remarks once, through reportOwn.
        // Clearing them here leaves runId_ with only what was tested, which is then given to each
        // run.
        runId_.title.clear();
        runId_.remarks.clear();
    }

    curve::RunObserver& addRun(const std::string& inputName,
                               curve::RunObserver& alongside) override {
        // Keeping every BothObservers in runs_ keeps the returned reference valid for as long as
        // this report exists. Because the vector holds unique_ptr, the objects do not move when it
        // grows.
        runs_.push_back(
            std::make_unique<BothObservers>(report_.addRun(inputName, runId_), alongside));
        return *runs_.back();
    }
    int write(const curve::Comparison& comparison, const calc::NumberFormat& format,
              const BatchReport::Placement& place) override {
        try {
            return report_.write(comparison, format, place);
        } catch (const report::Error& e) {
            throw reportError(e);
        }
    }

private:
    report::Identification runId_; // what was tested, the same for every run
    report::ComparisonReport report_;
    std::vector<std::unique_ptr<BothObservers>> runs_;
};

} // namespace

// Works only for formats written as one file per page. It queues removal of the existing page
// files numbered after `pages`, stopping at the first number that has no file. For example, with
// pages=2 and files for pages 3 and 4, both are removed; if page 3 is missing, page 4 stays.
void dropEarlierPages(output::Outputs& outputs, const std::string& reportPath, int pages) {
    if (!reportHasPageFiles(reportPath))
        return;
    // When exists fails it reports false, so an error ends the loop rather than stopping the run.
    std::error_code ignoredError;
    for (int page = pages + 1; std::filesystem::exists(
             platform::pathOf(output::pageName(reportPath, page)), ignoredError);
         ++page)
        outputs.removeAtCommit(output::pageName(reportPath, page));
}

bool reportHasPageFiles(const std::string& path) {
    // An unknown extension gives no format and so returns false, while a PDF keeps every page in
    // one file.
    const std::optional<report::Format> format = report::formatOf(path);
    return format && *format != report::Format::Pdf;
}

std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version,
                                        const report::Identification& identification,
                                        const report::Layout& layout) {
    // Report's constructor can throw report::Error, for example for an unsupported extension, so
    // the conversion is needed here as well.
    try {
        return std::make_unique<Report>(path, english, inputName, version, identification, layout);
    } catch (const report::Error& e) {
        throw reportError(e);
    }
}

std::unique_ptr<ComparisonBatchReport>
makeComparisonReport(const std::string& path, bool english, const std::string& version,
                     const report::Identification& identification, const report::Layout& layout) {
    try {
        return std::make_unique<ComparisonReport>(path, english, version, identification, layout);
    } catch (const report::Error& e) {
        throw reportError(e);
    }
}

} // namespace cli
