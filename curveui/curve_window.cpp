// One concept, the curve window: its menus, the run it shows and the files it opens
// and saves; the panel, the table, the chart and the runs are their own files.
#include "curve_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "chart_view.h"
#include "file_hints.h"
#include "identification_dialog.h"
#include "prompts.h"
#include "row_model.h"
#include "run_list.h"
#include "run_list_view.h"
#include "settings_panel.h"
#include "words.h"

namespace curveui {

namespace {

constexpr int kMostRecent = 8;
constexpr int kPollMilliseconds = 50;

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// how long a stopped run may take to end before the window lets it go
constexpr int kStopPatienceMilliseconds = 600;

} // namespace

CurveWindow::CurveWindow(Prompts& prompts, QSettings& settings, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), settings_(settings), store_(settings) {
    setObjectName(QStringLiteral("curveWindow"));
    setAcceptDrops(true);

    panel_ = new SettingsPanel;
    auto* scroll = new QScrollArea;
    panelArea_ = scroll;
    scroll->setWidget(panel_);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(360);
    scroll->setFocusPolicy(Qt::NoFocus);
    // a box reached by a mnemonic or Tab is scrolled into view
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && panel_->isAncestorOf(now))
            panelArea_->ensureWidgetVisible(now, 8, 24);
    });

    model_ = new RowModel(this);
    sorted_ = new SortedRows(model_, this);
    table_ = new QTableView;
    table_->setModel(sorted_);
    table_->setAccessibleName(tr("Rows and their results"));
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSortingEnabled(false); // the header's clicks sort through the proxy below
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // by the order asked for last: the header has flipped its indicator by itself already
        const Qt::SortOrder order =
            sorted_->sortColumn() == column && sorted_->sortOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        table_->horizontalHeader()->setSortIndicator(column, order);
        sorted_->sort(column, order);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CurveWindow::tableRowSelected);
    // a new order resets the view: the current row is found again in it
    connect(sorted_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = sorted_->mapToSource(table_->currentIndex());
        if (current.isValid())
            keptRecord_ = static_cast<std::size_t>(current.row());
        else
            keptRecord_.reset();
    });
    connect(sorted_, &SortedRows::sorted, this, [this] {
        if (keptRecord_)
            selectRecord(*keptRecord_);
    });

    chart_ = new ChartView;
    connect(chart_, &ChartView::recordClicked, this, &CurveWindow::selectRecord);

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(chart_);
    right->addWidget(table_);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    buildRuns();
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(runView_);
    leftLayout->addWidget(scroll, 1);
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    summary_ = new QLabel;
    summary_->setAccessibleName(tr("Summary of the run"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress_ = new QProgressBar;
    progress_->setRange(0, 1000);
    progress_->setAccessibleName(tr("Progress of the run"));
    progress_->setMaximumWidth(240);
    progress_->hide();
    cancel_ = new QPushButton(tr("&Stop"));
    cancel_->setAccessibleName(tr("Stop the run"));
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &CurveWindow::stop);
    statusBar()->addWidget(summary_, 1);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);

    buildMenus();
    // the tab order: the settings, then the table
    setTabOrder(panel_, table_);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &CurveWindow::poll);
    connect(panel_, &SettingsPanel::changed, this, &CurveWindow::recompute);

    restoreSettings();
    updateTitle();
    updateActions();
}

CurveWindow::~CurveWindow() = default;

