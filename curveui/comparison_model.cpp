/*
 * Serves the runs' comparison to Qt views as a table. setComparison builds the saved table from
 * its own copy of the comparison and works out once, for each header column, which run the column
 * is of and how many decimals its figures get, so data and shownText only look these values up.
 * The display text rounds a run's figure to those decimals, while kFullTextRole, the tip and the
 * header give the saved text. Italics and the tip's interpolation line come from the comparison's
 * rows, not from the table's text. Every change is wrapped in a model reset, so views read the
 * whole table again.
 */
#include "comparison_model.h"

#include <QFont>
#include <QStringList>

#include <string_view>

#include "print.h"
#include "qt_text.h"
#include "row_model.h"

namespace curveui {

namespace {

// The run a column is of: its name in brackets ends the column's name (the longest
// such name, should one run's name end another's).
int runOfColumn(const std::string& column, const curve::Comparison& comparison) {
    // Only a strictly longer suffix replaces the choice, so between equally long matches the
    // earlier run is kept.
    int run = -1;
    std::size_t longest = 0;
    for (std::size_t r = 0; r < comparison.runs.size(); ++r) {
        const std::string suffix = "[" + comparison.runs[r].name + "]";
        // Requiring the column to be longer than the suffix leaves room for a symbol before the
        // bracket, so a column that is only "[name]" belongs to no run.
        if (column.size() > suffix.size() && column.ends_with(suffix) && suffix.size() > longest) {
            run = static_cast<int>(r);
            longest = suffix.size();
        }
    }
    // Stays -1 when no run's bracketed name ends the column.
    return run;
}

// The decimals a column's figures are shown with, as the comparison report prints
// them; -1 for a column shown as saved (the speed, the differences, percents and
// their U, which already have the report's two decimals, the markers).
int decimalsOfColumn(const std::string& column, int run, const curve::Comparison& comparison,
                     const ComparisonRounding& rounding) {
    if (run < 0)
        return -1;
    // The 2 counts the brackets: with run "base" and column "Pe[base]", the suffix is 6 long and
    // the symbol left is "Pe".
    const std::size_t suffix = comparison.runs[static_cast<std::size_t>(run)].name.size() + 2;
    const std::string_view symbol = std::string_view(column).substr(0, column.size() - suffix);
    // Only a symbol equal to a compared figure's symbol is rounded, by decimals derived from the
    // base's Pe and Me decimals; anything else falls through to -1.
    for (curve::Figure figure : curve::kFiguresCompared)
        if (symbol == curve::figureSymbol(figure))
            return report::print::comparedFigureDecimals(figure, rounding.basePeDecimals,
                                                         rounding.baseMeDecimals);
    return -1;
}

} // namespace

ComparisonModel::ComparisonModel(QObject* parent) : QAbstractTableModel(parent) {}

void ComparisonModel::setComparison(const curve::Comparison& comparison,
                                    const ComparisonRounding& rounding) {
    beginResetModel();
    comparison_ = comparison;
    rounding_ = rounding;
    table_ = curve::comparisonTable(comparison_);
    // The two lookups are rebuilt inside the reset so that they stay index-aligned with
    // table_.header before any view reads them.
    runOfColumn_.clear();
    decimalsOfColumn_.clear();
    for (const std::string& column : table_.header) {
        const int run = runOfColumn(column, comparison_);
        runOfColumn_.push_back(run);
        decimalsOfColumn_.push_back(decimalsOfColumn(column, run, comparison_, rounding_));
    }
    endResetModel();
}

void ComparisonModel::clear() {
    beginResetModel();
    comparison_ = {};
    table_ = {};
    runOfColumn_.clear();
    decimalsOfColumn_.clear();
    endResetModel();
}

int ComparisonModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.header.size());
}

bool ComparisonModel::interpolated(int row, int column) const {
    // Rows are checked against comparison_.rows because the flag is read from the comparison's row
    // at the table's row index.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= comparison_.rows.size() ||
        static_cast<std::size_t>(column) >= runOfColumn_.size())
        return false;
    const int run = runOfColumn_[static_cast<std::size_t>(column)];
    // Run 0, the first in comparison_.runs, and columns of no run (-1) are never marked.
    if (run <= 0)
        return false;
    // Any interpolated figure of the run in this row marks every column of that run, so its
    // differences are marked too.
    for (const curve::ComparedFigure& figure :
         comparison_.rows[static_cast<std::size_t>(row)].runs[static_cast<std::size_t>(run)])
        if (figure.source == curve::FigureSource::Interpolated)
            return true;
    return false;
}

QString ComparisonModel::shownText(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= table_.rows.size())
        return {};
    const std::vector<std::string>& fields = table_.rows[static_cast<std::size_t>(row)];
    const auto at = static_cast<std::size_t>(column);
    if (at >= fields.size())
        return {};
    // A column past the lookup's end shows as saved.
    const int decimals = at < decimalsOfColumn_.size() ? decimalsOfColumn_[at] : -1;
    // Empty fields stay empty instead of being formatted.
    if (decimals < 0 || fields[at].empty())
        return qs(fields[at]);
    // The decimal mark is the comparison's, taken from rounding_.
    return qs(report::print::withDecimals(fields[at], decimals, rounding_.format));
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.rows.size())
        return {};
    const std::vector<std::string>& fields = table_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shownText(index.row(), index.column());
    // The unrounded text, the same as the saved file has.
    case kFullTextRole:
        return column < fields.size() ? qs(fields[column]) : QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (interpolated(index.row(), index.column())) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole: {
        QStringList lines;
        // a rounded figure has its full one in the tip
        const QString full = column < fields.size() ? qs(fields[column]) : QString();
        // The full text is added only where rounding changed it, so an unrounded cell's tip has at
        // most the interpolation line.
        if (full != shownText(index.row(), index.column()))
            lines << full;
        if (interpolated(index.row(), index.column()))
            lines << tr("Interpolated between the run's neighbouring speeds");
        // With no lines a null QVariant is returned, and no tip shows.
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != kFullTextRole) // the CSV's names in a copy too
        return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || static_cast<std::size_t>(section) >= table_.header.size())
        return {};
    return qs(table_.header[static_cast<std::size_t>(section)]);
}

} // namespace curveui
