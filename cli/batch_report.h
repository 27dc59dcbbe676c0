#pragma once
// The report fenquar-batch writes beside its CSV output, behind a seam: a
// build without Qt's GUI layer (the Windows test build) has fenquar-batch
// all the same, and says plainly that it writes no report.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/number_format.h"
#include "comparison.h"
#include "output.h"
#include "phrased.h"
#include "report_settings.h"
#include "run.h"

namespace cli {

// The report cannot be written: a message of context "batch", said as the
// curve core's are (words::messageText).
class ReportError : public curve::PhrasedError {
public:
    ReportError(const char* pattern, std::vector<std::string> arguments)
        : PhrasedError(pattern, std::move(arguments), "batch") {}
};

class BatchReport : public curve::RunObserver {
public:
    // Where each file is written before it takes its name: given a file's
    // final path, the path to write it at (output::Outputs::stage).
    using Placement = std::function<std::string(const std::string& path)>;
    // Writes the report; returns its number of pages. Throws ReportError.
    virtual int write(const Placement& place) = 0;
};

// The report of runs compared (--compare ... --report): each run's rows
// gathered as it is corrected, the pages written once the runs are compared.
class ComparisonBatchReport {
public:
    virtual ~ComparisonBatchReport() = default;
    // The observer of the next file's run (the base first): the rows go to the
    // report and to `alongside`, which keeps the run's points.
    virtual curve::RunObserver& addRun(const std::string& inputName,
                                       curve::RunObserver& alongside) = 0;
    // Writes the report of the runs added, compared as `comparison` (its texts
    // in `format`); returns its number of pages. Throws ReportError.
    virtual int write(const curve::Comparison& comparison, const calc::NumberFormat& format,
                      const BatchReport::Placement& place) = 0;
};

// The pages beyond `pages` that an earlier, longer report left beside
// `reportPath` go when the outputs take their names.
void dropEarlierPages(output::Outputs& outputs, const std::string& reportPath, int pages);

// True when the report at `path` is a file a page (SVG, PNG), numbered
// beside it from the second page on.
bool reportHasPageFiles(const std::string& path);

// Throws ReportError for a file it cannot write, before any row is read.
std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version,
                                        const report::Identification& identification,
                                        const report::Layout& layout);
// The same for runs compared: `identification` is every run's (each file's own
// lines above its header fill what it leaves empty), its title and remarks the
// report's.
std::unique_ptr<ComparisonBatchReport>
makeComparisonReport(const std::string& path, bool english, const std::string& version,
                     const report::Identification& identification, const report::Layout& layout);

} // namespace cli
