// The comparison report of a batch: one run report's gathering for each run,
// the pages written once the runs are compared.
#include "comparison_report.h"

#include <QGuiApplication>

#include "run_report.h"

namespace report {

struct ComparisonReport::Data {
    std::string path;
    Language language = Language::Chinese;
    std::string version;
    Identification id;
    Layout layout;
    QDateTime time = QDateTime::currentDateTime();
    // made first, it checks the file and brings up Qt's GUI layer, which the
    // runs' reports find there; it goes last
    std::unique_ptr<RunReport> first;
    std::vector<std::unique_ptr<RunReport>> runs;
};

ComparisonReport::ComparisonReport(std::string path, Language language, std::string version,
                                   Identification id, Layout layout)
    : d_(std::make_unique<Data>()) {
    d_->path = std::move(path);
    d_->language = language;
    d_->version = std::move(version);
    d_->id = std::move(id);
    d_->layout = layout;
    d_->first =
        std::make_unique<RunReport>(d_->path, language, "", d_->version, Identification{}, layout);
}

ComparisonReport::~ComparisonReport() = default;

curve::RunObserver& ComparisonReport::addRun(std::string inputName, Identification id) {
    std::vector<std::unique_ptr<RunReport>>& runs = d_->runs;
    runs.push_back(std::make_unique<RunReport>(d_->path, d_->language, std::move(inputName),
                                               d_->version, std::move(id), d_->layout));
    return *runs.back();
}

int ComparisonReport::write(const curve::Comparison& comparison, const calc::NumberFormat& format,
                            const Placement& place) {
    RunsCompared compared;
    for (const std::unique_ptr<RunReport>& run : d_->runs)
        compared.runs.push_back(run->finish());
    compared.comparison = comparison;
    compared.format = format;
    compared.id = d_->id;
    compared.language = d_->language;
    compared.time = d_->time;
    compared.version = d_->version;
    compared.measured = d_->layout.measured;
    compared.dotsPerInch = d_->layout.dotsPerInch;
    return report::write(compared, d_->path, place);
}

} // namespace report
