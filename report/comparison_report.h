#pragma once
// The report of runs side by side: A4 pages with each run's identification and
// intake conditions in a block of its own, the maxima of every run with their
// speeds, one chart with every run's corrected curves overlaid, the table of
// the differences to the base at the common speeds (interpolated figures
// marked), and the runs that do not overlap the base named; the same language,
// rounding, pagination, signatures and files (PDF, SVG, PNG) as the report of
// one run (report.h).
//
//     report::RunsCompared compared;
//     compared.runs = {baseRun, otherRun};              // as each run's own report has it
//     compared.comparison = curve::compareRuns(points, baseRun.format);
//     compared.format = baseRun.format;
//     report::write(compared, "cmp.pdf");

#include <QDateTime>

#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "report.h"
#include "run.h"

class QGuiApplication;

namespace report {

struct RunsCompared {
    // Each run as its own report has it (its rows, identification, input and
    // decimal mark), the base first, in the order of `comparison.runs`, whose
    // names the page uses.
    std::vector<Run> runs;
    curve::Comparison comparison;
    calc::NumberFormat format; // of the comparison's texts, and the page's
    Identification id;         // the report's own title and remarks
    Language language = Language::Chinese;
    QDateTime time; // when the comparison was made
    std::string version, program = "fenquar-batch";
    bool measured = false; // the measured curves on the chart too
    int dotsPerInch = 150; // of a PNG
};

// As report::write, drawPages and textBoxes of one run (report.h), for runs
// compared. The files never replace any of the runs' inputs.
int write(const RunsCompared& compared, const std::string& path, const Placement& place = {});
int drawPages(const RunsCompared& compared, QPagedPaintDevice& device);
std::vector<std::vector<QRectF>> textBoxes(const RunsCompared& compared);

// The comparison report of a batch: gathers each run's rows as the run corrects
// them, as RunReport does for one, and writes the report once the runs are
// compared. Brings up Qt's GUI layer when made, offscreen unless QT_QPA_PLATFORM
// names another platform.
class ComparisonReport {
public:
    // Throws Error for a file type other than PDF, SVG or PNG, or a file that
    // cannot be written, before any run is read.
    ComparisonReport(std::string path, Language language, std::string version,
                     Identification id = {}, Layout layout = {});
    ~ComparisonReport();

    // The observer of the next run (the base first), read from `inputName`
    // with the run's own identification in `id`.
    curve::RunObserver& addRun(std::string inputName, Identification id = {});

    // Writes the report of the runs added, compared as `comparison` (its texts
    // in `format`), each file where `place` says when given; returns the
    // number of pages. Throws Error.
    int write(const curve::Comparison& comparison, const calc::NumberFormat& format,
              const Placement& place = {});

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace report
