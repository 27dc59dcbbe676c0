// The curve window's runs: opening a file with its own settings, recomputing on a change,
// the run shown and the one on its way to replace it, and stopping them.
#include "curve_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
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

namespace {

// how long a stopped run may take to end before the window lets it go
constexpr int kStopPatienceMilliseconds = 600;

} // namespace

bool CurveWindow::open(const QString& path) {
    if (!confirmDiscard())
        return false;
    queuedRuns_.clear();
    openedAlone_ = path;
    startFileSettings(path);
    startShowing(path, panel_->settings(), true);
    return true;
}

void CurveWindow::startFileSettings(const QString& path) {
    // the last file's format and columns are of no use to this one: found anew
    panel_->resetFileChoices();
    panel_->withdrawOffer();
    pendingKey_ = fileSettingsKey(path);
    panel_->setInputName(path);
    if (const std::optional<FileSettings> own = store_.load(pendingKey_)) {
        panel_->setFileSettings(*own);
        return;
    }
    // a file not seen before starts from what it says and the defaults; what was set
    // elsewhere is offered, and applies only when taken
    panel_->setFileSettings({});
    const std::optional<FileSettings> last = store_.lastRunValues();
    if (!last)
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!last->file.isEmpty() && last->file == absolute)
        return; // its own values, for other content: not offered as another file's
    const QString origin = last->file.isEmpty()
                               ? tr("The last session")
                               : tr("The last file, “%1”,").arg(QFileInfo(last->file).fileName());
    panel_->offer(*last, origin);
}

void CurveWindow::keepFileSettings() {
    const bool pendingFile = pending_ && pendingNewFile_;
    const QString key = pendingFile ? pendingKey_ : fileKey_;
    const QString path = pendingFile ? pendingFile_ : file_;
    if (key.isEmpty() || path.isEmpty())
        return;
    store_.save(key, QFileInfo(path).absoluteFilePath(), panel_->fileSettings());
}

void CurveWindow::recompute() {
    if (file_.isEmpty() && !pending_)
        return;
    if (!hinting_)
        keepFileSettings(); // what the user set belongs to the file
    startShowing(pending_ && pendingNewFile_ ? pendingFile_ : file_, panel_->settings(),
                 pending_ && pendingNewFile_);
}

void CurveWindow::showMeasured(const curve::RunDescription& found) {
    const auto headerOf = [&found](curve::Quantity q) {
        const curve::QuantitySource& source = found.sources[static_cast<std::size_t>(q)];
        return source.kind == curve::QuantitySource::Kind::Column &&
                       source.column < found.header.size()
                   ? found.header[source.column]
                   : std::string();
    };
    model_->setMeasured(found.decimalMark, headerOf(curve::Quantity::Pe),
                        headerOf(curve::Quantity::Me));
    // the results, first, as wide as their figures and headings in view (a thousand
    // rows' texts measured would keep the window still at every run)
    table_->horizontalHeader()->setResizeContentsPrecision(0);
    for (int column = 0; column < sorted_->columnCount(); ++column)
        if (model_->resultOf(sorted_->sourceColumn(column)))
            table_->resizeColumnToContents(column);
}

void CurveWindow::applyFileHints(const BackgroundRun& run, const BackgroundRun::State& state) {
    if (hintsRead_ || !state.found)
        return;
    hintsRead_ = true;
    // what the lines above the header name, where the file has no column of it
    const auto column = [&state](curve::Quantity q) {
        return state.found->sources[static_cast<std::size_t>(q)].kind ==
               curve::QuantitySource::Kind::Column;
    };
    FileHints hints = hintsOf(run.preambleLines());
    if (column(curve::Quantity::engine))
        hints.engine.reset();
    if (column(curve::Quantity::Vh))
        hints.displacement.reset();
    hinting_ = true; // what the file says is no setting of the user's
    panel_->setFileHints(hints);
    hinting_ = false;
}

void CurveWindow::startShowing(const QString& path, const CurveSettings& settings, bool newFile) {
    pending_.reset(); // a run for older settings is of no use now
    pendingFile_ = path;
    pendingSettings_ = settings;
    pendingNewFile_ = newFile;
    pendingAdopted_ = false;
    hintsRead_ = !newFile; // a new file's own lines are read once its header is
    // a change of the same file's settings corrects the records the shown run kept
    pending_ = BackgroundRun::show(local(path), settings, newFile ? nullptr : shown_.get());
    poll_->start();
    updateActions();
}

void CurveWindow::poll() {
    double fraction = 0;
    if (pending_) {
        const BackgroundRun::State state = pending_->state();
        fraction = state.fractionRead;
        applyFileHints(*pending_, state); // may start the run again
        if (!pending_)
            return;
    }
    if (pending_) {
        const BackgroundRun::State state = pending_->state();
        fraction = state.fractionRead;
        if (!pendingAdopted_ && state.rows)
            adoptPending(state);
        if (pendingAdopted_) {
            model_->refresh();
            if (!foundShown_ && state.found) {
                // the header is read: the column boxes can offer it
                panel_->setFound(state.found);
                showMeasured(*state.found);
                foundShown_ = true;
            }
            // drawing the chart takes a core for a while: a run over the kept records,
            // soon through, redraws it once, at its end
            if (++polls_ % 10 == 0 && !pending_->replayed())
                chart_->setRows(pending_->chartRows());
        }
        if (state.outcome != BackgroundRun::Outcome::Running)
            finishPending(state);
    }
    if (job_) {
        const BackgroundRun::State state = job_->state();
        fraction = state.fractionRead;
        if (state.outcome != BackgroundRun::Outcome::Running)
            finishJob(state);
    }
    const bool running = pending_ != nullptr || job_ != nullptr;
    progress_->setVisible(running);
    cancel_->setVisible(running);
    progress_->setValue(static_cast<int>(fraction * 1000));
    if (!running)
        poll_->stop();
}

