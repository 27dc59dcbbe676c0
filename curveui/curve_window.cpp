// One concept, the curve window: its layout of panel, chart, table and status line, what it
// keeps between sessions, and the table's selection; its menus, runs and output are beside it.
#include "curve_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "chart_view.h"
#include "comparison_view.h"
#include "file_hints.h"
#include "identification_dialog.h"
#include "prompts.h"
#include "qt_text.h"
#include "row_model.h"
#include "run_list.h"
#include "run_list_view.h"
#include "settings_panel.h"
#include "words.h"

namespace curveui {

namespace {

// About a frame: a change of 100,000 rows is through in a fifth of a second, and the
// wait for the poll that sees its first rows, and its end, is part of that.
constexpr int kPollMilliseconds = 16;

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

    buildRuns(); // around the chart and the table
    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(chartTabs_);
    right->addWidget(tableTabs_);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setSizes({3000, 2000}); // scaled to the height there is: the tabs' hints do not count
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

void CurveWindow::showSummary(const QString& text) {
    // read out by a screen reader as the label's text, not only its name
    summary_->setText(text);
    summary_->setAccessibleDescription(text);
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
    // from the table in front: the run's rows, or the comparison
    const bool comparison = tableTabs_->currentWidget() == comparison_;
    const QTableView* table = comparison ? comparison_->table() : table_;
    const QString text = selectionAsTabSeparated(*table->selectionModel());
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
    for (const char* name : {"saveComparison", "exportComparisonReport"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(runs_->size() > 1 && comparison_->comparable());
}

void CurveWindow::updateTitle() {
    const QString title = tr("Fenquar Curve Correction");
    setWindowTitle(file_.isEmpty()
                       ? title
                       : QStringLiteral("%1[*] — %2").arg(QFileInfo(file_).fileName(), title));
    setWindowModified(unsaved_);
}

} // namespace curveui
