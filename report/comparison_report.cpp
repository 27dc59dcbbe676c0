// The comparison report written: its parts made in the page's language, and
// the batch's report, one run report's gathering for each run.
#include "comparison_report.h"

#include <QGuiApplication>

#include "comparison_pages.h"
#include "document.h"
#include "run_report.h"

namespace report {

// Builds one Model per run and adds each run's rows to the overlay chart, all in the order of
// `runs`. It must run while a PageLanguage is in force, since the frame's default title is
// translated here once.
ComparisonParts::ComparisonParts(const RunsCompared& c) : chart(c.format) {
    QStringList inputs;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const Run& run = c.runs[i];
        models.push_back(std::make_unique<Model>(run));
        // A run past the end of `comparison.runs` is named by its input. For example, with three
        // runs and two compared names, the third run is labelled with `run.inputName`.
        chart.add(i < c.comparison.runs.size() ? c.comparison.runs[i].name : run.inputName,
                  run.rows, run.format);
        inputs << inputNameOf(run);
    }
    chart.showMeasured(c.measured);
    // An empty report title falls back to the translated default. The frame's inputs line joins
    // every run's input name with ", ".
    frame = {c.id.title.empty()
                 ? draw::tr(words::translate("report", "Comparison of corrected curves"))
                 : draw::qs(c.id.title),
             inputs.join(QStringLiteral(", ")), c.program, c.version, c.time};
}

namespace {

// The layout lambda captures `c` and `parts` by reference, so the returned Document is only usable
// while both are alive. The three callers below keep both alive for the whole call.
Document documentOf(const RunsCompared& c, const ComparisonParts& parts) {
    Document document;
    document.language = c.language;
    document.title = parts.frame.title;
    document.program = c.program;
    document.version = c.version;
    for (const Run& run : c.runs)
        document.inputs.push_back(run.inputName);
    document.dotsPerInch = c.dotsPerInch;
    document.layOut = [&c, &parts](draw::Canvas& canvas, int pageCount,
                                   const std::function<void()>& newPage) {
        return layOutComparison(c, parts, canvas, pageCount, newPage);
    };
    return document;
}

} // namespace

int write(const RunsCompared& compared, const std::string& path, const Placement& place) {
    // The language is declared before the parts so their texts are made in the report's language.
    // Being destroyed last, it restores the previous language only after the document is written.
    const PageLanguage language(compared.language);
    const ComparisonParts parts(compared);
    return writeDocument(documentOf(compared, parts), path, place);
}

int drawPages(const RunsCompared& compared, QPagedPaintDevice& device) {
    const PageLanguage language(compared.language);
    const ComparisonParts parts(compared);
    return drawDocument(documentOf(compared, parts), device);
}

std::vector<std::vector<QRectF>> textBoxes(const RunsCompared& compared) {
    const PageLanguage language(compared.language);
    const ComparisonParts parts(compared);
    return documentTextBoxes(documentOf(compared, parts));
}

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
    // The path is moved into `d_` first, so the later lines read `d_->path` rather than the
    // moved-from parameter.
    d_->path = std::move(path);
    d_->language = language;
    d_->version = std::move(version);
    d_->id = std::move(id);
    d_->layout = layout;
    d_->first =
        std::make_unique<RunReport>(d_->path, language, "", d_->version, Identification{}, layout);
}

ComparisonReport::~ComparisonReport() = default;

// Each run is held through a unique_ptr, so the returned observer stays valid when the vector
// reallocates on later calls.
curve::RunObserver& ComparisonReport::addRun(std::string inputName, Identification id) {
    std::vector<std::unique_ptr<RunReport>>& runs = d_->runs;
    runs.push_back(std::make_unique<RunReport>(d_->path, d_->language, std::move(inputName),
                                               d_->version, std::move(id), d_->layout));
    return *runs.back();
}

// Runs are finished in the order they were added, which makes the first added run the base at
// index 0.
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
    // These two come from the Layout given at construction, not from the arguments.
    compared.measured = d_->layout.measured;
    compared.dotsPerInch = d_->layout.dotsPerInch;
    // The qualification is needed because the member `write` would otherwise hide the free
    // function taking RunsCompared.
    return report::write(compared, d_->path, place);
}

} // namespace report
