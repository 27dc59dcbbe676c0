#pragma once
// The curve window: opens a bench file, shows what the run found (and lets the
// user change it), the table of rows with their figures and the report's
// chart, recomputes on every change in the background, and saves the CSV
// exactly as fenquar-batch writes it, and the report.

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

#include "background_run.h"
#include "curve_settings.h"
#include "file_settings.h"
#include "report.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSettings;
class QSplitter;
class QTableView;
class QTabWidget;
class QTimer;

namespace curveui {

class ChartView;
class ComparisonView;
class OverlayView;
class Prompts;
class RowModel;
class RunList;
class RunListView;
class SettingsPanel;
class SortedRows;

class CurveWindow : public QMainWindow {
    Q_OBJECT
public:
    // `settings` keeps each file's settings, the recent files and the geometry.
    CurveWindow(Prompts& prompts, QSettings& settings, QWidget* parent = nullptr);
    ~CurveWindow() override;

    // Opens a file: true when its run started (the window shows it); otherwise a
    // message box says why and the window keeps what it had.
    bool open(const QString& path);
    // Waits until every run has ended (for tests and the benchmark).
    void waitForRuns();
    // Whether a run (shown, saving or collecting the report's rows) is still going.
    bool running() const { return pending_ != nullptr || job_ != nullptr; }
    // Writes the CSV (or the workbook) to `path`; false with a message box when it fails.
    bool saveResults(const QString& path);
    // Writes the report with `id`, each field of it that is empty taken from
    // the lines above the file's header, as fenquar-batch's options do.
    bool exportReport(const QString& path, const report::Identification& id = {});
    // The identification the report's form starts with: the file's own lines
    // above its header, else what was entered last.
    report::Identification prefilledIdentification() const;

    // Adds the files as runs beside those open (the first file open is the
    // first run and the base), each shown in turn to be corrected with its own
    // settings; with nothing open, the first opens as it would alone.
    void addRuns(const QStringList& paths);
    RunList* runs() const { return runs_; }
    RunListView* runListView() const { return runView_; }
    ComparisonView* comparisonView() const { return comparison_; }
    OverlayView* overlayView() const { return overlay_; }
    // Writes the comparison of the checked runs to `path` as fenquar-batch
    // --compare writes it (a workbook when the name ends in .xlsx); false with a
    // message box when it fails or there is none.
    bool saveComparison(const QString& path);
    // Writes the comparison's report (PDF, SVG or PNG), `id` its own title and
    // remarks, each run's block from the run's own lines; false with a message box.
    bool exportComparisonReport(const QString& path, const report::Identification& id = {});

    QString currentFile() const { return file_; }
    bool unsavedResults() const { return unsaved_; }
    QStringList recentFiles() const;

    SettingsPanel* settingsPanel() const { return panel_; }
    QTableView* table() const { return table_; }
    RowModel* rowModel() const { return model_; }
    SortedRows* sortedRows() const { return sorted_; }
    ChartView* chart() const { return chart_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* summaryLabel() const { return summary_; }
    QPushButton* cancelButton() const { return cancel_; }
    QAction* action(const QString& name) const; // by object name: "open", "save", ...
    // The last run's outcome, for tests.
    std::optional<BackgroundRun::State> shownState() const;

    void copySelection();
    // The user's guide in the window's language (F1).
    void showGuide();
    QScrollArea* panelArea() const { return panelArea_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void recompute();
    void startShowing(const QString& path, const CurveSettings& settings, bool newFile);
    // A new file's settings: its own, kept from before; else the defaults, with the
    // last file's values offered.
    void startFileSettings(const QString& path);
    // What the shown or pending file's lines above its header say (its engine).
    void applyFileHints(const BackgroundRun& run, const BackgroundRun::State& state);
    void keepFileSettings();
    // The table's rounding follows the run's Pe and Me columns and decimal mark.
    void showMeasured(const curve::RunDescription& found);
    void stop();
    void showSummary(const QString& text);
    void stopOverdue();
    void poll();
    void adoptPending(const BackgroundRun::State& state);
    void finishPending(const BackgroundRun::State& state);
    // A workbook whose first sheet has no header: the sheet that has one is read instead.
    bool chooseHeaderSheet(const BackgroundRun::State& state);
    void finishJob(const BackgroundRun::State& state);
    bool runJob(std::unique_ptr<BackgroundRun> job, const QString& what);
    bool confirmDiscard();
    void addRecent(const QString& path);
    void fillRecentMenu();
    void updateActions();
    void updateTitle();
    void printReport(bool preview);
    std::optional<report::Identification> askIdentification();
    // What the lines above the shown file's header say.
    report::Identification fileIdentification() const;
    std::optional<report::Run> collectReportRows();
    void paintReport(QPrinter* printer, const report::Run& run);
    void tableRowSelected();
    void selectRecord(std::size_t record);
    void saveSettings();
    void restoreSettings();
    report::Language reportLanguage() const;
    // the runs side by side (curve_window_run_list.cpp)
    void buildRuns();
    void showNextQueuedRun();
    void showRun(std::size_t run);
    void removeRun(std::size_t run);
    // The shown run of `path` has ended with `state`, or could not read its file.
    void runShown(const QString& path, const BackgroundRun::State& state);
    void runNotRead(const QString& path);
    void showComparison();

    Prompts& prompts_;
    QSettings& settings_;
    SettingsPanel* panel_ = nullptr;
    QTableView* table_ = nullptr;
    RowModel* model_ = nullptr;
    SortedRows* sorted_ = nullptr;
    ChartView* chart_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QScrollArea* panelArea_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* summary_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QTimer* poll_ = nullptr;

    FileSettingsStore store_;
    // what the window shows, and the run on its way to replace it
    QString file_;
    QString fileKey_, pendingKey_; // of their settings in the store
    bool hintsRead_ = false;       // of the pending run
    bool hinting_ = false;         // the file's own lines change the settings shown
    CurveSettings shownSettings_;
    std::unique_ptr<BackgroundRun> shown_;
    std::unique_ptr<BackgroundRun> pending_;
    QString pendingFile_;
    CurveSettings pendingSettings_;
    bool pendingNewFile_ = false;
    bool pendingAdopted_ = false;
    std::unique_ptr<BackgroundRun> job_; // saving or collecting the report's rows
    QString jobWhat_;
    std::optional<std::size_t> keptRecord_; // the current row through a sort
    report::Identification jobId_;          // of the report being exported or printed
    bool unsaved_ = false;
    bool shownComplete_ = false;
    bool foundShown_ = false;
    int polls_ = 0;
    RunList* runs_ = nullptr;
    RunListView* runView_ = nullptr;
    ComparisonView* comparison_ = nullptr;
    OverlayView* overlay_ = nullptr;
    QTabWidget* chartTabs_ = nullptr; // the chart, and the runs overlaid
    QTabWidget* tableTabs_ = nullptr; // the rows, and the comparison
    QStringList queuedRuns_;          // to be shown in turn, and so join the runs
    QString openedAlone_;             // opened by itself: the runs are it alone once it is shown
};

} // namespace curveui