void CurveWindow::buildMenus() {
    const auto make = [this](QMenu* menu, const QString& name, const QString& text,
                             const QKeySequence& shortcut, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    make(file, QStringLiteral("open"), tr("&Open…"), QKeySequence::Open, [this] {
        const QString folder = settings_.value(QStringLiteral("files/folder")).toString();
        const QString path = prompts_.openFileName(this, folder);
        if (!path.isEmpty())
            open(path);
    });
    make(file, QStringLiteral("addRun"), tr("&Add run…"), QKeySequence(), [this] {
        const QString folder = settings_.value(QStringLiteral("files/folder")).toString();
        const QString path = prompts_.openFileName(this, folder);
        if (!path.isEmpty())
            addRuns({path});
    });
    recentMenu_ = file->addMenu(tr("&Recent files"));
    recentMenu_->setObjectName(QStringLiteral("recent"));
    file->addSeparator();
    make(file, QStringLiteral("save"), tr("&Save results…"), QKeySequence::Save, [this] {
        const QFileInfo input(file_);
        const QString suggested =
            input.dir().filePath(input.completeBaseName() + QStringLiteral(".corrected.csv"));
        const QString path =
            prompts_.saveFileName(this, tr("Save the results"), suggested,
                                  tr("CSV files (*.csv);;Excel workbooks (*.xlsx);;All files (*)"));
        if (!path.isEmpty())
            saveResults(path);
    });
    make(file, QStringLiteral("exportReport"), tr("&Export report…"), QKeySequence(), [this] {
        const std::optional<report::Identification> id = askIdentification();
        if (!id)
            return;
        const QFileInfo input(file_);
        const QString suggested =
            input.dir().filePath(input.completeBaseName() + QStringLiteral(".report.pdf"));
        const QString path =
            prompts_.saveFileName(this, tr("Export the report"), suggested,
                                  tr("PDF (*.pdf);;SVG pages (*.svg);;PNG pages (*.png)"));
        if (!path.isEmpty())
            exportReport(path, *id);
    });
    make(file, QStringLiteral("print"), tr("&Print…"), QKeySequence::Print,
         [this] { printReport(false); });
    make(file, QStringLiteral("printPreview"), tr("Print pre&view…"), QKeySequence(),
         [this] { printReport(true); });
    file->addSeparator();
    make(file, QStringLiteral("quit"), tr("&Quit"), QKeySequence::Quit, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* copy = make(edit, QStringLiteral("copy"), tr("&Copy"), QKeySequence::Copy,
                         [this] { copySelection(); });
    copy->setShortcutContext(Qt::WindowShortcut);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    QMenu* language = options->addMenu(tr("&Language"));
    auto* languages = new QActionGroup(this);
    const QString chosen = settings_.value(QStringLiteral("language")).toString();
    for (const auto& [code, name] : {std::pair{QStringLiteral("zh"), QStringLiteral("中文 (&Z)")},
                                     std::pair{QStringLiteral("en"), QStringLiteral("&English")}}) {
        QAction* action = language->addAction(name);
        action->setObjectName(QStringLiteral("language-") + code);
        action->setCheckable(true);
        action->setActionGroup(languages);
        const bool current = chosen.isEmpty() ? (code == QLatin1String("zh")) ==
                                                    (words::current() == words::Language::Chinese)
                                              : chosen == code;
        action->setChecked(current);
        connect(action, &QAction::triggered, this, [this, code = code] {
            settings_.setValue(QStringLiteral("language"), code);
            statusBar()->showMessage(tr("The language changes when the window is opened again."),
                                     8000);
        });
    }
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    make(help, QStringLiteral("guide"), tr("&User's guide"), QKeySequence::HelpContents,
         [this] { showGuide(); });
    fillRecentMenu();
}

void CurveWindow::showGuide() {
    // the guide's source is in docs/, embedded: the same text the reference pages point at
    const QString name = words::current() == words::Language::Chinese
                             ? QStringLiteral(":/docs/curve-window-guide.zh_CN.md")
                             : QStringLiteral(":/docs/curve-window-guide.en.md");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts_.showError(this, tr("The user's guide is missing from this build."));
        return;
    }
    auto* dialog = findChild<QDialog*>(QStringLiteral("guideDialog"));
    if (!dialog) {
        dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("guideDialog"));
        dialog->setWindowTitle(tr("User's guide"));
        auto* layout = new QVBoxLayout(dialog);
        auto* text = new QTextBrowser(dialog);
        text->setObjectName(QStringLiteral("guide"));
        text->setAccessibleName(tr("User's guide"));
        text->setOpenExternalLinks(false);
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        layout->addWidget(buttons);
        dialog->resize(QSize(640, 560).boundedTo(size()));
    }
    dialog->findChild<QTextBrowser*>(QStringLiteral("guide"))
        ->setMarkdown(QString::fromUtf8(file.readAll()));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QAction* CurveWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void CurveWindow::restoreSettings() {
    if (!restoreGeometry(settings_.value(QStringLiteral("window/geometry")).toByteArray())) {
        // a bench laptop's screen is often smaller than the size the window would like
        QSize size(1280, 820);
        if (const QScreen* shown = screen())
            size = size.boundedTo(shown->availableGeometry().size() * 0.95);
        resize(size);
    }
    splitter_->restoreState(settings_.value(QStringLiteral("window/splitter")).toByteArray());
    // no file's settings apply before a file is open: they are offered to it
}

void CurveWindow::saveSettings() {
    settings_.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings_.setValue(QStringLiteral("window/splitter"), splitter_->saveState());
    // a change typed but not yet run is the user's too; what the window showed unchanged
    // is no setting of theirs (a file opened and closed keeps being offered others')
    if (!file_.isEmpty() && panel_->settings() != shownSettings_)
        keepFileSettings();
    settings_.sync();
}

QStringList CurveWindow::recentFiles() const {
    return settings_.value(QStringLiteral("files/recent")).toStringList();
}

void CurveWindow::addRecent(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentFiles();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kMostRecent)
        recent.removeLast();
    settings_.setValue(QStringLiteral("files/recent"), recent);
    settings_.setValue(QStringLiteral("files/folder"), QFileInfo(absolute).absolutePath());
    fillRecentMenu();
}

void CurveWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = recentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { open(path); });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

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
    // the results, first, as wide as their figures and headings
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
    pending_ = BackgroundRun::show(local(path), settings);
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
            if (++polls_ % 10 == 0)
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
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    shownComplete_ = false;
    foundShown_ = false;
    panel_->setProblem({});
}

