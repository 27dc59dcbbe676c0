#include "row_model.h"

#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>

#include "batch.h"

namespace curveui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const QColor kFailedRow(250, 218, 218);
const QColor kAdviceRow(252, 243, 205);

} // namespace

void RowModel::setRows(std::shared_ptr<const RunRows> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    header_ = rows_ ? rows_->header() : std::vector<std::string>();
    count_ = rows_ ? static_cast<int>(rows_->rowCount()) : 0;
    errorColumn_ = columnNamed(std::string(batch::columnName(batch::ResultColumn::error)));
    adviceColumn_ = columnNamed(std::string(batch::columnName(batch::ResultColumn::advice)));
    for (Cached& cached : cache_)
        cached.row = -1;
    endResetModel();
}

bool RowModel::refresh() {
    if (!rows_)
        return false;
    if (header_.empty()) {
        if (rows_->header().empty())
            return false;
        setRows(rows_); // the header has come: the columns are known now
        return count_ > 0;
    }
    const int count = static_cast<int>(rows_->rowCount());
    if (count == count_)
        return false;
    beginInsertRows({}, count_, count - 1);
    count_ = count;
    endInsertRows();
    return true;
}

int RowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

int RowModel::columnNamed(const std::string& name) const {
    const auto found = std::find(header_.begin(), header_.end(), name);
    // the results come last: a column of the input's with the same name is earlier
    const auto last = std::find(header_.rbegin(), header_.rend(), name);
    if (found == header_.end())
        return -1;
    return static_cast<int>(header_.rend() - last - 1);
}

const std::vector<std::string>& RowModel::fieldsOf(int row) const {
    Cached& cached = cache_[static_cast<std::size_t>(row) % cache_.size()];
    if (cached.row != row) {
        cached.fields = rows_->fields(static_cast<std::size_t>(row));
        cached.row = row;
    }
    return cached.fields;
}

std::string RowModel::field(int row, int column) const {
    if (!rows_ || row < 0 || row >= count_ || column < 0)
        return {};
    const std::vector<std::string>& fields = fieldsOf(row);
    return static_cast<std::size_t>(column) < fields.size() ? fields[static_cast<std::size_t>(column)]
                                                          : std::string();
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || index.row() >= count_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return qs(field(index.row(), index.column()));
    case Qt::ToolTipRole: {
        const std::string error = field(index.row(), errorColumn_);
        if (!error.empty())
            return qs(error);
        const std::string advice = field(index.row(), adviceColumn_);
        return advice.empty() ? QVariant() : QVariant(qs(advice));
    }
    case Qt::BackgroundRole:
        if (!field(index.row(), errorColumn_).empty())
            return QBrush(kFailedRow);
        if (!field(index.row(), adviceColumn_).empty())
            return QBrush(kAdviceRow);
        return {};
    default:
        return {};
    }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || static_cast<std::size_t>(section) >= header_.size())
        return {};
    return qs(header_[static_cast<std::size_t>(section)]);
}

SortedRows::SortedRows(RowModel* source, QObject* parent)
    : QAbstractProxyModel(parent), rows_(source) {
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
            &SortedRows::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &SortedRows::sourceReset);
    connect(source, &QAbstractItemModel::rowsInserted, this, &SortedRows::sourceRowsInserted);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                emit dataChanged(mapFromSource(from), mapFromSource(to));
            });
    toSource_.resize(static_cast<std::size_t>(rows_->rowCount()));
    std::iota(toSource_.begin(), toSource_.end(), 0);
    fromSource_ = toSource_;
}

void SortedRows::sourceReset() {
    toSource_.resize(static_cast<std::size_t>(rows_->rowCount()));
    std::iota(toSource_.begin(), toSource_.end(), 0);
    fromSource_ = toSource_;
    column_ = -1;
    endResetModel();
}

void SortedRows::sourceRowsInserted(const QModelIndex&, int first, int last) {
    // new rows of a run still going come at the end; sort again to place them
    beginInsertRows({}, first, last);
    for (int row = first; row <= last; ++row) {
        toSource_.push_back(row);
        fromSource_.push_back(row);
    }
    endInsertRows();
}

