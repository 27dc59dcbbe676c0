#include "batch_report.h"

#include "run_report.h"

namespace cli {

namespace {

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
    int write(const Placement& place) override {
        try {
            return report_.write(place);
        } catch (const report::Error& e) {
            throw reportError(e);
        }
    }

private:
    report::RunReport report_;
};

} // namespace

bool reportHasPageFiles(const std::string& path) {
    const std::optional<report::Format> format = report::formatOf(path);
    return format && *format != report::Format::Pdf;
}

std::unique_ptr<BatchReport> makeReport(const std::string& path, bool english,
                                        const std::string& inputName, const std::string& version,
                                        const report::Identification& identification,
                                        const report::Layout& layout) {
    try {
        return std::make_unique<Report>(path, english, inputName, version, identification, layout);
    } catch (const report::Error& e) {
        throw reportError(e);
    }
}

} // namespace cli
