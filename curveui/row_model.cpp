/*
 * Presents a run's rows to Qt views. RowModel reads a shared RunRows, finds which trailing header
 * columns are results, shows them rounded as the report prints them, keeps their full text in
 * kFullTextRole, and caches a few rows' fields. SortedRows sits over one RowModel: it puts the
 * result columns first and sorts on a computing thread, where a generation counter discards any
 * answer that arrives after a newer sort or a reset. selectionAsTabSeparated copies a view's
 * selection as text, headed by the saved file's column names.
 */
#include "row_model.h"

#include <QBrush>
#include <QColor>
#include <QItemSelectionModel>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "background_run.h"
#include "calc/extended_precision.h"
#include "freed_elsewhere.h"
#include "print.h"
#include "row_result.h"
#include "sort_order.h"

namespace curveui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Row backgrounds: pale red for a row with an error, pale yellow for one with advice; an error
// takes precedence.
const QColor kFailedRow(250, 218, 218);
const QColor kAdviceRow(252, 243, 205);

// Every result resultNamed can recognise; a header name not among these ends the run of result
// columns at the header's right.
constexpr curve::ResultColumn kResults[] = {
    curve::ResultColumn::X,      curve::ResultColumn::uX,     curve::ResultColumn::UX,
    curve::ResultColumn::PwUsed, curve::ResultColumn::psUsed, curve::ResultColumn::Pe,
    curve::ResultColumn::Peo,    curve::ResultColumn::UPeo,   curve::ResultColumn::Me,
    curve::ResultColumn::Meo,    curve::ResultColumn::UMeo,   curve::ResultColumn::be,
    curve::ResultColumn::beo,    curve::ResultColumn::Ubeo,   curve::ResultColumn::fm,
    curve::ResultColumn::regime, curve::ResultColumn::advice, curve::ResultColumn::error};

// A result's heading in the window's language; the CSV keeps its names.
QString headingOf(curve::ResultColumn column) {
    using R = curve::ResultColumn;
    // Every result in kResults has a case; any other value gets an empty heading.
    switch (column) {
    case R::X:
        return RowModel::tr("X, correction factor");
    case R::uX:
        return RowModel::tr("u(X)");
    case R::UX:
        return RowModel::tr("U(X), k = 2");
    case R::Peo:
        return RowModel::tr("Peo, corrected power (kW)");
    case R::UPeo:
        return RowModel::tr("U(Peo), k = 2");
    case R::Meo:
        return RowModel::tr("Meo, corrected torque (N·m)");
    case R::UMeo:
        return RowModel::tr("U(Meo), k = 2");
    // computed, not measured: marked as the report marks them
    case R::PwUsed:
        return RowModel::tr("Pw*, computed from td, tw, phi (kPa)");
    case R::psUsed:
        return RowModel::tr("ps*, dry-air pressure P − Pw* (kPa)");
    case R::Pe:
        return RowModel::tr("Pe*, computed power π·Me·n/30000 (kW)");
    case R::Me:
        return RowModel::tr("Me*, computed torque 30000·Pe/(π·n) (N·m)");
    case R::be:
        return RowModel::tr("be, specific fuel consumption (g/(kW·h))");
    case R::beo:
        return RowModel::tr("beo, corrected specific consumption (g/(kW·h))");
    case R::Ubeo:
        return RowModel::tr("U(beo), k = 2");
    case R::fm:
        return RowModel::tr("fm, engine factor");
    case R::regime:
        return RowModel::tr("Regime of fm");
    case R::advice:
        return RowModel::tr("Advice");
    case R::error:
        return RowModel::tr("Error");
    }
    return {};
}

