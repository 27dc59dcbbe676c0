#pragma once
// The report fenquar-batch writes beside its CSV output, behind a seam: a
// build without Qt's GUI layer (the Windows test build) has fenquar-batch
// all the same, and says plainly that it writes no report.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// True when the report at `path` is a file a page (SVG, PNG), numbered
// beside it from the second page on.
bool reportHasPageFiles(const std::string& path);

// Throws ReportError for a file it cannot write, before any row is read.
std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version,
                                        const report::Identification& identification,
                                        const report::Layout& layout);

} // namespace cli