namespace {

// A field as a sort key: its number when it is one (either decimal mark), else its text.
struct Key {
    std::optional<double> number;
    std::string text;
};

Key keyOf(std::string text) {
    Key key;
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [at, error] = std::from_chars(number.data(), end, value);
    if (!number.empty() && error == std::errc() && at == end)
        key.number = value;
    key.text = std::move(text);
    return key;
}

bool before(const Key& a, const Key& b) {
    // numbers first, by value; then texts; empty fields last
    if (a.number && b.number)
        return *a.number < *b.number;
    if (a.number != b.number.has_value())
        return a.number.has_value();
    if (a.text.empty() != b.text.empty())
        return b.text.empty();
    return a.text < b.text;
}

} // namespace

void SortedRows::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before_ = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(before_.size()));
    for (const QModelIndex& index : before_)
        sourceRows.push_back(index.isValid() ? toSource_[static_cast<std::size_t>(index.row())] : -1);

    std::iota(toSource_.begin(), toSource_.end(), 0);
    column_ = column;
    order_ = order;
    if (column >= 0 && rows_->rows()) {
        std::vector<Key> keys;
        keys.reserve(toSource_.size());
        for (std::string& text : rows_->rows()->column(static_cast<std::size_t>(column)))
            keys.push_back(keyOf(std::move(text)));
        keys.resize(toSource_.size());
        std::stable_sort(toSource_.begin(), toSource_.end(), [&](int a, int b) {
            const Key& ka = keys[static_cast<std::size_t>(a)];
            const Key& kb = keys[static_cast<std::size_t>(b)];
            return order == Qt::AscendingOrder ? before(ka, kb) : before(kb, ka);
        });
    }
    for (std::size_t i = 0; i < toSource_.size(); ++i)
        fromSource_[static_cast<std::size_t>(toSource_[i])] = static_cast<int>(i);

    QModelIndexList after;
    for (qsizetype i = 0; i < before_.size(); ++i) {
        const int source = sourceRows[static_cast<std::size_t>(i)];
        after << (source < 0 ? QModelIndex()
                             : index(fromSource_[static_cast<std::size_t>(source)],
                                     before_[i].column()));
    }
    changePersistentIndexList(before_, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex SortedRows::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || static_cast<std::size_t>(proxy.row()) >= toSource_.size())
        return {};
    return rows_->index(toSource_[static_cast<std::size_t>(proxy.row())], proxy.column());
}

QModelIndex SortedRows::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid() || static_cast<std::size_t>(source.row()) >= fromSource_.size())
        return {};
    return index(fromSource_[static_cast<std::size_t>(source.row())], source.column());
}

QModelIndex SortedRows::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SortedRows::parent(const QModelIndex&) const { return {}; }

int SortedRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(toSource_.size());
}

int SortedRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_->columnCount();
}

QVariant SortedRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        // the row's place in the file, whatever the order shown
        if (section < 0 || static_cast<std::size_t>(section) >= toSource_.size())
            return {};
        return toSource_[static_cast<std::size_t>(section)] + 1;
    }
    return rows_->headerData(section, orientation, role);
}

QString selectionAsTabSeparated(const QItemSelectionModel& selection) {
    std::map<int, std::map<int, QString>> cells;
    int firstColumn = -1, lastColumn = -1;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        cells[index.row()][index.column()] = index.data().toString();
        firstColumn = firstColumn < 0 ? index.column() : std::min(firstColumn, index.column());
        lastColumn = std::max(lastColumn, index.column());
    }
    QString text;
    for (const auto& [row, columns] : cells) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column > firstColumn)
                text += QLatin1Char('\t');
            const auto found = columns.find(column);
            if (found == columns.end())
                continue;
            QString field = found->second;
            if (field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')) ||
                field.contains(QLatin1Char('"')))
                field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                        QLatin1Char('"');
            text += field;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace curveui
