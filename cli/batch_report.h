#pragma once
// The report fenquar-batch writes beside its CSV output, behind a seam: a
// build without Qt's GUI layer (the Windows test build) has fenquar-batch
// all the same, and says plainly that it writes no report.

#include <memory>
#include <stdexcept>
#include <string>

#include "run.h"

namespace cli {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BatchReport : public batch::RunObserver {
public:
    virtual void write() = 0; // throws ReportError
};

// Throws ReportError for a file it cannot write, before any row is read.
std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version);

} // namespace cli