void CurveWindow::finishPending(const BackgroundRun::State& state) {
    std::unique_ptr<BackgroundRun> run = std::move(pending_);
    const QString path = pendingFile_;
    if (state.outcome == BackgroundRun::Outcome::Failed && !state.settingsProblem) {
        prompts_.showError(
            this,
            tr("Cannot read “%1”: %2").arg(QDir::toNativeSeparators(path), qs(state.failure)));
        if (pendingAdopted_) {
            // back to what the window had
            model_->setRows(shown_ ? shown_->state().rows : nullptr);
            chart_->setRows(shown_ ? shown_->chartRows() : ChartRows{});
        }
        if (pendingNewFile_) {
            panel_->setFound(shown_ ? shown_->state().found : std::nullopt);
            panel_->setSettings(shownSettings_);
        }
        updateActions();
        runNotRead(path);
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
        panel_->setProblem(qs(state.failure));
        showSummary(tr("No results: %1").arg(qs(state.failure)));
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

void CurveWindow::showSummary(const QString& text) {
    // read out by a screen reader as the label's text, not only its name
    summary_->setText(text);
    summary_->setAccessibleDescription(text);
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

bool CurveWindow::runJob(std::unique_ptr<BackgroundRun> job, const QString& what) {
    if (job_) {
        prompts_.showError(this, tr("Wait until the file being written is finished."));
        return false;
    }
    job_ = std::move(job);
    jobWhat_ = what;
    poll_->start();
    updateActions();
    return true;
}

bool CurveWindow::saveResults(const QString& path) {
    if (file_.isEmpty())
        return false;
    return runJob(BackgroundRun::saveCsv(local(file_), shownSettings_, local(path)),
                  QStringLiteral("csv:") + path);
}

bool CurveWindow::exportReport(const QString& path, const report::Identification& id) {
    if (file_.isEmpty())
        return false;
    if (!report::formatOf(local(path))) {
        prompts_.showError(this, tr("The report must be a .pdf, .svg or .png file."));
        return false;
    }
    if (!runJob(BackgroundRun::collect(local(file_), shownSettings_),
                QStringLiteral("report:") + path))
        return false;
    jobId_ = id;
    return true;
}

report::Identification CurveWindow::fileIdentification() const {
    report::Run fromFile;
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
            report::write(run, local(what.mid(7)));
            statusBar()->showMessage(tr("Exported %1.").arg(QDir::toNativeSeparators(what.mid(7))),
                                     8000);
        } catch (const std::exception& e) {
            prompts_.showError(this, tr("Cannot write the report: %1").arg(qs(e.what())));
        }
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // the page has its own margins: the whole sheet is the report's
    printer.setFullPage(true);
    const auto paint = [this, &run](QPrinter* target) { paintReport(target, run); };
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

void CurveWindow::waitForRuns() {
    while (pending_ || job_ || runs_->correcting()) {
        if (pending_)
            pending_->wait();
        if (job_)
            job_->wait();
        poll();
        if (!pending_ && !job_)
            runs_->waitForRuns();
    }
    if (shown_)
        shown_->wait();
}

std::optional<BackgroundRun::State> CurveWindow::shownState() const {
    if (!shown_)
        return std::nullopt;
    return shown_->state();
}

bool CurveWindow::confirmDiscard() {
    if (!unsaved_)
        return true;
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
    if (path.isEmpty() || !saveResults(path))
        return false;
    job_->wait();
    poll();
    return !unsaved_;
}

void CurveWindow::closeEvent(QCloseEvent* event) {
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    saveSettings();
    pending_.reset();
    job_.reset();
    event->accept();
}

void CurveWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void CurveWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // after the drop has ended: a question box inside the drop would hold the source's drag
    if (urls.size() == 1) {
        const QString path = urls.front().toLocalFile();
        QTimer::singleShot(0, this, [this, path] { open(path); });
        return;
    }
    // several files: each a run beside those open
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    QTimer::singleShot(0, this, [this, paths] { addRuns(paths); });
}

void CurveWindow::copySelection() {
    const QString text = selectionAsTabSeparated(*table_->selectionModel());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void CurveWindow::tableRowSelected() {
    const QModelIndex current = sorted_->mapToSource(table_->currentIndex());
    chart_->setCurrentRecord(
        current.isValid() ? std::optional<std::size_t>(static_cast<std::size_t>(current.row()))
                          : std::nullopt);
}

void CurveWindow::selectRecord(std::size_t record) {
    const QModelIndex index = sorted_->mapFromSource(model_->index(static_cast<int>(record), 0));
    if (!index.isValid())
        return;
    table_->setCurrentIndex(index);
    table_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    table_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void CurveWindow::updateActions() {
    const bool have = !file_.isEmpty() && shown_ != nullptr &&
                      shown_->state().outcome != BackgroundRun::Outcome::Failed;
    const bool idle = job_ == nullptr;
    for (const char* name : {"save", "exportReport", "print", "printPreview"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(have && idle && !pending_);
}

void CurveWindow::updateTitle() {
    const QString title = tr("Fenquar Curve Correction");
    setWindowTitle(file_.isEmpty()
                       ? title
                       : QStringLiteral("%1[*] — %2").arg(QFileInfo(file_).fileName(), title));
    setWindowModified(unsaved_);
}

} // namespace curveui
