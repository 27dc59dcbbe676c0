#pragma once
// The table: a model over the run's rows (the CSV as it is saved, in its
// order), and a proxy that sorts the view by a column without touching that
// order.

#include <QAbstractProxyModel>
#include <QAbstractTableModel>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "run_rows.h"

class QItemSelectionModel;

namespace curveui {

class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Another run's rows (or none): the table starts again.
    void setRows(std::shared_ptr<const RunRows> rows);
    // Takes the rows the run has added since; returns whether there were any.
    bool refresh();
    const RunRows* rows() const { return rows_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column of a header name ("X", "error"), or -1.
    int columnNamed(const std::string& name) const;
    // A row's field, as the CSV has it.
    std::string field(int row, int column) const;

private:
    const std::vector<std::string>& fieldsOf(int row) const;

    std::shared_ptr<const RunRows> rows_;
    std::vector<std::string> header_;
    int count_ = 0;
    int errorColumn_ = -1, adviceColumn_ = -1;
    // the rows last drawn, by their number modulo the size: a view asks for every cell
    struct Cached {
        int row = -1;
        std::vector<std::string> fields;
    };
    mutable std::array<Cached, 128> cache_;
};

// The rows in the order of one column, numbers by value before texts; or in
// the saved order.
class SortedRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit SortedRows(RowModel* source, QObject* parent = nullptr);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return column_; }

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void sourceReset();
    void sourceRowsInserted(const QModelIndex& parent, int first, int last);

    RowModel* rows_;
    int column_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    std::vector<int> toSource_, fromSource_;
};

// The selected cells as tab-separated text, a line per row, as spreadsheets paste it.
QString selectionAsTabSeparated(const QItemSelectionModel& selection);

} // namespace curveui
