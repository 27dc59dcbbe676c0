#include "run_rows.h"

#include <algorithm>
#include <sstream>

#include "csv.h"

namespace curveui {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

RunRows::RunRows(std::size_t preambleLines, char separator, bool crOnly)
    : separator_(separator), lineEnd_(crOnly ? '\r' : '\n'), preambleLeft_(preambleLines) {
    blocks_.emplace_back().reserve(kBlockBytes);
}

void RunRows::append(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    std::string& block = blocks_.back();
    block.append(bytes);
    if (!startSeen_) {
        if (block.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(block))
            return; // the mark might still come whole
        startSeen_ = true;
        if (block.starts_with(kByteOrderMark))
            scanned_ = recordStart_ = kByteOrderMark.size();
    }
    // a record ends at a line feed outside quotes; the preamble's lines are copied as
    // they are, so only their line feeds count
    const std::uint64_t blockBits = static_cast<std::uint64_t>(blocks_.size() - 1) << kBlockShift;
    for (; scanned_ < block.size(); ++scanned_) {
        const char c = block[scanned_];
        if (preambleLeft_ > 0) {
            if (c == lineEnd_) {
                --preambleLeft_;
                recordStart_ = scanned_ + 1;
            }
            continue;
        }
        if (c == '"') {
            inQuotes_ = !inQuotes_;
        } else if (c == lineEnd_ && !inQuotes_) {
            if (recordEnds_.empty())
                headerStart_ = recordStart_;
            recordEnds_.push_back(blockBits | (scanned_ + 1));
            recordStart_ = scanned_ + 1;
        }
    }
    if (block.size() >= kBlockBytes && !recordEnds_.empty() &&
        (recordEnds_.back() >> kBlockShift) == blocks_.size() - 1)
        startBlock();
}

void RunRows::startBlock() {
    // the record being written moves on to the new block, whole
    std::string& full = blocks_.back();
    const std::size_t end = recordEnds_.back() & kOffsetMask;
    std::string next;
    next.reserve(std::max(kBlockBytes, 2 * (full.size() - end)));
    next.append(full, end);
    full.resize(end);
    if (full.capacity() > end + end / 4)
        full.shrink_to_fit(); // a record longer than a block made it grow
    scanned_ -= end;
    recordStart_ -= end;
    blocks_.push_back(std::move(next));
}

std::string_view RunRows::recordLocked(std::size_t record) const {
    const std::uint64_t end = recordEnds_[record];
    const std::size_t block = static_cast<std::size_t>(end >> kBlockShift);
    std::size_t start = headerStart_;
    if (record > 0) {
        const std::uint64_t previous = recordEnds_[record - 1];
        start = (previous >> kBlockShift) == block
                    ? static_cast<std::size_t>(previous & kOffsetMask)
                    : 0;
    }
    std::string_view line(blocks_[block].data() + start,
                          static_cast<std::size_t>(end & kOffsetMask) - start);
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::vector<std::string> RunRows::header() const {
    std::lock_guard lock(mutex_);
    if (recordEnds_.empty())
        return {};
    return split(recordLocked(0), separator_);
}

std::size_t RunRows::rowCount() const {
    std::lock_guard lock(mutex_);
    return recordEnds_.empty() ? 0 : recordEnds_.size() - 1;
}

std::vector<std::string> RunRows::fields(std::size_t row) const {
    std::lock_guard lock(mutex_);
    if (row + 1 >= recordEnds_.size())
        return {};
    return split(recordLocked(row + 1), separator_);
}

std::vector<std::string> RunRows::column(std::size_t column, std::size_t first,
                                         std::size_t last) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> values;
    const std::size_t rows = std::min(last, recordEnds_.empty() ? 0 : recordEnds_.size() - 1);
    values.reserve(rows > first ? rows - first : 0);
    for (std::size_t row = first; row < rows; ++row)
        values.push_back(field(recordLocked(row + 1), column, separator_));
    return values;
}

std::string RunRows::field(std::string_view record, std::size_t column, char separator) {
    if (record.find('"') != std::string_view::npos) {
        std::vector<std::string> fields = split(record, separator);
        return column < fields.size() ? std::move(fields[column]) : std::string();
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < column; ++i) {
        start = record.find(separator, start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    return std::string(record.substr(start, record.find(separator, start) - start));
}

std::vector<std::string> RunRows::split(std::string_view record, char separator) {
    std::vector<std::string> fields;
    if (record.find('"') == std::string_view::npos) {
        // as the writer leaves a field without quotes: nothing but its bytes
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = record.find(separator, start);
            fields.emplace_back(record.substr(start, end - start));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        return fields;
    }
    // quotes are read by the one CSV reader
    std::istringstream in{std::string(record)};
    csv::Reader reader(in, separator);
    csv::Record parsed;
    if (reader.nextRow(parsed))
        fields.assign(parsed.fields.begin(), parsed.fields.end());
    return fields;
}

} // namespace curveui
