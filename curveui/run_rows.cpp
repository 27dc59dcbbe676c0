#include "run_rows.h"

#include <algorithm>
#include <bit>

#include "calc/extended_precision.h"
#include "packed_length.h"

namespace curveui {

namespace {

using curve::appendField;
using curve::appendLength;
using curve::lengthAt;

// The next field of `record` from `at`, which moves past it.
std::string nextField(std::string_view record, std::size_t& at) {
    std::string field;
    curve::appendFieldAt(record, at, field);
    return field;
}

} // namespace

// How a record of the kept-input form begins: padded to the header's width, its own fields
// after; a blank row; a corrected row, padded, whose results are corrected again when read.
constexpr char kPadded = 'P';
constexpr char kBlank = 'B';
constexpr char kCorrected = 'C';
// what a corrected row's record reads as: it is kept as a bit, not in a block
constexpr std::string_view kCorrectedRecord(&kCorrected, 1);

RunRows::RunRows(char separator, std::shared_ptr<const curve::KeptTable> input,
                 std::size_t firstRecord)
    : separator_(separator), input_(std::move(input)), firstRecord_(firstRecord) {
    if (input_ && input_->complete() && input_->size() > firstRecord_) {
        const std::size_t words = (input_->size() - firstRecord_ + 63) / 64;
        corrected_.reserve(words);
        ownBefore_.reserve(words);
    }
}

void RunRows::correctWith(const curve::CurveCorrector& corrector) {
    std::lock_guard lock(mutex_);
    corrector_.emplace(corrector);
}

bool RunRows::correctsAgain() const {
    std::lock_guard lock(mutex_);
    return keptInput() && corrector_.has_value();
}

void RunRows::setHeader(std::span<const std::string_view> names,
                        std::span<const curve::ResultColumn> results) {
    std::lock_guard lock(mutex_);
    header_.assign(names.begin(), names.end());
    results_.assign(results.begin(), results.end());
    using R = curve::ResultColumn;
    worded_.clear();
    for (R result : results_)
        worded_.push_back(result == R::regime || result == R::advice || result == R::error);
    echoed_ = names.size() - std::min(names.size(), results.size());
    if (input_ && firstRecord_ > 0) {
        std::vector<std::string> header;
        input_->fields(firstRecord_ - 1, header);
        inputWidth_ = header.size();
    }
}

void RunRows::appendOwn(bool padded, std::span<const std::string_view> fields, std::size_t from,
                        const curve::RowResult* result, bool results) {
    std::string& block = blockForRecord();
    block += padded ? kPadded : kBlank;
    for (std::size_t i = from; i < fields.size(); ++i)
        addOwn(block, i - from, fields[i]);
    if (results)
        for (std::size_t i = 0; i < results_.size(); ++i)
            addOwn(block, i,
                   result ? std::string_view((*result)[results_[i]]) : std::string_view());
    endRecord();
}

// A result's text: a word (the regime, the advice, the error: the same few texts in most
// rows) as its number among those seen, from 1; a figure, or a word beyond the most kept,
// as 0 and then its length and bytes.
void RunRows::addOwn(std::string& block, std::size_t result, std::string_view text) {
    if (result >= worded_.size() || !worded_[result])
        return appendField(block, text);
    auto known = wordNumbers_.find(text);
    if (known == wordNumbers_.end() && words_.size() < kMostWords) {
        words_.emplace_back(text);
        known = wordNumbers_.emplace(words_.back(), words_.size()).first;
    }
    if (known != wordNumbers_.end())
        return appendLength(block, known->second);
    appendLength(block, 0);
    appendField(block, text);
}

// The own field `result` of a record of the kept-input form, from `at`, which moves past it.
std::string RunRows::nextOwn(std::string_view record, std::size_t& at, std::size_t result) const {
    if (result < worded_.size() && worded_[result]) {
        const std::size_t number = lengthAt(record, at);
        if (number > 0)
            return words_[number - 1];
    }
    return nextField(record, at);
}

// The block the next record goes to: a new one once the last is full. Each is
// reserved with room for the record that fills it, so that it is never copied
// to grow (only a record longer than that room makes it grow).
std::string& RunRows::blockForRecord() {
    if (blocks_.empty() || blocks_.back().size() >= kBlockBytes)
        blocks_.emplace_back().reserve(kBlockBytes + kRecordRoom);
    return blocks_.back();
}

void RunRows::appendBlank(std::span<const std::string_view> fields) {
    std::lock_guard lock(mutex_);
    if (keptInput())
        return appendOwn(false, {}, 0, nullptr, false);
    std::string& block = blockForRecord();
    for (std::string_view field : fields)
        appendField(block, field);
    endRecord();
}

void RunRows::append(std::span<const std::string_view> fields) {
    std::lock_guard lock(mutex_);
    if (keptInput())
        return appendOwn(true, fields, echoed_, nullptr, false);
    std::string& block = blockForRecord();
    for (std::string_view field : fields)
        appendField(block, field);
    endRecord();
}

void RunRows::append(std::span<const std::string_view> fields, const curve::RowResult* result) {
    std::lock_guard lock(mutex_);
    if (keptInput() && result && corrector_)
        return addRow(true);
    if (keptInput())
        return appendOwn(true, {}, 0, result, true);
    std::string& block = blockForRecord();
    for (std::string_view field : fields)
        appendField(block, field);
    for (curve::ResultColumn column : results_)
        appendField(block, result ? std::string_view((*result)[column]) : std::string_view());
    endRecord();
}

void RunRows::addRow(bool corrected) {
    if (rowCount_ % 64 == 0) {
        corrected_.push_back(0);
        ownBefore_.push_back(recordEnds_.size() - (corrected ? 0 : 1));
    }
    if (corrected)
        corrected_.back() |= std::uint64_t(1) << (rowCount_ % 64);
    ++rowCount_;
}

// The record just written ends the last block.
void RunRows::endRecord() {
    const std::uint64_t blockBits = static_cast<std::uint64_t>(blocks_.size() - 1) << kBlockShift;
    recordEnds_.push_back(blockBits | blocks_.back().size());
    addRow(false);
}

std::string_view RunRows::recordLocked(std::size_t row) const {
    const std::uint64_t word = corrected_[row / 64];
    const std::uint64_t bit = std::uint64_t(1) << (row % 64);
    if (word & bit)
        return kCorrectedRecord;
    // its place among the records kept in blocks: those before it that are not corrected
    const std::size_t record =
        ownBefore_[row / 64] + static_cast<std::size_t>(std::popcount(~word & (bit - 1)));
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
    return rowCount_;
}

std::vector<std::string> RunRows::fields(std::size_t row) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> fields;
    if (row >= rowCount_)
        return fields;
    std::string_view record = recordLocked(row);
    if (keptInput()) {
        // the input's columns as the run wrote them back, then the record's own
        input_->fields(firstRecord_ + row, fields);
        const bool padded = !record.empty() && record.front() != kBlank;
        if (fields.size() > echoed_ || padded)
            fields.resize(echoed_);
        ownFieldsLocked(row, record, fields);
        return fields;
    }
    for (std::size_t at = 0; at < record.size();)
        fields.emplace_back(nextField(record, at));
    return fields;
}

