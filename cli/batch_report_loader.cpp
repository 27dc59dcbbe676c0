// fenquar-batch's report through its library, opened the first time a report
// is asked for (report_module.h). A library missing, refused by the system or
// of another build is a ReportError, said before anything is read or written.

#include "batch_report.h"
#include "report_module.h"

#include "platform/module.h"

namespace cli {

namespace {

// Opens the report library the first time any report function asks and hands back its table of
// functions; later calls, for any path, get the same table. `reportPath` is used only to name the
// report in the messages.
const ReportModule& reportModule(const std::string& reportPath) {
    // This is set only after every check has passed. A call that throws leaves it null, so the
    // next call tries to open the library again.
    static const ReportModule* loaded = nullptr;
    if (loaded)
        return *loaded;
    const std::string report = "'" + reportPath + "'";
    const std::string path = platform::moduleBeside(kReportModuleName);
    void* module = nullptr;
    try {
        module = platform::openModule(path);
    } catch (const platform::ModuleFailure& failure) {
        // A missing library gets a message of its own; any other failure to open it passes the
        // system's reason on as %3.
        if (failure.missing())
            throw ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1: the report's library "
                                                         "%2 is missing beside fenquar-batch"),
                              {report, "'" + path + "'"});
        throw ReportError(QT_TRANSLATE_NOOP("batch",
                                            "cannot write %1: the report's library %2 cannot be "
                                            "loaded: %3"),
                          {report, "'" + path + "'", failure.what()});
    }
    // A library that lacks the entry symbol, whose entry returns no table, or whose table's
    // version text differs from the version this program was built with, is refused with the one
    // message below.
    const auto entry =
        reinterpret_cast<ReportModuleEntry>(platform::symbolOf(module, kReportModuleEntry));
    const ReportModule* table = entry ? entry() : nullptr;
    if (!table || std::string_view(table->version) != FENQUAR_VERSION)
        throw ReportError(QT_TRANSLATE_NOOP("batch", "cannot write %1: the report's library %2 "
                                                     "is not this fenquar-batch's"),
                          {report, "'" + path + "'"});
    // The table is cached only once it has passed the version check.
    loaded = table;
    return *loaded;
}

} // namespace

// Like the three functions below, this opens the library on its first use, so it can throw
// ReportError when the library is missing or refused.
void dropEarlierPages(output::Outputs& outputs, const std::string& reportPath, int pages) {
    reportModule(reportPath).dropPages(outputs, reportPath, pages);
}

// Answers from the library, so asking only whether pages are files already needs the library to
// load.
bool reportHasPageFiles(const std::string& path) {
    return reportModule(path).hasPageFiles(path);
}

std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version,
                                        const report::Identification& identification,
                                        const report::Layout& layout) {
    return reportModule(path).report(path, english, inputName, version, identification, layout);
}

std::unique_ptr<ComparisonBatchReport>
makeComparisonReport(const std::string& path, bool english, const std::string& version,
                     const report::Identification& identification, const report::Layout& layout) {
    return reportModule(path).comparisonReport(path, english, version, identification, layout);
}

} // namespace cli
