#pragma once
// The comparison of the runs as the window shows it: the very table that is
// saved (the speed; each figure of the base, then of each other run with its
// difference, percent and the difference's U; the interpolated markers), each
// cell as the saved file has it, a run's figures in italics where they are
// interpolated between its neighbouring speeds. The runs' figures are shown at
// the comparison report's rounding, the full figure in the tip and in a copy.

#include <QAbstractTableModel>

#include <vector>

#include "calc/number_format.h"
#include "comparison.h"
#include "comparison_table.h"

namespace curveui {

// What the figures are rounded by: the decimal mark of the comparison's texts and
// the decimals of the base run's measured Pe and Me.
struct ComparisonRounding {
    calc::NumberFormat format;
    int basePeDecimals = 0, baseMeDecimals = 0;
};

class ComparisonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ComparisonModel(QObject* parent = nullptr);

    // The comparison shown, and the table made of it; none: empty.
    void setComparison(const curve::Comparison& comparison, const ComparisonRounding& rounding);
    void clear();
    const curve::Comparison& comparison() const { return comparison_; }
    const curve::ComparisonTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Whether the cell is a run's figure (or its difference) found by interpolation.
    bool interpolated(int row, int column) const;
    // The cell as the table shows it: a run's figure rounded, any other as saved.
    QString shownText(int row, int column) const;

private:
    curve::Comparison comparison_;
    curve::ComparisonTable table_;
    // of each column: the run (index in comparison_.runs) it is of; -1 for the speed
    std::vector<int> runOfColumn_;
    ComparisonRounding rounding_;
    // of each column: the decimals its figures are shown with; -1: as saved
    std::vector<int> decimalsOfColumn_;
};

} // namespace curveui