std::vector<std::string> RunRows::column(std::size_t column, std::size_t first,
                                         std::size_t last) const {
    std::lock_guard lock(mutex_);
    return columnLocked(column, first, last);
}

std::vector<std::string> RunRows::columnLocked(std::size_t column, std::size_t first,
                                               std::size_t last) const {
    const std::size_t rows = std::min(last, rowCount_);
    if (keptInput() && column < echoed_) {
        if (first >= rows)
            return {};
        return input_->column(column, firstRecord_ + first, firstRecord_ + rows);
    }
    const std::size_t own = keptInput() ? column - echoed_ : column;
    std::vector<std::string> values;
    values.reserve(rows > first ? rows - first : 0);
    std::vector<std::string> fields;
    for (std::size_t row = first; row < rows; ++row) {
        std::string_view record = recordLocked(row);
        std::string field; // none where the record has fewer fields
        if (keptInput() && correctAgainLocked(row, record)) {
            values.push_back(own < results_.size() ? result_[results_[own]] : std::string());
            continue;
        }
        if (keptInput()) {
            fields.clear();
            ownFieldsLocked(row, record, fields);
            if (own < fields.size())
                field = std::move(fields[own]);
            values.push_back(std::move(field));
            continue;
        }
        std::size_t at = 0;
        for (std::size_t i = 0; at < record.size(); ++i) {
            std::string next = nextField(record, at);
            if (i == own) {
                field = std::move(next);
                break;
            }
        }
        values.push_back(std::move(field));
    }
    return values;
}

