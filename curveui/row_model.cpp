#include "row_model.h"

#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>

#include "row_result.h"
#include "calc/extended_precision.h"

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
    errorColumn_ = columnNamed(std::string(curve::columnName(curve::ResultColumn::error)));
    adviceColumn_ = columnNamed(std::string(curve::columnName(curve::ResultColumn::advice)));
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
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || static_cast<std::size_t>(section) >= header_.size())
        return {};
    const std::string& name = header_[static_cast<std::size_t>(section)];
    // Pe, Me and Pw_used among the results are computed, not measured: marked
    const int results = columnNamed(std::string(curve::columnName(curve::ResultColumn::X)));
    const bool computed = results >= 0 && section > results &&
                          (name == curve::columnName(curve::ResultColumn::Pe) ||
                           name == curve::columnName(curve::ResultColumn::Me) ||
                           name == curve::columnName(curve::ResultColumn::PwUsed));
    if (role == Qt::ToolTipRole)
        return computed ? tr("Computed by the run: Pe = π·Me·n/30000, Me = 30000·Pe/(π·n), Pw "
                             "from td, tw, phi by the run's Pw rule")
                        : QVariant();
    return computed ? qs(name) + QStringLiteral("*") : qs(name);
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

struct SortedRows::Job {
    std::atomic<bool> dropped = false;
    std::atomic<bool> done = false;
    std::thread thread;
    ~Job() {
        dropped = true;
        if (thread.joinable())
            thread.join();
    }
};

SortedRows::~SortedRows() = default; // the jobs end before the model goes

void SortedRows::dropJobs() {
    for (const std::unique_ptr<Job>& job : jobs_)
        job->dropped = true;
    // those that have ended are joined at once; the others end soon, and are joined later
    std::erase_if(jobs_, [](const std::unique_ptr<Job>& job) { return job->done.load(); });
}

bool SortedRows::sorting() const {
    return shownGeneration_ != generation_;
}

void SortedRows::sourceReset() {
    shownGeneration_ = ++generation_;
    dropJobs();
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

// A field as a sort key: numbers first, by value; then texts; empty fields last.
struct Key {
    enum Rank : std::uint8_t { Number, Text, Empty };
    Rank rank = Empty;
    double number = 0;
    std::uint32_t text = 0; // in the texts beside the keys
};

Key keyOf(const std::string& field, std::vector<std::string>& texts) {
    if (field.empty())
        return {};
    // either decimal mark; a finite value only ("nan" has no place among numbers)
    char number[64];
    if (field.size() < sizeof number) {
        std::replace_copy(field.begin(), field.end(), number, ',', '.');
        const char* end = number + field.size();
        double value = 0;
        const auto [at, error] = std::from_chars(number, end, value);
        if (error == std::errc() && at == end && std::isfinite(value))
            return {Key::Number, value, 0};
    }
    texts.push_back(field);
    return {Key::Text, 0, static_cast<std::uint32_t>(texts.size() - 1)};
}

// The records in the order of their fields `column`, stably; empty when dropped.
std::vector<int> sortedOrder(const RunRows& rows, std::size_t count, std::size_t column,
                             bool descending, const std::atomic<bool>& dropped) {
    // a share of the rows at a time, so that the table can read its rows between them
    constexpr std::size_t kShare = 16384;
    std::vector<Key> keys;
    keys.reserve(count);
    std::vector<std::string> texts;
    for (std::size_t first = 0; first < count; first += kShare) {
        if (dropped)
            return {};
        for (const std::string& field : rows.column(column, first, std::min(count, first + kShare)))
            keys.push_back(keyOf(field, texts));
    }
    keys.resize(count);
    const auto before = [&](const Key& a, const Key& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == Key::Number)
            return a.number < b.number;
        return a.rank == Key::Text && texts[a.text] < texts[b.text];
    };
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& ka = keys[static_cast<std::size_t>(a)];
        const Key& kb = keys[static_cast<std::size_t>(b)];
        if ((ka.rank == Key::Empty) != (kb.rank == Key::Empty))
            return kb.rank == Key::Empty; // last in either order, as spreadsheets keep them
        return descending ? before(kb, ka) : before(ka, kb);
    });
    if (dropped)
        return {};
    return order;
}

} // namespace

void SortedRows::sort(int column, Qt::SortOrder order) {
    ++generation_;
    dropJobs();
    column_ = column;
    order_ = order;
    const std::shared_ptr<const RunRows> rows = rows_->sharedRows();
    if (column < 0 || !rows) {
        std::vector<int> identity(toSource_.size());
        std::iota(identity.begin(), identity.end(), 0);
        show(generation_, std::move(identity));
        return;
    }
    auto job = std::make_unique<Job>();
    Job* self = job.get();
    job->thread = calc::computingThread([this, self, rows, generation = generation_,
                                         count = toSource_.size(),
                                         column = static_cast<std::size_t>(column),
                                         descending = order == Qt::DescendingOrder] {
        std::vector<int> found = sortedOrder(*rows, count, column, descending, self->dropped);
        if (!self->dropped)
            QMetaObject::invokeMethod(
                this,
                [this, generation, found = std::move(found)]() mutable {
                    show(generation, std::move(found));
                },
                Qt::QueuedConnection);
        self->done = true;
    });
    jobs_.push_back(std::move(job));
}

void SortedRows::show(std::uint64_t generation, std::vector<int> order) {
    if (generation != generation_)
        return; // a newer sort, or other rows, came since
    shownGeneration_ = generation;
    // a reset, not a layout change: a view keeps a persistent index per row
    // through a layout change, seconds for a million rows
    beginResetModel();
    const std::size_t count = toSource_.size();
    toSource_ = std::move(order);
    for (std::size_t row = toSource_.size(); row < count; ++row)
        toSource_.push_back(static_cast<int>(row));
    fromSource_.resize(count);
    for (std::size_t i = 0; i < toSource_.size(); ++i)
        fromSource_[static_cast<std::size_t>(toSource_[i])] = static_cast<int>(i);
    endResetModel();
    emit sorted();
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
