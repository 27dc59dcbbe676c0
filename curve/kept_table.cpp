#include "kept_table.h"

#include <algorithm>
#include <limits>

#include "packed_length.h"

namespace curve {

namespace {

// Each field of a kept record in turn, with its kind when it has one.
template <class Each> void eachField(std::string_view record, Each&& each) {
    const bool kinds = !record.empty() && record[0] != 0;
    for (std::size_t at = 1; at < record.size();) {
        const std::size_t length = lengthAt(record, at);
        const std::string_view field = record.substr(at, length);
        at += length;
        CellKind kind = CellKind::Text;
        if (kinds)
            kind = static_cast<CellKind>(record[at++]);
        if (!each(field, kind))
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
    if (blocks_.empty() || blocks_.back().size() >= kBlockBytes)
        blocks_.emplace_back().reserve(kBlockBytes + kRecordRoom);
    return blocks_.back();
}

void KeptTable::add(const TableRecord& record) {
    const std::lock_guard lock(mutex_);
    if (record.line > std::numeric_limits<std::uint32_t>::max())
        tooLong_ = true;
    std::string& block = blockForRecord();
    const bool kinds = !record.kinds.empty() && record.kinds.size() == record.fields.size();
    block += static_cast<char>(kinds ? 1 : 0);
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        appendLength(block, record.fields[i].size());
        block.append(record.fields[i]);
        if (kinds)
            block += static_cast<char>(record.kinds[i]);
    }
    const std::size_t index = ends_.size();
    ends_.push_back(static_cast<std::uint64_t>(blocks_.size() - 1) << kBlockShift | block.size());
    lines_.push_back(static_cast<std::uint32_t>(record.line));
    if (!record.problem.empty())
        problems_.emplace_back(index, record.problem);
    if (!record.raw.empty())
        raws_.emplace_back(index, record.raw);
}

void KeptTable::complete(const SourceFormat& format, std::optional<char> decimalMark,
                         std::vector<std::string> otherSheets) {
    const std::lock_guard lock(mutex_);
    format_ = format;
    decimalMark_ = decimalMark;
    otherSheets_ = std::move(otherSheets);
    complete_ = !tooLong_;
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
    for (std::size_t i = 0; i < std::min(within, lines_.size()); ++i)
        if (lines_[i] == line)
            return i;
    return std::nullopt;
}

std::string_view KeptTable::recordLocked(std::size_t index) const {
    const std::uint64_t end = ends_[index];
    const std::size_t block = static_cast<std::size_t>(end >> kBlockShift);
    std::size_t start = 0;
    if (index > 0 && (ends_[index - 1] >> kBlockShift) == block)
        start = static_cast<std::size_t>(ends_[index - 1] & kOffsetMask);
    return std::string_view(blocks_[block].data() + start,
                            static_cast<std::size_t>(end & kOffsetMask) - start);
}

void KeptTable::fields(std::size_t index, std::vector<std::string>& fields) const {
    const std::lock_guard lock(mutex_);
    eachField(recordLocked(index), [&fields](std::string_view field, CellKind) {
        fields.emplace_back(field);
        return true;
    });
}

std::vector<std::string> KeptTable::column(std::size_t column, std::size_t first,
                                           std::size_t last) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> values;
    const std::size_t end = std::min(last, ends_.size());
    values.reserve(end > first ? end - first : 0);
    for (std::size_t index = first; index < end; ++index) {
        std::string_view value;
        std::size_t i = 0;
        eachField(recordLocked(index), [&](std::string_view field, CellKind) {
            if (i++ != column)
                return true;
            value = field;
            return false;
        });
        values.emplace_back(value);
    }
    return values;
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
    views_.clear();
    kinds_.clear();
    bool anyKinds = false;
    const std::string_view kept = kept_->recordLocked(index);
    anyKinds = !kept.empty() && kept[0] != 0;
    eachField(kept, [this](std::string_view field, CellKind kind) {
        views_.push_back(field);
        kinds_.push_back(kind);
        return true;
    });
    record.status = RecordStatus::Ok;
    record.fields = views_;
    if (anyKinds)
        record.kinds = kinds_;
    record.line = kept_->lines_[index];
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