void CurveWindow::adoptPending(const BackgroundRun::State& state) {
    // the new run's rows replace the table as they come
    pendingAdopted_ = true;
    model_->setRows(state.rows);
    // over the same records, the new run's rows take the old ones' place as they come
    if (shown_ && pending_->replayed())
        shown_->freeRows();
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    shownComplete_ = false;
    foundShown_ = false;
    panel_->setProblem({});
}

bool CurveWindow::chooseHeaderSheet(const BackgroundRun::State& state) {
    // the first sheet has no header and another has: that one is read, the others offered
    if (state.outcome != BackgroundRun::Outcome::Failed || !pendingSettings_.sheet.empty() ||
        !state.refused || state.refused->kind() != curve::RunRefused::Kind::HeaderOnAnotherSheet)
        return false;
    panel_->setSheets(state.refused->sheets(), state.refused->sheetWithHeader());
    startShowing(pendingFile_, panel_->settings(), pendingNewFile_);
    return true;
}

void CurveWindow::finishPending(const BackgroundRun::State& state) {
    if (chooseHeaderSheet(state))
        return;
    std::unique_ptr<BackgroundRun> run = std::move(pending_);
    const QString path = pendingFile_;
    if (state.outcome == BackgroundRun::Outcome::Failed && !state.settingsProblem) {
        const QString why = qs(state.failure);
        prompts_.showError(this,
                           tr("Cannot read “%1”: %2").arg(QDir::toNativeSeparators(path), why));
        if (pendingAdopted_) {
            // back to what the window had
            model_->setRows(shown_ ? shown_->state().rows : nullptr);
            chart_->setRows(shown_ ? shown_->chartRows() : nullptr);
        }
        if (pendingNewFile_) {
            panel_->setFound(shown_ ? shown_->state().found : std::nullopt);
            panel_->setSettings(shownSettings_);
        } else if (shown_) {
            // the results stay those of the settings before: so do the boxes, and the file
            // keeps them
            panel_->setSettings(shownSettings_);
            keepFileSettings();
            panel_->setProblem(tr("The change was not applied: %1").arg(why));
        }
        // rows given up for a run over the same records: shown again from those
        const bool showAgain = shown_ && !shown_->state().rows && !pendingNewFile_;
        updateActions();
        runNotRead(path);
        if (showAgain && !pending_)
            startShowing(file_, shownSettings_, false);
        return;
    }
    // the run replaces the one shown
    if (!pendingAdopted_)
        adoptPending(state);
    shown_ = std::move(run);
    shownSettings_ = pendingSettings_;
    if (pendingNewFile_) {
        file_ = path;
        fileKey_ = pendingKey_;
        addRecent(path);
    }
    model_->refresh();
    panel_->setFound(state.found);
    if (state.found && !foundShown_)
        showMeasured(*state.found);
    chart_->setRows(shown_->chartRows());
    if (sorted_->sortColumn() >= 0) // the rows come since take their places
        sorted_->sort(sorted_->sortColumn(), sorted_->sortOrder());
    if (state.outcome == BackgroundRun::Outcome::Failed) {
        // the file is there; the settings must change before it has results
        // in the window's words: the control that resolves it, never an option
        const QString problem = problemText(state.found, shownSettings_, qs(state.failure));
        panel_->setProblem(problem);
        showSummary(tr("No results: %1")
                        .arg(QString(problem).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        model_->setRows(nullptr);
        chart_->setRows({});
        shownComplete_ = false;
        unsaved_ = false;
    } else if (state.outcome == BackgroundRun::Outcome::Finished) {
        shownComplete_ = true;
        panel_->setProblem({});
        unsaved_ = true;
        showSummary(tr("%1 rows, %2 failed").arg(state.summary.rows).arg(state.summary.failed));
    } else {
        showSummary(
            tr("Stopped after %1 rows; the results are incomplete.").arg(model_->rowCount()));
    }
    updateTitle();
    updateActions();
    runShown(path, state);
}

void CurveWindow::stop() {
    BackgroundRun* run = job_ ? job_.get() : pending_ ? pending_.get() : shown_.get();
    if (!run)
        return;
    run->cancel();
    QTimer::singleShot(kStopPatienceMilliseconds, this, &CurveWindow::stopOverdue);
}

void CurveWindow::stopOverdue() {
    // a run still blocked in its input (a FIFO nobody writes) is let go: the window is free
    const auto overdue = [](const std::unique_ptr<BackgroundRun>& run) {
        return run && run->cancelled() && run->state().outcome == BackgroundRun::Outcome::Running;
    };
    if (overdue(job_)) {
        BackgroundRun::State state = job_->state();
        state.outcome = BackgroundRun::Outcome::Cancelled;
        finishJob(state);
    }
    if (overdue(pending_)) {
        BackgroundRun::State state = pending_->state();
        state.outcome = BackgroundRun::Outcome::Cancelled;
        if (pendingAdopted_) {
            finishPending(state);
        } else {
            // nothing of it was shown: the window keeps what it had
            pending_.reset();
            if (pendingNewFile_) {
                panel_->setFound(shown_ ? shown_->state().found : std::nullopt);
                panel_->setSettings(shownSettings_);
            }
            statusBar()->showMessage(tr("Stopped: the file was not read."), 8000);
            runNotRead(pendingFile_);
        }
    }
    poll();
}

} // namespace curveui
