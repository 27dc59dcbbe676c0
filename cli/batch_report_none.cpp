// fenquar-batch built without the report (no Qt GUI layer): --report is refused
// before anything is read or written.

#include "batch_report.h"

namespace cli {

// With no report there are no earlier pages to drop, so this does nothing.
void dropEarlierPages(output::Outputs&, const std::string&, int) {}

// No report exists in this build, so no numbered page files are ever claimed.
bool reportHasPageFiles(const std::string&) {
    return false;
}

// Refuses every report and names its path, quoted, before any row is read. The other arguments are
// not used.
std::unique_ptr<BatchReport> makeReport(const std::string& path, bool, const std::string&,
                                        const std::string&, const report::Identification&,
                                        const report::Layout&) {
    throw ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1: this fenquar-batch was built "
                                                 "without the report"),
                      {"'" + path + "'"});
}

// Refuses a comparison report in the same words, so --compare --report fails the same way.
std::unique_ptr<ComparisonBatchReport> makeComparisonReport(const std::string& path, bool,
                                                            const std::string&,
                                                            const report::Identification&,
                                                            const report::Layout&) {
    throw ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1: this fenquar-batch was built "
                                                 "without the report"),
                      {"'" + path + "'"});
}

} // namespace cli
