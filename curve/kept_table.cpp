#include "kept_table.h"

#include <algorithm>
#include <limits>

#include "packed_length.h"

namespace curve {

namespace {

// A field's code 0 (a length of none, not packed: appendField never writes it, as an
// empty field is packed) is followed by the number of a text kept once.
constexpr char kRepeatedCode = 0;
// More texts kept once than this are not worth a lookup for each (three bytes name one).
constexpr std::size_t kMostRepeated = 1 << 14;

// Each field of a kept record in turn, with its kind when it has one: decoded into
// `text`, which holds them all, the field the characters from `from` on.
template <class Each>
void eachField(std::string_view record, const std::vector<std::string>& repeated, std::string& text,
               Each&& each) {
    const bool kinds = !record.empty() && record[0] != 0;
    for (std::size_t at = 1; at < record.size();) {
        const std::size_t from = text.size();
        if (record[at] == kRepeatedCode) {
            ++at;
            text += repeated[lengthAt(record, at)];
        } else {
            appendFieldAt(record, at, text);
        }
        CellKind kind = CellKind::Text;
        if (kinds)
            kind = static_cast<CellKind>(record[at++]);
        if (!each(from, kind))
            return;
    }
}

TableRecord recordOf(const KeptRecord& kept, std::vector<std::string_view>& views) {
    views = kept.views();
    TableRecord record;
    record.status = kept.problem.empty() ? RecordStatus::Ok : RecordStatus::Malformed;
    record.fields = views;
    record.kinds = kept.kinds;
    record.line = kept.line;
    record.problem = kept.problem;
    record.raw = kept.raw;
    return record;
}

} // namespace

// The block the next record goes to: a new one once the last is full, reserved
// with room for the record that fills it so that it is not copied to grow.
std::string& KeptTable::blockForRecord() {
    constexpr std::size_t kRecordRoom = 64 << 10;
    if (blocks_.empty() || blocks_.back().size() >= kBlockBytes) {
        blocks_.emplace_back().reserve(kBlockBytes + kRecordRoom);
        blockFirst_.push_back(ends_.size());
    }
    return blocks_.back();
}

void KeptTable::add(const TableRecord& record) {
    const std::lock_guard lock(mutex_);
    if (record.line > std::numeric_limits<std::uint32_t>::max())
        tooLong_ = true;
    std::string& block = blockForRecord();
    const bool kinds = !record.kinds.empty() && record.kinds.size() == record.fields.size();
    block += static_cast<char>(kinds ? 1 : 0);
    if (previous_.size() < record.fields.size()) {
        previous_.resize(record.fields.size());
        lastRepeated_.resize(record.fields.size(), kMostRepeated);
    }
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        appendRepeatedOr(block, i, record.fields[i]);
        if (kinds)
            block += static_cast<char>(record.kinds[i]);
    }
    const std::size_t index = ends_.size();
    if (block.size() > std::numeric_limits<std::uint32_t>::max() ||
        index > std::numeric_limits<std::uint32_t>::max())
        tooLong_ = true;
    ends_.push_back(static_cast<std::uint32_t>(block.size()));
    if (lineSteps_.empty() || lineLocked(index) != record.line)
        lineSteps_.push_back(
            LineStep{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(record.line)});
    if (!record.problem.empty())
        problems_.emplace_back(index, record.problem);
    if (!record.raw.empty())
        raws_.emplace_back(index, record.raw);
}

