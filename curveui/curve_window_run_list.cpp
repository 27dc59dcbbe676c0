// One concept, the curve window's runs side by side: files added as runs
// beside the one open, each shown in turn with its own settings (as a single
// file is, from what was kept for it), the one shown chosen from the list.
#include <QFileInfo>

#include "curve_window.h"
#include "run_list.h"
#include "run_list_view.h"
#include "settings_panel.h"

namespace curveui {

void CurveWindow::buildRuns() {
    runs_ = new RunList(this);
    runView_ = new RunListView(*runs_);
    runView_->setObjectName(QStringLiteral("runs"));
    runView_->hide(); // a single file is shown as it always was
    connect(runView_, &RunListView::runChosen, this, &CurveWindow::showRun);
    connect(runView_, &RunListView::removeAsked, this, &CurveWindow::removeRun);
    connect(runs_, &RunList::changed, this, [this] { runView_->setVisible(runs_->size() > 1); });
}

void CurveWindow::addRuns(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    QStringList queued = paths;
    if (file_.isEmpty() && !pending_) {
        // nothing open: the first file opens as it would alone, the others join it
        if (!open(queued.takeFirst()))
            return;
    }
    for (const QString& path : queued)
        if (!queuedRuns_.contains(path) && !runs_->find(path))
            queuedRuns_ << path;
    if (!pending_)
        showNextQueuedRun();
}

void CurveWindow::showNextQueuedRun() {
    while (!queuedRuns_.isEmpty()) {
        const QString path = queuedRuns_.takeFirst();
        if (runs_->find(path))
            continue;
        if (runs_->empty() && !file_.isEmpty())
            runs_->add(file_); // the file open so far is the first run, and the base
        const std::size_t run = runs_->add(path);
        runView_->setShown(run);
        startFileSettings(path);
        startShowing(path, panel_->settings(), true);
        return;
    }
}

void CurveWindow::showRun(std::size_t run) {
    if (run >= runs_->size())
        return;
    const QString path = runs_->at(run).path;
    if (pending_ && pendingNewFile_ && pendingFile_ == path)
        return;
    if (!pending_ && path == file_)
        return;
    // what is typed for the one shown is its own, kept before another is shown
    if (!file_.isEmpty() && panel_->settings() != shownSettings_)
        keepFileSettings();
    startFileSettings(path);
    startShowing(path, panel_->settings(), true);
}

void CurveWindow::removeRun(std::size_t run) {
    if (run >= runs_->size() || runs_->size() < 2)
        return;
    const bool shown = runs_->find(file_) == run;
    runs_->remove(run);
    if (shown)
        showRun(runs_->base());
    runView_->setShown(runs_->find(file_));
}

void CurveWindow::runShown(const QString& path, const BackgroundRun::State& state) {
    if (!openedAlone_.isEmpty() && openedAlone_ == path) {
        // a file opened by itself replaces the runs once it is shown
        openedAlone_.clear();
        runs_->clear();
    }
    const std::optional<std::size_t> run =
        runs_->empty() ? std::optional<std::size_t>(runs_->add(path)) : runs_->find(path);
    if (!run)
        return;
    if (state.outcome == BackgroundRun::Outcome::Failed)
        runs_->setFailed(*run, QString::fromStdString(state.failure));
    else if (state.outcome == BackgroundRun::Outcome::Finished)
        runs_->setSettings(*run, shownSettings_);
    runView_->setShown(run);
    if (!pending_)
        showNextQueuedRun();
}

void CurveWindow::runNotRead(const QString& path) {
    // a file that cannot be read is no run: the message box said why
    if (openedAlone_ == path)
        openedAlone_.clear();
    if (const std::optional<std::size_t> run = runs_->find(path);
        run && !runs_->at(*run).settings && runs_->size() > 1)
        runs_->remove(*run);
    if (runs_->size() < 2)
        runView_->hide();
    runView_->setShown(runs_->find(file_));
    if (!pending_)
        showNextQueuedRun();
}

} // namespace curveui