// The run corrected the row from this same record (the kept one gives what the source gave:
// the fuzz target holds them to it) by a copy of this corrector as it stood before the first
// row. A row's figures depend on nothing but the row and the run's settings: a run's
// threads each correct any share of its rows by such a copy, and the output is the same
// byte for byte whatever the thread count. So these are the same digits again.
bool RunRows::correctAgainLocked(std::size_t row, std::string_view record) const {
    if (record.empty() || record.front() != kCorrected || !corrector_)
        return false;
    const calc::ExtendedPrecision precision; // whichever thread reads the row
    correctAgain(row, *corrector_, result_, record_);
    return true;
}

void RunRows::correctAgain(std::size_t row, curve::CurveCorrector& corrector,
                           curve::RowResult& result, curve::KeptTable::Record& record) const {
    input_->read(firstRecord_ + row, record);
    if (!record.problem.empty())
        corrector.failRecord(record.problem, result);
    else if (!record.kinds.empty())
        corrector.correct(record.fields, record.kinds, record.line, result);
    else
        corrector.correct(record.fields, result);
}

// Each thread corrects by a copy of its own, made from the one copy here, which corrects
// nothing between (it is not used outside the lock): the same digits as column() gives.
std::vector<std::string> RunRows::column(std::size_t column, std::size_t first, std::size_t last,
                                         Corrections& own) const {
    std::vector<std::string> values;
    std::vector<std::size_t> again; // the rows to correct again, from `first`
    std::optional<curve::ResultColumn> result;
    {
        std::unique_lock lock(mutex_);
        if (keptInput() && column < echoed_) {
            // an input column: read from the kept records, outside this table's lock (they
            // need none once complete), so that the threads go at once
            const std::size_t rows = std::min(last, rowCount_);
            lock.unlock();
            if (first >= rows)
                return values;
            return input_->column(column, firstRecord_ + first, firstRecord_ + rows);
        }
        if (!keptInput() || !corrector_) {
            values = columnLocked(column, first, last);
            return values;
        }
        const std::size_t rows = std::min(last, rowCount_);
        const std::size_t ownColumn = column - echoed_;
        if (ownColumn < results_.size())
            result = results_[ownColumn];
        if (!own.corrector)
            own.corrector.emplace(*corrector_);
        values.reserve(rows > first ? rows - first : 0);
        std::vector<std::string> fields;
        for (std::size_t row = first; row < rows; ++row) {
            const std::string_view record = recordLocked(row);
            values.emplace_back();
            if (!record.empty() && record.front() == kCorrected) {
                again.push_back(row);
                continue;
            }
            fields.clear();
            ownFieldsLocked(row, record, fields);
            if (ownColumn < fields.size())
                values.back() = std::move(fields[ownColumn]);
        }
    }
    const calc::ExtendedPrecision precision; // whichever thread reads the rows
    for (std::size_t row : again) {
        correctAgain(row, *own.corrector, own.result, own.record);
        if (result)
            values[row - first] = own.result[*result];
    }
    return values;
}

void RunRows::ownFieldsLocked(std::size_t row, std::string_view record,
                              std::vector<std::string>& own) const {
    if (correctAgainLocked(row, record)) {
        for (curve::ResultColumn column : results_)
            own.emplace_back(result_[column]);
        return;
    }
    record.remove_prefix(std::min<std::size_t>(record.size(), 1));
    for (std::size_t at = 0, i = 0; at < record.size(); ++i)
        own.emplace_back(nextOwn(record, at, i));
}

} // namespace curveui