// Field `field` of column `column`: by the number of a text kept once where it is the
// column's last such, or the same as the record before's and shorter so named; else
// coded as it is. Either reads back as the same bytes.
void KeptTable::appendRepeatedOr(std::string& block, std::size_t column, std::string_view field) {
    const std::size_t start = block.size();
    appendField(block, field);
    std::size_t number = lastRepeated_[column];
    if (number == kMostRepeated || repeated_[number] != field) {
        number = kMostRepeated;
        if (previous_[column] == field) {
            const auto found = repeatedNumbers_.find(previous_[column]);
            if (found != repeatedNumbers_.end()) {
                number = found->second;
            } else if (repeated_.size() < kMostRepeated) {
                number = repeated_.size();
                repeated_.emplace_back(field);
                repeatedNumbers_.emplace(field, number);
            }
        } else {
            previous_[column].assign(field);
        }
        lastRepeated_[column] = number;
    }
    if (number == kMostRepeated)
        return;
    std::string named(1, kRepeatedCode);
    appendLength(named, number);
    if (named.size() < block.size() - start) {
        block.resize(start);
        block += named;
    }
}

void KeptTable::complete(const SourceFormat& format, std::optional<char> decimalMark,
                         std::vector<std::string> otherSheets) {
    const std::lock_guard lock(mutex_);
    format_ = format;
    decimalMark_ = decimalMark;
    otherSheets_ = std::move(otherSheets);
    complete_ = !tooLong_;
    readOnly_.store(complete_, std::memory_order_release);
}

// The lock of a reader: none once the table is complete and nothing changes any more.
std::unique_lock<std::mutex> KeptTable::readLock() const {
    if (readOnly_.load(std::memory_order_acquire))
        return {};
    return std::unique_lock(mutex_);
}

bool KeptTable::complete() const {
    const std::lock_guard lock(mutex_);
    return complete_;
}

std::size_t KeptTable::size() const {
    const std::lock_guard lock(mutex_);
    return ends_.size();
}

std::optional<std::size_t> KeptTable::recordOnLine(std::size_t line, std::size_t within) const {
    const std::lock_guard lock(mutex_);
    // each step's records start on lines one after another, up to the next step
    const std::size_t records = std::min(within, ends_.size());
    for (std::size_t step = 0; step < lineSteps_.size(); ++step) {
        const std::size_t first = lineSteps_[step].record;
        if (first >= records)
            break;
        const std::size_t end =
            std::min(step + 1 < lineSteps_.size() ? lineSteps_[step + 1].record : records, records);
        if (line >= lineSteps_[step].line && line - lineSteps_[step].line < end - first)
            return first + (line - lineSteps_[step].line);
    }
    return std::nullopt;
}

// The line record `index` starts on, had it been added now (the last step's lines run on).
std::size_t KeptTable::lineLocked(std::size_t index) const {
    const auto after =
        std::upper_bound(lineSteps_.begin(), lineSteps_.end(), index,
                         [](std::size_t i, const LineStep& step) { return i < step.record; });
    const LineStep& step = *std::prev(after);
    return step.line + (index - step.record);
}

std::string_view KeptTable::recordLocked(std::size_t index) const {
    const auto after = std::upper_bound(blockFirst_.begin(), blockFirst_.end(), index);
    const auto block = static_cast<std::size_t>(after - blockFirst_.begin()) - 1;
    const std::size_t start = index > blockFirst_[block] ? ends_[index - 1] : 0;
    return std::string_view(blocks_[block].data() + start, ends_[index] - start);
}

void KeptTable::fields(std::size_t index, std::vector<std::string>& fields) const {
    const std::lock_guard lock(mutex_);
    std::string text;
    eachField(recordLocked(index), repeated_, text, [&](std::size_t from, CellKind) {
        fields.emplace_back(text, from);
        return true;
    });
}

std::vector<std::string> KeptTable::column(std::size_t column, std::size_t first,
                                           std::size_t last) const {
    const std::unique_lock lock = readLock();
    std::vector<std::string> values;
    const std::size_t end = std::min(last, ends_.size());
    values.reserve(end > first ? end - first : 0);
    std::string text;
    for (std::size_t index = first; index < end; ++index) {
        std::string value;
        std::size_t i = 0;
        text.clear();
        eachField(recordLocked(index), repeated_, text, [&](std::size_t from, CellKind) {
            if (i++ != column)
                return true;
            value.assign(text, from);
            return false;
        });
        values.push_back(std::move(value));
    }
    return values;
}

