// The curve window's output: saving the results, the report's identification, exporting
// and printing the report, and the question before unsaved results are dropped.
#include "curve_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include "chart_view.h"
#include "file_hints.h"
#include "identification_dialog.h"
#include "prompts.h"
#include "qt_text.h"
#include "row_model.h"
#include "settings_panel.h"
#include "settings_problem.h"
#include "words.h"

namespace curveui {

// Writes the results and the report by handing the work to one background job at a time.
// saveResults, exportReport and printReport each start that job through runJob and tag it with a
// string: "csv:" or "report:" followed by the path, or "preview" or "print". finishJob takes the
// ended job and acts on that tag. The report's identification is prefilled from the file's own
// lines, falling back to values stored under "report/" keys, and askIdentification stores what the
// user typed. confirmDiscard can save the results and waits for that save to end before it
// answers.
bool CurveWindow::runJob(std::unique_ptr<BackgroundRun> job, const QString& what) {
    // Only one job can run at a time: a second request is refused with a message and the running
    // job is kept.
    if (job_) {
        prompts_.showError(this, tr("Wait until the file being written is finished."));
        return false;
    }
    job_ = std::move(job);
    jobWhat_ = what;
    // The poll timer is started so the job's progress and end are seen.
    poll_->start();
    updateActions();
    return true;
}

bool CurveWindow::saveResults(const QString& path) {
    if (file_.isEmpty())
        return false;
    // Uses the settings of the run that is shown, not edits still waiting in the panel. The path
    // after "csv:" is read back with mid(4).
    return runJob(BackgroundRun::saveCsv(local(file_), shownSettings_, local(path)),
                  QStringLiteral("csv:") + path);
}

bool CurveWindow::exportReport(const QString& path, const report::Identification& id) {
    if (file_.isEmpty())
        return false;
    // The format is checked before any job starts, so an unknown extension writes nothing.
    if (!report::formatOf(local(path))) {
        prompts_.showError(this, tr("The report must be a .pdf, .svg or .png file."));
        return false;
    }
    if (!runJob(BackgroundRun::collect(local(file_), shownSettings_),
                QStringLiteral("report:") + path))
        return false;
    // Set only once the job has been accepted, so a refused request leaves the identification of
    // the running job untouched.
    jobId_ = id;
    return true;
}

report::Identification CurveWindow::fileIdentification() const {
    report::Run fromFile;
    // With no shown run, the identification comes back with every field empty.
    if (shown_)
        fromFile = shown_->reportRun();
    // the title line above the header is the title the report takes when none is given
    if (fromFile.id.title.empty())
        fromFile.id.title = fromFile.inputTitle;
    return fromFile.id;
}

report::Identification CurveWindow::prefilledIdentification() const {
    const report::Identification own = fileIdentification();
    report::Identification id;
    // Field by field, the file's own value wins; an empty one is filled from "report/<key>".
    for (std::size_t i = 0; i < kIdentificationFields; ++i) {
        const std::string& field = own.*kIdentificationMembers[i];
        id.*kIdentificationMembers[i] =
            !field.empty()
                ? field
                : settings_.value(QStringLiteral("report/") + QLatin1String(kIdentificationKeys[i]))
                      .toString()
                      .toStdString();
    }
    return id;
}

std::optional<report::Identification> CurveWindow::askIdentification() {
    report::Identification id = prefilledIdentification();
    if (!prompts_.askIdentification(this, id))
        return std::nullopt;
    // what was typed is kept for the next report; what the file said stays the file's
    const report::Identification own = fileIdentification();
    for (std::size_t i = 0; i < kIdentificationFields; ++i) {
        const std::string& entered = id.*kIdentificationMembers[i];
        // A value that only repeats the file's own non-empty line is not stored. Any other value
        // is stored, and an empty one clears what was stored for that field.
        if (!entered.empty() && entered == own.*kIdentificationMembers[i])
            continue;
        settings_.setValue(QStringLiteral("report/") + QLatin1String(kIdentificationKeys[i]),
                           qs(entered));
    }
    return id;
}

report::Language CurveWindow::reportLanguage() const {
    return words::current() == words::Language::Chinese ? report::Language::Chinese
                                                        : report::Language::English;
}

void CurveWindow::finishJob(const BackgroundRun::State& state) {
    // The job is moved out first, so job_ is null when updateActions runs and the actions come
    // back. The local keeps the job alive for reportRun below.
    std::unique_ptr<BackgroundRun> job = std::move(job_);
    const QString what = jobWhat_;
    updateActions();
    if (state.outcome == BackgroundRun::Outcome::Cancelled) {
        statusBar()->showMessage(tr("Stopped: nothing was written."), 8000);
        return;
    }
    if (state.outcome == BackgroundRun::Outcome::Failed) {
        prompts_.showError(this, tr("Cannot write the file: %1").arg(qs(state.failure)));
        return;
    }
    // Only a finished CSV write clears the unsaved mark; a report or print leaves it as it was.
    if (what.startsWith(QLatin1String("csv:"))) {
        unsaved_ = false;
        updateTitle();
        statusBar()->showMessage(tr("Saved %1.").arg(QDir::toNativeSeparators(what.mid(4))), 8000);
        return;
    }
    report::Run run = job->reportRun();
    // an entered field wins over the file's own line, as an option does
    for (std::string report::Identification::*field : kIdentificationMembers)
        if (!(jobId_.*field).empty())
            run.id.*field = jobId_.*field;
    run.inputName = local(file_);
    run.time = QDateTime::currentDateTime();
    run.version = FENQUAR_VERSION;
    run.program = "fenquar-curve";
    run.language = reportLanguage();
    if (what.startsWith(QLatin1String("report:"))) {
        try {
            // "report:" is 7 characters long, so mid(7) is the path.
            report::write(run, local(what.mid(7)));
            statusBar()->showMessage(tr("Exported %1.").arg(QDir::toNativeSeparators(what.mid(7))),
                                     8000);
        } catch (const std::exception& e) {
            prompts_.showError(this, tr("Cannot write the report: %1").arg(qs(e.what())));
        }
        return;
    }
    // What is left is "preview" or "print".
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // the page has its own margins: the whole sheet is the report's
    printer.setFullPage(true);
    const auto paint = [this, &run](QPrinter* target) { paintReport(target, run); };
    // For "print", a cancelled printer dialog paints nothing.
    if (what == QLatin1String("preview"))
        prompts_.preview(this, printer, paint);
    else if (prompts_.choosePrinter(this, printer))
        paint(&printer);
}

void CurveWindow::printReport(bool preview) {
    if (file_.isEmpty())
        return;
    const std::optional<report::Identification> id = askIdentification();
    if (!id)
        return;
    if (runJob(BackgroundRun::collect(local(file_), shownSettings_),
               preview ? QStringLiteral("preview") : QStringLiteral("print")))
        jobId_ = *id;
}

void CurveWindow::paintReport(QPrinter* printer, const report::Run& run) {
    // the report's own pages, drawn straight onto the printer: text stays text
    if (report::drawPages(run, *printer) == 0)
        prompts_.showError(
            this, tr("Cannot print the report: %1").arg(tr("the printer refused the pages")));
}

bool CurveWindow::confirmDiscard() {
    if (!unsaved_)
        return true;
    // Discard lets the caller go on, Cancel stops it, and Save goes on to write the results below.
    switch (prompts_.askUnsaved(
        this,
        tr("The results of “%1” are not saved. Save them?").arg(QFileInfo(file_).fileName()))) {
    case Prompts::Unsaved::Discard:
        return true;
    case Prompts::Unsaved::Cancel:
        return false;
    case Prompts::Unsaved::Save:
        break;
    }
    const QFileInfo input(file_);
    const QString path = prompts_.saveFileName(
        this, tr("Save the results"),
        input.dir().filePath(input.completeBaseName() + QStringLiteral(".corrected.csv")),
        tr("CSV files (*.csv);;All files (*)"));
    // With no path, or a save that could not start, the answer is false and the caller keeps what
    // it has.
    if (path.isEmpty() || !saveResults(path))
        return false;
    // The save is waited for here, and poll() is called so the ended job is handled before
    // unsaved_ is read. A failed or stopped save leaves unsaved_ set, so the answer is false.
    job_->wait();
    poll();
    return !unsaved_;
}

} // namespace curveui
