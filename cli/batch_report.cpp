#include "batch_report.h"

#include "run_report.h"

namespace cli {

namespace {

class Report : public BatchReport {
public:
    Report(const std::string& path, bool english, const std::string& inputName,
           const std::string& version)
        : report_(path, english ? report::Language::English : report::Language::Chinese,
                  inputName, version) {}

    void row(const batch::RowView& row) override { report_.row(row); }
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
                                        const std::string& inputName, const std::string& version) {
    try {
        return std::make_unique<Report>(path, english, inputName, version);
    } catch (const report::Error& e) {
        throw ReportError(e.what());
    }
}

} // namespace cli