// The result a header names: ours, or ours renamed where the input had the name.
std::optional<curve::ResultColumn> resultNamed(const std::string& name) {
    for (curve::ResultColumn result : kResults) {
        const std::string ours(curve::columnName(result));
        if (name == ours)
            return result;
        // A result also matches under kRenamedPrefix plus its own name, alone or followed by an
        // underscore and more. For a result named N, prefix+N and prefix+N+"_2" match, while
        // prefix+N+"x" does not.
        const std::string renamed = std::string(curve::kRenamedPrefix) + ours;
        if (name.starts_with(renamed) &&
            (name.size() == renamed.size() || name[renamed.size()] == '_'))
            return result;
    }
    return std::nullopt;
}

} // namespace

void RowModel::setRows(std::shared_ptr<const RunRows> rows) {
    beginResetModel();
    // the rows shown before, when no run holds them any more, are freed off this thread
    freeElsewhere(std::exchange(rows_, std::move(rows)));
    // Everything derived from the rows is rebuilt between the reset's begin and end, so a view
    // never pairs the old header with the new row count.
    header_ = rows_ ? rows_->header() : std::vector<std::string>();
    count_ = rows_ ? static_cast<int>(rows_->rowCount()) : 0;
    errorColumn_ = columnNamed(std::string(curve::columnName(curve::ResultColumn::error)));
    adviceColumn_ = columnNamed(std::string(curve::columnName(curve::ResultColumn::advice)));
    // the results are the columns after the input's, up to the last ("error")
    results_.assign(header_.size(), std::nullopt);
    // Walks from the right and stops at the first column that is no result. For the header a, X,
    // b, Peo, error, only Peo and error are marked; the X left of b stays an input column.
    for (std::size_t i = header_.size(); i-- > 0;) {
        const std::optional<curve::ResultColumn> result = resultNamed(header_[i]);
        if (!result)
            break;
        results_[i] = result;
    }
    // The measured Pe and Me columns, found by the names setMeasured was given; a name not found
    // gives header_.size(), one past the last column.
    PeColumn_ = PeName_.empty()
                    ? -1
                    : static_cast<int>(std::find(header_.begin(), header_.end(), PeName_) -
                                       header_.begin());
    MeColumn_ = MeName_.empty()
                    ? -1
                    : static_cast<int>(std::find(header_.begin(), header_.end(), MeName_) -
                                       header_.begin());
    // The cached fields belong to the previous rows; -1 marks each slot empty.
    for (Cached& cached : cache_)
        cached.row = -1;
    endResetModel();
}

void RowModel::setMeasured(char decimalMark, const std::string& Pe, const std::string& Me) {
    // Only the decimal mark is set here; the rest of format_ stays as it was.
    format_.decimalSeparator = std::string(1, decimalMark);
    PeName_ = Pe;
    MeName_ = Me;
    // Rebuilds the columns against the same rows so that the new names and mark take effect; the
    // views see a full reset.
    setRows(rows_);
}

std::optional<curve::ResultColumn> RowModel::resultOf(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= results_.size())
        return std::nullopt;
    return results_[static_cast<std::size_t>(column)];
}

std::vector<int> RowModel::shownOrder() const {
    // Results first, then the input's columns, each group in header order; the header a, b, X,
    // error gives the order 2, 3, 0, 1.
    std::vector<int> order;
    const int count = columnCount();
    for (int column = 0; column < count; ++column)
        if (resultOf(column))
            order.push_back(column);
    for (int column = 0; column < count; ++column)
        if (!resultOf(column))
            order.push_back(column);
    return order;
}

