#include "run_rows.h"

#include <algorithm>

namespace curveui {

namespace {

// A field's length, seven bits a byte, the lowest first; the high bit says more follow.
void appendLength(std::string& block, std::size_t length) {
    while (length >= 0x80) {
        block += static_cast<char>(0x80 | (length & 0x7F));
        length >>= 7;
    }
    block += static_cast<char>(length);
}

// The next field of `record` from `at`, which moves past it.
std::string_view nextField(std::string_view record, std::size_t& at) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(record[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    const std::string_view field = record.substr(at, length);
    at += length;
    return field;
}

} // namespace

void RunRows::setHeader(std::span<const std::string_view> names,
                        std::span<const curve::ResultColumn> results) {
    std::lock_guard lock(mutex_);
    header_.assign(names.begin(), names.end());
    results_.assign(results.begin(), results.end());
}

void RunRows::addField(std::string& block, std::string_view text) {
    appendLength(block, text.size());
    block.append(text);
}

void RunRows::append(std::span<const std::string_view> fields) {
    std::lock_guard lock(mutex_);
    if (blocks_.empty())
        blocks_.emplace_back().reserve(kBlockBytes);
    std::string& block = blocks_.back();
    const std::size_t start = block.size();
    for (std::string_view field : fields)
        addField(block, field);
    endRecord(start);
}

void RunRows::append(std::span<const std::string_view> fields, const curve::RowResult* result) {
    std::lock_guard lock(mutex_);
    if (blocks_.empty())
        blocks_.emplace_back().reserve(kBlockBytes);
    std::string& block = blocks_.back();
    const std::size_t start = block.size();
    for (std::string_view field : fields)
        addField(block, field);
    for (curve::ResultColumn column : results_)
        addField(block, result ? std::string_view((*result)[column]) : std::string_view());
    endRecord(start);
}

// The record just written at `start` of the last block ends there; a block
// that is full moves it on to a new one, whole.
void RunRows::endRecord(std::size_t start) {
    std::string& block = blocks_.back();
    if (block.size() > kBlockBytes && start > 0) {
        std::string next;
        next.reserve(std::max(kBlockBytes, 2 * (block.size() - start)));
        next.append(block, start);
        block.resize(start);
        if (block.capacity() > start + start / 4)
            block.shrink_to_fit(); // a record longer than a block made it grow
        blocks_.push_back(std::move(next));
    }
    const std::uint64_t blockBits = static_cast<std::uint64_t>(blocks_.size() - 1) << kBlockShift;
    recordEnds_.push_back(blockBits | blocks_.back().size());
}

std::string_view RunRows::recordLocked(std::size_t record) const {
    const std::uint64_t end = recordEnds_[record];
    const std::size_t block = static_cast<std::size_t>(end >> kBlockShift);
    std::size_t start = 0;
    if (record > 0) {
        const std::uint64_t previous = recordEnds_[record - 1];
        if ((previous >> kBlockShift) == block)
            start = static_cast<std::size_t>(previous & kOffsetMask);
    }
    return std::string_view(blocks_[block].data() + start,
                            static_cast<std::size_t>(end & kOffsetMask) - start);
}

std::vector<std::string> RunRows::header() const {
    std::lock_guard lock(mutex_);
    return header_;
}

std::size_t RunRows::rowCount() const {
    std::lock_guard lock(mutex_);
    return recordEnds_.size();
}

std::vector<std::string> RunRows::fields(std::size_t row) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> fields;
    if (row >= recordEnds_.size())
        return fields;
    const std::string_view record = recordLocked(row);
    for (std::size_t at = 0; at < record.size();)
        fields.emplace_back(nextField(record, at));
    return fields;
}

std::vector<std::string> RunRows::column(std::size_t column, std::size_t first,
                                         std::size_t last) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> values;
    const std::size_t rows = std::min(last, recordEnds_.size());
    values.reserve(rows > first ? rows - first : 0);
    for (std::size_t row = first; row < rows; ++row) {
        const std::string_view record = recordLocked(row);
        std::string_view field; // none where the record has fewer fields
        std::size_t at = 0;
        for (std::size_t i = 0; at < record.size(); ++i) {
            const std::string_view next = nextField(record, at);
            if (i == column) {
                field = next;
                break;
            }
        }
        values.emplace_back(field);
    }
    return values;
}

} // namespace curveui
