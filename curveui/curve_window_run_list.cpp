// One concept, the curve window's runs side by side: files added as runs
// beside the one open, each shown in turn with its own settings (as a single
// file is, from what was kept for it), the one shown chosen from the list.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <sstream>

#include "chart_view.h"
#include "comparison_model.h"
#include "comparison_report.h"
#include "comparison_table.h"
#include "comparison_view.h"
#include "curve_window.h"
#include "curve_words.h"
#include "output.h"
#include "overlay_view.h"
#include "phrased.h"
#include "prompts.h"
#include "qt_text.h"
#include "run_list.h"
#include "run_list_view.h"
#include "settings_panel.h"
#include "settings_problem.h"

namespace curveui {

void CurveWindow::buildRuns() {
    runs_ = new RunList(this);
    runView_ = new RunListView(*runs_);
    runView_->setObjectName(QStringLiteral("runs"));
    runView_->hide(); // a single file is shown as it always was
    connect(runView_, &RunListView::runChosen, this, &CurveWindow::showRun);
    connect(runView_, &RunListView::removeAsked, this, &CurveWindow::removeRun);
    // owned by the window, since they sit in a tab only while runs are compared
    comparison_ = new ComparisonView(*runs_, this);
    overlay_ = new OverlayView(*runs_, this);
    comparison_->hide();
    overlay_->hide();
    chartTabs_ = new QTabWidget;
    chartTabs_->setObjectName(QStringLiteral("chartTabs"));
    chartTabs_->setTabBarAutoHide(true); // a single file shows its chart alone, as ever
    chartTabs_->setDocumentMode(true);
    chartTabs_->addTab(chart_, tr("Run shown"));
    tableTabs_ = new QTabWidget;
    tableTabs_->setObjectName(QStringLiteral("tableTabs"));
    tableTabs_->setTabBarAutoHide(true);
    tableTabs_->setDocumentMode(true);
    tableTabs_->addTab(table_, tr("Rows"));
    connect(runs_, &RunList::changed, this, &CurveWindow::showComparison);
    connect(runs_, &RunList::corrected, this, &CurveWindow::showComparison);
}

void CurveWindow::showComparison() {
    const bool comparing = runs_->size() > 1;
    runView_->setVisible(comparing);
    comparison_->refresh();
    overlay_->refresh();
    // the tabs of the runs side by side are there only while there are runs to compare
    const auto place = [comparing](QTabWidget* tabs, QWidget* page, const QString& title) {
        const int at = tabs->indexOf(page);
        if (comparing && at < 0) {
            tabs->addTab(page, title);
            tabs->setCurrentWidget(page); // the comparison is what a second run is added for
        } else if (!comparing && at >= 0) {
            tabs->removeTab(at);
        }
    };
    place(chartTabs_, overlay_, tr("Runs overlaid"));
    place(tableTabs_, comparison_, tr("Comparison"));
    updateActions();
}

bool CurveWindow::saveComparison(const QString& path) {
    const std::optional<RunList::Compared> compared = runs_->comparison();
    if (!compared || !comparison_->ready()) {
        prompts_.showError(this, tr("Wait until the runs compared have their results."));
        return false;
    }
    if (!compared->comparison.runs.front().overlaps) {
        prompts_.showError(this, tr("No other run has a speed within the base's: there is "
                                    "nothing to compare."));
        return false;
    }
    const RunList::Entry& base = runs_->at(runs_->base());
    // as the single run's file: the base's separator, decimal mark and line ends
    const curve::RunDescription found = base.found.value_or(curve::RunDescription{});
    const curve::ComparisonTable table = curve::comparisonTable(compared->comparison);
    try {
        std::optional<platform::FileStatus> status;
        try {
            status = platform::statusOf(local(base.path));
        } catch (const platform::Failure&) {
        }
        // never over one of the runs' own files
        for (std::size_t run : compared->runs) {
            if (run == runs_->base())
                continue;
            std::optional<platform::FileStatus> other;
            try {
                other = platform::statusOf(local(runs_->at(run).path));
            } catch (const platform::Failure&) {
            }
            output::Outputs(local(runs_->at(run).path), other).claim(local(path));
        }
        output::Target target(local(path), status);
        curve::writeComparison(table, target.stream(), found, curve::workbookNamed(local(path)),
                               target.folder());
        target.commit();
    } catch (const curve::PhrasedError& e) {
        prompts_.showError(this, tr("Cannot write the file: %1").arg(qs(words::messageText(e))));
        return false;
    } catch (const std::exception& e) {
        prompts_.showError(this, tr("Cannot write the file: %1").arg(qs(e.what())));
        return false;
    }
    statusBar()->showMessage(tr("Saved %1.").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
}

bool CurveWindow::exportComparisonReport(const QString& path, const report::Identification& id) {
    const std::optional<RunList::Compared> compared = runs_->comparison();
    if (!compared || !comparison_->ready() || !compared->comparison.runs.front().overlaps) {
        prompts_.showError(this, tr("Wait until the runs compared have their results."));
        return false;
    }
    if (!report::formatOf(local(path))) {
        prompts_.showError(this, tr("The report must be a .pdf, .svg or .png file."));
        return false;
    }
    report::RunsCompared pages;
    for (std::size_t run : compared->runs) {
        pages.runs.push_back(*runs_->at(run).corrected);
    }
    pages.comparison = compared->comparison;
    pages.format = pages.runs.front().format;
    pages.id = id;
    pages.language = reportLanguage();
    pages.time = QDateTime::currentDateTime();
    pages.version = FENQUAR_VERSION;
    pages.program = "fenquar-curve";
    try {
        report::write(pages, local(path));
    } catch (const std::exception& e) {
        prompts_.showError(this, tr("Cannot write the report: %1").arg(qs(e.what())));
        return false;
    }
    statusBar()->showMessage(tr("Exported %1.").arg(QDir::toNativeSeparators(path)), 8000);
    return true;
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
