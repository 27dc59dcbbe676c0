#include "batch_report.h"

#include "run_report.h"

namespace cli {

namespace {

class Report : public BatchReport {
public:
    Report(const std::string& path, bool english, const std::string& inputName,
           const std::string& version, const report::Identification& identification,
           const report::Layout& layout)
        : report_(path, english ? report::Language::English : report::Language::Chinese,
                  inputName, version, identification, layout) {}

    void row(const batch::RowView& row) override { report_.row(row); }
    void preamble(std::string_view line) override { report_.preamble(line); }
    int write(const Placement& place) override {
        try {
            return report_.write(place);
        } catch (const report::Error& e) {
            throw ReportError(e.what());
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
        return std::make_unique<Report>(path, english, inputName, version, identification,
                                        layout);
    } catch (const report::Error& e) {
        throw ReportError(e.what());
    }
}

} // namespace cli
