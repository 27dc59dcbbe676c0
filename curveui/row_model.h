#pragma once
// The table: a model over the run's rows (the CSV as it is saved, in its
// order), and a proxy that shows the results first and sorts the view by a
// column without touching that order. The results are headed in the window's
// language and shown as the report rounds them; the full figure is the tool
// tip and what a copy takes.

#include <QAbstractProxyModel>
#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/number_format.h"
#include "row_result.h"
#include "run_rows.h"

class QItemSelectionModel;

namespace curveui {

// The field as the CSV has it, for copying.
inline constexpr int kFullTextRole = Qt::UserRole + 1;

class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The run's decimal mark and its Pe and Me columns' headers (empty: none),
    // which the rounding of Peo and Meo follows.
    void setMeasured(char decimalMark, const std::string& Pe, const std::string& Me);

    // Another run's rows (or none): the table starts again.
    void setRows(std::shared_ptr<const RunRows> rows);
    // Takes the rows the run has added since; returns whether there were any.
    bool refresh();
    const RunRows* rows() const { return rows_.get(); }
    std::shared_ptr<const RunRows> sharedRows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column of a header name ("X", "error"), or -1.
    int columnNamed(const std::string& name) const;
    // A row's field, as the CSV has it.
    std::string field(int row, int column) const;
    // The result a column holds, if it is one (the results are the last columns).
    std::optional<curve::ResultColumn> resultOf(int column) const;
    // The columns in the order the table shows them: the results first.
    std::vector<int> shownOrder() const;

private:
    QString shownText(int row, int column) const;

    const std::vector<std::string>& fieldsOf(int row) const;

    std::shared_ptr<const RunRows> rows_;
    std::vector<std::string> header_;
    int count_ = 0;
    int errorColumn_ = -1, adviceColumn_ = -1;
    int PeColumn_ = -1, MeColumn_ = -1;
    std::string PeName_, MeName_;
    calc::NumberFormat format_;
    std::vector<std::optional<curve::ResultColumn>> results_; // by column
    // the rows last drawn, by their number modulo the size: a view asks for every cell
    struct Cached {
        int row = -1;
        std::vector<std::string> fields;
    };
    mutable std::array<Cached, 128> cache_;
};

// The rows in the order of one column, numbers by value before texts, empty
// fields last; or in the saved order. A million rows take a while to sort, so
// the order is found on a thread of its own and the view keeps the one it has
// until the new one is there (sorted()); a newer sort, or other rows replacing
// these, drops an older one unfinished.
class SortedRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit SortedRows(RowModel* source, QObject* parent = nullptr);
    ~SortedRows() override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The order asked for last, shown or on its way.
    int sortColumn() const { return column_; }
    Qt::SortOrder sortOrder() const { return order_; }
    bool sorting() const;
    // The model's column shown as `column` (the results come first), or -1.
    int sourceColumn(int column) const;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void sorted(); // the order asked for last is the one shown

private:
    struct Job;
    void sourceReset();
    void sourceRowsInserted(const QModelIndex& parent, int first, int last);
    // The first rows in the order found (the rest, come since, after them in theirs).
    void show(std::uint64_t generation, std::vector<int> order);
    void dropJobs();

    RowModel* rows_;
    int column_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    // Row `row` shown, in the model; the model's row `row`, as shown.
    int toSource(int row) const;
    int fromSource(int row) const;

    int count_ = 0; // rows shown
    // the order shown, each way; both empty while it is the model's own (a million rows'
    // would be 8 MB for nothing)
    std::vector<int> toSource_, fromSource_;
    std::vector<int> columns_;     // the source's column of each shown one
    std::uint64_t generation_ = 0; // of the order asked for: one more at each sort and reset
    std::uint64_t shownGeneration_ = 0;
    std::vector<std::unique_ptr<Job>> jobs_; // the newest last; the others dropped, ending
};

// The selected cells as tab-separated text under a line of their columns'
// headers, a line per row, as spreadsheets paste it: the full figures.
QString selectionAsTabSeparated(const QItemSelectionModel& selection);

} // namespace curveui
