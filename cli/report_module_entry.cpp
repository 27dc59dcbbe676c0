// The one function the report's library exports: the table of its functions.

#include "report_module.h"

#ifdef _WIN32
#define FENQUAR_EXPORTED __declspec(dllexport)
#else
#define FENQUAR_EXPORTED __attribute__((visibility("default")))
#endif

extern "C" FENQUAR_EXPORTED const cli::ReportModule* fenquar_report_module() {
    static const cli::ReportModule module = {FENQUAR_VERSION, &cli::dropEarlierPages,
                                             &cli::reportHasPageFiles, &cli::makeReport,
                                             &cli::makeComparisonReport};
    return &module;
}
