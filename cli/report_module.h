#pragma once
// The report as a library of its own (fenquar-batch-report), which
// fenquar-batch opens only when a report is asked for: a run that writes only
// CSV maps none of the libraries the report brings (Qt Gui, Svg, fonts, ...).
// The library hands out these functions, those of batch_report.h.

#include "batch_report.h"

namespace cli {

struct ReportModule {
    const char* version; // the program's it was built with: it must be the same
    decltype(&cli::dropEarlierPages) dropPages;
    decltype(&cli::reportHasPageFiles) hasPageFiles;
    decltype(&cli::makeReport) report;
    decltype(&cli::makeComparisonReport) comparisonReport;
};

// The library's name beside the program, without its system's ending, and its
// one exported function.
inline constexpr const char* kReportModuleName = "fenquar-batch-report";
inline constexpr const char* kReportModuleEntry = "fenquar_report_module";
using ReportModuleEntry = const ReportModule* (*)();

} // namespace cli
