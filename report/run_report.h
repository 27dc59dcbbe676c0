#pragma once
// The report of a batch run: collects the rows as the run corrects them and
// writes the report at the end. Brings up Qt's GUI layer only when made, on the
// offscreen platform unless QT_QPA_PLATFORM names another.

#include <memory>
#include <string>

#include "report.h"
#include "run.h"

class QGuiApplication;

namespace report {

// The report's row of a row the run corrected (not a blank line, which has no
// result); what a chart or a page is drawn from.
Row rowOf(const curve::RowView& row);

class RunReport : public curve::RunObserver {
public:
    // Throws Error for a file type other than PDF, SVG or PNG, or a file that
    // cannot be written, before any row is read.
    RunReport(std::string path, Language language, std::string inputName, std::string version,
              Identification id = {}, Layout layout = {});
    ~RunReport() override;

    void row(const curve::RowView& row) override;
    void preamble(std::string_view line) override;
    // Which quantities the run computes (Pe or Me from the other, Pw from the
    // humidity readings) and by which Pw rule, for the page to say.
    void described(const curve::RunDescription& description) override;

    // Writes the report, each file where `place` says when given (see
    // report::write); returns the number of pages. Throws Error.
    int write(const Placement& place = {});
    // The run as gathered, for a report of several runs (comparison_report.h),
    // instead of writing this one's.
    Run finish();

private:
    std::string path_;
    Run run_;
    std::unique_ptr<Collector> collector_;
    int argc_ = 1;
    char name_[14] = "fenquar-batch";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace report
