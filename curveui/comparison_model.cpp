#include "comparison_model.h"

#include <QFont>

#include "qt_text.h"

namespace curveui {

namespace {

// The run a column is of: its name in brackets ends the column's name (the longest
// such name, should one run's name end another's).
int runOfColumn(const std::string& column, const curve::Comparison& comparison) {
    int run = -1;
    std::size_t longest = 0;
    for (std::size_t r = 0; r < comparison.runs.size(); ++r) {
        const std::string suffix = "[" + comparison.runs[r].name + "]";
        if (column.size() > suffix.size() && column.ends_with(suffix) && suffix.size() > longest) {
            run = static_cast<int>(r);
            longest = suffix.size();
        }
    }
    return run;
}

} // namespace

ComparisonModel::ComparisonModel(QObject* parent) : QAbstractTableModel(parent) {}

void ComparisonModel::setComparison(const curve::Comparison& comparison) {
    beginResetModel();
    comparison_ = comparison;
    table_ = curve::comparisonTable(comparison_);
    runOfColumn_.clear();
    for (const std::string& column : table_.header)
        runOfColumn_.push_back(runOfColumn(column, comparison_));
    endResetModel();
}

void ComparisonModel::clear() {
    beginResetModel();
    comparison_ = {};
    table_ = {};
    runOfColumn_.clear();
    endResetModel();
}

int ComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.header.size());
}

bool ComparisonModel::interpolated(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= comparison_.rows.size() ||
        static_cast<std::size_t>(column) >= runOfColumn_.size())
        return false;
    const int run = runOfColumn_[static_cast<std::size_t>(column)];
    if (run <= 0)
        return false;
    for (const curve::ComparedFigure& figure :
         comparison_.rows[static_cast<std::size_t>(row)].runs[static_cast<std::size_t>(run)])
        if (figure.source == curve::FigureSource::Interpolated)
            return true;
    return false;
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.rows.size())
        return {};
    const std::vector<std::string>& fields = table_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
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
    case Qt::ToolTipRole:
        if (interpolated(index.row(), index.column()))
            return tr("Interpolated between the run's neighbouring speeds");
        return {};
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || static_cast<std::size_t>(section) >= table_.header.size())
        return {};
    return qs(table_.header[static_cast<std::size_t>(section)]);
}

} // namespace curveui