QString RowModel::shownText(int row, int column) const {
    const std::string text = field(row, column);
    const std::optional<curve::ResultColumn> result = resultOf(column);
    if (!result || text.empty())
        return qs(text);
    using R = curve::ResultColumn;
    // as the report prints them: X to 8 decimals, Peo and Meo to one decimal more than
    // the measurement, be and beo to 1 decimal, fm to 4, ps to 2, uncertainties to two
    // significant digits
    const auto oneMore = [&](int measured) {
        const std::string of = field(row, measured);
        if (measured < 0 || of.empty())
            return text;
        return report::print::withDecimals(text, report::print::decimalsOf(of, format_) + 1,
                                           format_);
    };
    switch (*result) {
    case R::X:
        return qs(report::print::factor(text, format_));
    case R::Peo:
        return qs(oneMore(PeColumn_));
    case R::Meo:
        return qs(oneMore(MeColumn_));
    case R::fm: // as the report's table prints it
        return qs(report::print::withDecimals(text, 4, format_));
    case R::psUsed: // to the two decimals of the Pw* it comes from
        return qs(report::print::withDecimals(text, 2, format_));
    case R::be:
    case R::beo:
        return qs(report::print::withDecimals(text, 1, format_));
    case R::uX:
    case R::UX:
    case R::UPeo:
    case R::UMeo:
    case R::Ubeo:
        return qs(report::print::uncertainty(text, format_));
    default:
        return qs(text);
    }
}

// Catches up with a run that is still adding rows; true when the view gained rows.
bool RowModel::refresh() {
    if (!rows_)
        return false;
    // Until the header arrives the model has no columns; the first refresh that finds one resets
    // the whole model rather than inserting rows.
    if (header_.empty()) {
        if (rows_->header().empty())
            return false;
        setRows(rows_); // the header has come: the columns are known now
        return count_ > 0;
    }
    const int count = static_cast<int>(rows_->rowCount());
    if (count == count_)
        return false;
    // Rows are only appended: rows count_ to count − 1 are announced as new.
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
    // found only tells whether the name occurs; the index comes from the reverse search. For the
    // header error, n, error, last is rbegin, and 3 − 0 − 1 gives column 2.
    if (found == header_.end())
        return -1;
    return static_cast<int>(header_.rend() - last - 1);
}

const std::vector<std::string>& RowModel::fieldsOf(int row) const {
    // A direct-mapped cache: row r lives in slot r modulo the cache's size, so nearby rows, as a
    // view draws them, stay cached, while two rows a multiple of the size apart evict each other.
    Cached& cached = cache_[static_cast<std::size_t>(row) % cache_.size()];
    if (cached.row != row) {
        cached.fields = rows_->fields(static_cast<std::size_t>(row));
        cached.row = row;
    }
    return cached.fields;
}

std::string RowModel::field(int row, int column) const {
    // No rows, a row outside 0 to count_ − 1 or a negative column gives empty text; an
    // errorColumn_ or adviceColumn_ of -1 therefore reads as no error or no advice.
    if (!rows_ || row < 0 || row >= count_ || column < 0)
        return {};
    // The reference points into a cache slot that a later call may overwrite; the string is copied
    // out before this call returns.
    const std::vector<std::string>& fields = fieldsOf(row);
    return static_cast<std::size_t>(column) < fields.size()
               ? fields[static_cast<std::size_t>(column)]
               : std::string();
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || index.row() >= count_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(index.row(), index.column());
    case kFullTextRole:
        return qs(field(index.row(), index.column()));
    case Qt::ToolTipRole: {
        QStringList lines;
        // a rounded figure has its full one in the tip
        const QString full = qs(field(index.row(), index.column()));
        // The full text joins the tip only when rounding changed it; after it comes the error, or
        // else the advice.
        if (full != shownText(index.row(), index.column()))
            lines << full;
        const std::string error = field(index.row(), errorColumn_);
        const std::string advice = field(index.row(), adviceColumn_);
        if (!error.empty())
            lines << qs(error);
        else if (!advice.empty())
            lines << qs(advice);
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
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
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || static_cast<std::size_t>(section) >= header_.size())
        return {};
    const QString name = qs(header_[static_cast<std::size_t>(section)]);
    const std::optional<curve::ResultColumn> result = resultOf(section);
    switch (role) {
    case Qt::DisplayRole:
        return result ? headingOf(*result) : name;
    case kFullTextRole: // the CSV's name
        return name;
    case Qt::ToolTipRole:
        // Results keep their saved name in the tip, since the shown heading is translated.
        return result ? tr("“%1” in the saved file").arg(name) : QVariant();
    default:
        return {};
    }
}

