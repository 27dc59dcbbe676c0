/*
 * Shows a RunList as a two-column tree (file name with its check box, then the run's state), a
 * combo box that picks the base run and a button that asks for a run's removal. Check boxes and
 * the base choice go straight to the RunList, while choosing and removing a run go out as the
 * runChosen and removeAsked signals for the window to act on. The RunList's changed signal
 * rebuilds every row through fill, and its corrected signal rewrites only the state column through
 * showStatus. quiet_ is raised while the view changes items or the current item itself, so that
 * those changes are not sent back as user edits.
 */
#include "run_list_view.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "run_list.h"

namespace curveui {

namespace {

// A Corrected run with no corrected table reads as "0 rows" instead of dereferencing an empty
// pointer.
QString statusText(const RunList::Entry& entry) {
    switch (entry.status) {
    case RunList::Status::Waiting:
        return RunListView::tr("waiting to be shown");
    case RunList::Status::Correcting:
        return RunListView::tr("correcting…");
    case RunList::Status::Corrected:
        return RunListView::tr("%1 rows").arg(entry.corrected ? entry.corrected->rows.size() : 0);
    case RunList::Status::Failed:
        return RunListView::tr("no results: %1").arg(entry.failure);
    case RunList::Status::Stopped:
        return RunListView::tr("stopped");
    }
    // Reached only for a status outside the listed enumerators, which shows as an empty state.
    return {};
}

} // namespace

RunListView::RunListView(RunList& runs, QWidget* parent) : QWidget(parent), runs_(runs) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("runList"));
    list_->setAccessibleName(tr("Runs compared"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Run"), tr("State")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setStretchLastSection(true);
    // Caps the list at about six text lines, so that a long list scrolls instead of taking the
    // window's height.
    list_->setMaximumHeight(list_->fontMetrics().height() * 6);
    layout->addWidget(list_);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("&Base:"));
    base_ = new QComboBox;
    base_->setObjectName(QStringLiteral("baseRun"));
    base_->setAccessibleName(tr("Base run"));
    label->setBuddy(base_);
    remove_ = new QPushButton(tr("&Remove run"));
    remove_->setObjectName(QStringLiteral("removeRun"));
    row->addWidget(label);
    row->addWidget(base_, 1);
    row->addWidget(remove_);
    layout->addLayout(row);

    // Only column 0 holds a check box; the item's position in the tree is used as the run's index,
    // which fill keeps equal to the RunList's order.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (quiet_ || column != 0)
            return;
        runs_.setChecked(static_cast<std::size_t>(list_->indexOfTopLevelItem(item)),
                         item->checkState(0) == Qt::Checked);
    });
    // A null item comes when the current item goes away; setShown and fill set the current item
    // under quiet_, so the window is not told of its own choice.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (quiet_ || !item)
            return;
        emit runChosen(static_cast<std::size_t>(list_->indexOfTopLevelItem(item)));
    });
    // activated fires on user choices only, not on fill's setCurrentIndex, so a refill never calls
    // setBase; the box's index equals the run's index because fill adds one entry per run in
    // order.
    connect(base_, &QComboBox::activated, this,
            [this](int index) { runs_.setBase(static_cast<std::size_t>(index)); });
    connect(remove_, &QPushButton::clicked, this, [this] {
        // With no current item the index is -1 and the click does nothing.
        const int current = list_->indexOfTopLevelItem(list_->currentItem());
        if (current >= 0)
            emit removeAsked(static_cast<std::size_t>(current));
    });
    connect(&runs_, &RunList::changed, this, &RunListView::fill);
    connect(&runs_, &RunList::corrected, this, &RunListView::showStatus);
    // Builds the rows for the runs already in the list.
    fill();
}

// An index past the end, or no run, clears the current item, but shown_ keeps it, so a later fill
// selects that run once it exists.
void RunListView::setShown(std::optional<std::size_t> run) {
    shown_ = run;
    quiet_ = true;
    list_->setCurrentItem(run && *run < runs_.size() ? list_->topLevelItem(static_cast<int>(*run))
                                                     : nullptr);
    quiet_ = false;
}

void RunListView::fill() {
    // the items are changed in place: a check box's own change may end here
    quiet_ = true;
    // Items are reused rather than rebuilt: for 5 items and 3 runs, items 4 and 3 are deleted and
    // items 0 to 2 are rewritten below.
    while (list_->topLevelItemCount() > static_cast<int>(runs_.size()))
        delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
    while (list_->topLevelItemCount() < static_cast<int>(runs_.size()))
        new QTreeWidgetItem(list_);
    base_->clear();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const RunList::Entry& entry = runs_.at(i);
        const QString name = QFileInfo(entry.path).fileName();
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
        item->setText(0, name);
        item->setToolTip(0, entry.path);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // the base is always compared
        if (i != runs_.base())
            flags |= Qt::ItemIsUserCheckable;
        // The base loses its user-checkable flag, yet setCheckState still shows its stored state.
        item->setFlags(flags);
        item->setCheckState(0, entry.checked ? Qt::Checked : Qt::Unchecked);
        base_->addItem(name, entry.path);
    }
    // -1 leaves the box blank when there are no runs.
    base_->setCurrentIndex(runs_.empty() ? -1 : static_cast<int>(runs_.base()));
    if (shown_ && *shown_ < runs_.size())
        list_->setCurrentItem(list_->topLevelItem(static_cast<int>(*shown_)));
    list_->resizeColumnToContents(0);
    // Removal needs at least two runs, so this button never empties the list.
    remove_->setEnabled(runs_.size() > 1);
    quiet_ = false;
    // Runs after quiet_ is cleared; the itemChanged that setText on column 1 sends is dropped by
    // the column check.
    showStatus();
}

void RunListView::showStatus() {
    // Bounded by both counts, so it never asks for a tree item that does not exist.
    for (std::size_t i = 0; i < runs_.size() && i < std::size_t(list_->topLevelItemCount()); ++i) {
        const QString text = statusText(runs_.at(i));
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
        item->setText(1, text);
        item->setToolTip(1, text);
    }
}

} // namespace curveui