void KeptTable::readLocked(std::size_t index, Record& record) const {
    record.fields.clear();
    record.kinds.clear();
    record.text.clear();
    record.starts.clear();
    const std::string_view kept = recordLocked(index);
    const bool anyKinds = !kept.empty() && kept[0] != 0;
    eachField(kept, repeated_, record.text, [&](std::size_t from, CellKind kind) {
        record.starts.push_back(from);
        if (anyKinds)
            record.kinds.push_back(kind);
        return true;
    });
    // the views once the text has stopped growing
    const std::string_view text = record.text;
    for (std::size_t i = 0; i < record.starts.size(); ++i) {
        const std::size_t end = i + 1 < record.starts.size() ? record.starts[i + 1] : text.size();
        record.fields.push_back(text.substr(record.starts[i], end - record.starts[i]));
    }
}

void KeptTable::read(std::size_t index, Record& record) const {
    const std::unique_lock lock = readLock();
    readLocked(index, record);
    record.line = lineLocked(index);
    // the problems are kept in the records' order
    const auto problem = std::lower_bound(
        problems_.begin(), problems_.end(), index,
        [](const std::pair<std::size_t, std::string>& p, std::size_t i) { return p.first < i; });
    if (problem != problems_.end() && problem->first == index)
        record.problem = problem->second;
    else
        record.problem.clear();
}

void KeepingSource::next(TableRecord& record) {
    source_.next(record);
    if (record.status == RecordStatus::End)
        return;
    if (settled_) {
        kept_.add(record);
        return;
    }
    unsettled_.emplace_back().emplace_back(record);
}

void KeepingSource::reread(std::size_t layout, TableRecord& record) {
    source_.reread(layout, record);
    if (settled_ || unsettled_.empty())
        return;
    std::vector<KeptRecord>& layouts = unsettled_.back();
    if (layouts.size() <= layout)
        layouts.resize(layout + 1);
    layouts[layout] = KeptRecord(record);
}

// The records read so far, each as `layout` read it (as the first layout did
// where it was not read so).
void KeepingSource::keepUnsettled(std::size_t layout) {
    std::vector<std::string_view> views;
    for (const std::vector<KeptRecord>& layouts : unsettled_) {
        const KeptRecord& kept = layout < layouts.size() ? layouts[layout] : layouts.front();
        kept_.add(recordOf(kept, views));
    }
    unsettled_.clear();
}

void KeepingSource::settle(std::size_t layout) {
    source_.settle(layout);
    if (!settled_)
        keepUnsettled(layout);
    settled_ = true;
}

void KeepingSource::finish() {
    if (!settled_)
        keepUnsettled(0);
    settled_ = true;
    kept_.complete(source_.format(), source_.decimalMark(), source_.otherSheets());
}

void KeptSource::next(TableRecord& record) {
    record = TableRecord{};
    if (next_ >= kept_->ends_.size()) {
        record.status = RecordStatus::End;
        return;
    }
    // complete: nothing is added any more, so the records are read without the lock
    const std::size_t index = next_++;
    kept_->readLocked(index, record_);
    record.status = RecordStatus::Ok;
    record.fields = record_.fields;
    record.kinds = record_.kinds;
    record.line = kept_->lineLocked(index);
    const auto& problems = kept_->problems_;
    while (problem_ < problems.size() && problems[problem_].first < index)
        ++problem_;
    if (problem_ < problems.size() && problems[problem_].first == index) {
        record.status = RecordStatus::Malformed;
        record.problem = problems[problem_].second;
    }
    const auto& raws = kept_->raws_;
    while (raw_ < raws.size() && raws[raw_].first < index)
        ++raw_;
    if (raw_ < raws.size() && raws[raw_].first == index)
        record.raw = raws[raw_].second;
}

} // namespace curve
