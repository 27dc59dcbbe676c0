/*
 * Shows the checked runs' comparison. refresh asks the run list for a comparison, hands it to the
 * table model together with the base's rounding, and writes notes above the table on what is left
 * out. When there is no comparison it clears the model and says why, choosing between correcting
 * in progress, a base without results, and too few runs. The view keeps a reference to the run
 * list, so the list must outlive it, and the constructor calls refresh once so that the widget
 * starts filled.
 */
#include "comparison_view.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "comparison_model.h"
#include "page.h"
#include "qt_text.h"
#include "run_list.h"

namespace curveui {

namespace {

QString fileNameOf(const RunList& runs, std::size_t run) {
    return QFileInfo(runs.at(run).path).fileName();
}

// What the table leaves out, and why; each in a line of its own.
QStringList notesOf(const RunList& runs, const RunList::Compared& compared) {
    QStringList notes;
    // The base's file name is named in each note about a run that does not overlap it.
    const QString base = fileNameOf(runs, runs.base());
    for (std::size_t run : compared.withoutResults)
        notes << ComparisonView::tr("“%1” has no results: it is left out.")
                     .arg(fileNameOf(runs, run));
    // i indexes both compared.runs (positions in the run list) and comparison.runs, reading the
    // two as the same run.
    for (std::size_t i = 0; i < compared.runs.size(); ++i) {
        const curve::RunComparison& run = compared.comparison.runs[i];
        const QString name = fileNameOf(runs, compared.runs[i]);
        if (!run.overlaps)
            notes << ComparisonView::tr("“%1” has no speed within the range of the base “%2”: "
                                        "it is left out of the differences.")
                         .arg(name, base);
        // Each repeated speed gets a note of its own.
        for (const std::string& n : run.repeatedSpeeds)
            notes << ComparisonView::tr("“%1” gives n = %2 more than once: its later point "
                                        "is compared.")
                         .arg(name, qs(n));
    }
    return notes;
}

// The base's rounding, as the comparison report has it: the texts are in the
// base's decimal mark; Peo and Meo go by the decimals of its measured Pe and Me.
ComparisonRounding roundingOf(const RunList& runs, const RunList::Compared& compared) {
    ComparisonRounding rounding;
    // The first compared run is taken as the base; a base without points keeps the default format,
    // and one without corrected results keeps zero decimals.
    const RunList::Entry& base = runs.at(compared.runs.front());
    if (base.points)
        rounding.format = base.points->format;
    if (base.corrected) {
        const std::shared_ptr<const report::Summary> summary = report::summaryOf(*base.corrected);
        rounding.basePeDecimals = summary->Pe.decimals;
        rounding.baseMeDecimals = summary->Me.decimals;
    }
    return rounding;
}

} // namespace

ComparisonView::ComparisonView(RunList& runs, QWidget* parent) : QWidget(parent), runs_(runs) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("comparisonNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_->setAccessibleName(tr("What the comparison leaves out"));
    layout->addWidget(note_);
    model_ = new ComparisonModel(this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("comparisonTable"));
    table_->setAccessibleName(tr("Differences at the common speeds"));
    table_->setModel(model_);
    // A fixed row height of the font's height plus 6 keeps every row the same.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    layout->addWidget(table_, 1);
    refresh();
}

bool ComparisonView::comparable() const {
    const curve::Comparison& comparison = model_->comparison();
    // Saving needs a ready comparison whose first run in comparison.runs has its overlap flag set.
    return ready_ && !comparison.runs.empty() && comparison.runs.front().overlaps;
}

void ComparisonView::refresh() {
    const std::optional<RunList::Compared> compared = runs_.comparison();
    ready_ = compared.has_value();
    QStringList notes;
    if (compared) {
        model_->setComparison(compared->comparison, roundingOf(runs_, *compared));
        notes = notesOf(runs_, *compared);
        if (compared->comparison.rows.empty())
            notes.prepend(tr("The runs share no speed: there is nothing to compare."));
        // Resized after the model reset, so the widths fit the new headers and figures.
        table_->resizeColumnsToContents();
    } else {
        model_->clear();
        // Correcting is checked first; only after that is a base without points reported, and the
        // general hint comes last.
        if (runs_.correcting())
            notes << tr("Correcting the runs…");
        else if (!runs_.empty() && !runs_.at(runs_.base()).points)
            notes << tr("The base “%1” has no results.").arg(fileNameOf(runs_, runs_.base()));
        else
            notes << tr("Check at least two runs with results to compare them.");
    }
    const QString text = notes.join(QLatin1Char('\n'));
    note_->setText(text);
    note_->setAccessibleDescription(text);
    // The label is hidden when there are no notes, leaving the whole height to the table.
    note_->setVisible(!text.isEmpty());
}

} // namespace curveui