// Serves RowModel's rows in a sorted order and its columns in shownOrder(). The source's reset
// begins this model's reset directly, and sourceReset ends it, after the generation and maps have
// been rebuilt.
SortedRows::SortedRows(RowModel* source, QObject* parent)
    : QAbstractProxyModel(parent), rows_(source) {
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &SortedRows::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &SortedRows::sourceReset);
    connect(source, &QAbstractItemModel::rowsInserted, this, &SortedRows::sourceRowsInserted);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Each corner is mapped on its own through fromSource and the shown column order.
                emit dataChanged(mapFromSource(from), mapFromSource(to));
            });
    count_ = rows_->rowCount();
    columns_ = rows_->shownOrder();
}

int SortedRows::sourceColumn(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return -1;
    return columns_[static_cast<std::size_t>(column)];
}

// One sort thread. dropped makes sortedOrder stop early and keeps its answer from being posted;
// done is set last, so dropJobs may free a Job without waiting, and the destructor joins any
// thread still running.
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
    // True while a requested sort has not yet been shown.
    return shownGeneration_ != generation_;
}

void SortedRows::sourceReset() {
    // A reset makes a running sort's answer stale and shows the source's own order; both
    // generations move together, so sorting() reads false.
    shownGeneration_ = ++generation_;
    dropJobs();
    count_ = rows_->rowCount();
    toSource_ = {};
    fromSource_ = {};
    columns_ = rows_->shownOrder();
    // The sort column is forgotten; -1 means none.
    column_ = -1;
    endResetModel();
}

void SortedRows::sourceRowsInserted(const QModelIndex&, int first, int last) {
    // new rows of a run still going come at the end; sort again to place them
    beginInsertRows({}, first, last);
    // With no sort order the maps stay empty and rows map one to one. With one, each new row is
    // appended mapping to itself, which holds because it takes the next place after the sorted
    // rows.
    if (!toSource_.empty())
        for (int row = first; row <= last; ++row) {
            toSource_.push_back(row);
            fromSource_.push_back(row);
        }
    count_ = last + 1;
    endInsertRows();
}

// Sorts on a computing thread; a negative column, or no rows, shows the source's own order at
// once, without a thread.
void SortedRows::sort(int column, Qt::SortOrder order) {
    ++generation_;
    dropJobs();
    column_ = column;
    order_ = order;
    const std::shared_ptr<const RunRows> rows = rows_->sharedRows();
    if (column < 0 || !rows) {
        show(generation_, {}); // the model's own order
        return;
    }
    auto job = std::make_unique<Job>();
    Job* self = job.get();
    // The thread holds its own share of the rows, the row count as it is now, and the source
    // column behind the shown one. `self` stays valid because Job's destructor joins the thread
    // before the Job is freed.
    job->thread = calc::computingThread([this, self, rows, generation = generation_,
                                         count = static_cast<std::size_t>(count_),
                                         column = static_cast<std::size_t>(sourceColumn(column)),
                                         descending = order == Qt::DescendingOrder] {
        std::vector<int> found =
            sortedOrder(*rows, count, column, descending, self->dropped, shownRunThreads());
        // Only an answer not dropped is posted; the queued call runs show on this object's thread,
        // which checks the generation again.
        if (!self->dropped)
            QMetaObject::invokeMethod(
                this,
                [this, generation, found = std::move(found)]() mutable {
                    show(generation, std::move(found));
                },
                Qt::QueuedConnection);
        // done is set after the post, so dropJobs never frees a Job whose thread still uses it.
        self->done = true;
    });
    jobs_.push_back(std::move(job));
}

// Applies a sort's answer if no newer sort or reset has come since; an empty order means the
// source's own order.
void SortedRows::show(std::uint64_t generation, std::vector<int> order) {
    if (generation != generation_)
        return; // a newer sort, or other rows, came since
    shownGeneration_ = generation;
    // a reset, not a layout change: a view keeps a persistent index per row
    // through a layout change, seconds for a million rows
    beginResetModel();
    const auto count = static_cast<std::size_t>(count_);
    toSource_ = std::move(order);
    fromSource_ = {};
    if (!toSource_.empty()) {
        // Rows that arrived during the sort are appended in file order. The order 2, 0, 1 with
        // count_ 5 becomes 2, 0, 1, 3, 4, and fromSource_ becomes 1, 2, 0, 3, 4.
        for (std::size_t row = toSource_.size(); row < count; ++row)
            toSource_.push_back(static_cast<int>(row));
        fromSource_.resize(count);
        for (std::size_t i = 0; i < toSource_.size(); ++i)
            fromSource_[static_cast<std::size_t>(toSource_[i])] = static_cast<int>(i);
    }
    endResetModel();
    emit sorted();
}

int SortedRows::toSource(int row) const {
    // Empty maps mean the source's own order, row for row.
    return toSource_.empty() ? row : toSource_[static_cast<std::size_t>(row)];
}

int SortedRows::fromSource(int row) const {
    return fromSource_.empty() ? row : fromSource_[static_cast<std::size_t>(row)];
}

QModelIndex SortedRows::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || proxy.row() >= count_)
        return {};
    return rows_->index(toSource(proxy.row()), sourceColumn(proxy.column()));
}

QModelIndex SortedRows::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid() || source.row() >= count_)
        return {};
    // A source column not among the shown ones maps to shown column 0.
    const auto shown = std::find(columns_.begin(), columns_.end(), source.column());
    return index(fromSource(source.row()),
                 shown == columns_.end() ? 0 : static_cast<int>(shown - columns_.begin()));
}

QModelIndex SortedRows::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SortedRows::parent(const QModelIndex&) const {
    return {};
}

int SortedRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int SortedRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SortedRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        // the row's place in the file, whatever the order shown
        if (section < 0 || section >= count_)
            return {};
        // The number is the source row plus one.
        return toSource(section) + 1;
    }
    // Other header roles are passed to the source column behind the shown one; an unknown section
    // maps to -1, for which RowModel returns nothing.
    return rows_->headerData(sourceColumn(section), orientation, role);
}

QString selectionAsTabSeparated(const QItemSelectionModel& selection) {
    // The map orders cells by row, then column, whatever order the selection lists them in. Each
    // row is written across every column from the leftmost to the rightmost selected, with
    // unselected cells left empty between tabs.
    std::map<int, std::map<int, QString>> cells;
    int firstColumn = -1, lastColumn = -1;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        cells[index.row()][index.column()] = index.data(kFullTextRole).toString();
        firstColumn = firstColumn < 0 ? index.column() : std::min(firstColumn, index.column());
        lastColumn = std::max(lastColumn, index.column());
    }
    if (cells.empty())
        return {};
    // Quoted as in CSV: a field holding a tab, newline or quote is wrapped in quotes with its own
    // quotes doubled, so 5"x becomes "5""x".
    const auto quoted = [](QString field) {
        if (field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')) ||
            field.contains(QLatin1Char('"')))
            field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                    QLatin1Char('"');
        return field;
    };
    // the columns' names as the saved file has them, so that the figures read as the CSV's
    QString text;
    const QAbstractItemModel* model = selection.model();
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (column > firstColumn)
            text += QLatin1Char('\t');
        // When the selection's model is SortedRows or RowModel, kFullTextRole gives the column's
        // name in the saved file, not its translated heading.
        text += quoted(model->headerData(column, Qt::Horizontal, kFullTextRole).toString());
    }
    text += QLatin1Char('\n');
    for (const auto& [row, columns] : cells) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column > firstColumn)
                text += QLatin1Char('\t');
            const auto found = columns.find(column);
            if (found != columns.end())
                text += quoted(found->second);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace curveui
