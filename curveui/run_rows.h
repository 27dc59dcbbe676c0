#pragma once
// The rows of a run as the window shows them: each record's fields as the CSV
// the run writes has them (the input's columns written back, then the
// results), taken from the run's rows as values. A million rows cost their
// bytes and a few more each, not a string per cell: a record is its fields one
// after another, each its length (one byte up to 63) and its bytes, or, a field
// of digits and marks alone (a figure), its characters four bits each, in blocks
// of a few MiB that hold whole records, with where each record ends. One
// string of them all would be copied whenever it grows (twice the memory at
// that moment, and the window waiting on the lock meanwhile). The input's
// columns are read from the table the run keeps (curve::KeptTable), where the
// run writes them all back, so that their texts are held once, and a run
// again over the same records shares them: a record here is then only its
// results. The run's thread appends while the window reads; both sides lock.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kept_table.h"
#include "row_result.h"

namespace curveui {

class RunRows {
public:
    // `separator`: the CSV's, for joining a record's fields as the file has them.
    explicit RunRows(char separator) : separator_(separator) {}
    // The same with the input's columns read from `input`, where data record 0 is
    // record `firstRecord`.
    RunRows(char separator, std::shared_ptr<const curve::KeptTable> input, std::size_t firstRecord)
        : separator_(separator), input_(std::move(input)), firstRecord_(firstRecord) {}

    // The header record: the input's columns written back, then the results,
    // which are `results` in this order.
    void setHeader(std::span<const std::string_view> names,
                   std::span<const curve::ResultColumn> results);
    // A record of `fields` alone: the units line, the input's columns padded.
    void append(std::span<const std::string_view> fields);
    // A blank row's input columns as it came, no wider.
    void appendBlank(std::span<const std::string_view> fields);
    // A record of the input's `fields`, then the results' texts in the
    // header's order; without `result`, those are empty (a summary row).
    void append(std::span<const std::string_view> fields, const curve::RowResult* result);

    // The header record; empty until it is known.
    std::vector<std::string> header() const;
    // Complete data records so far (blank rows included, as the CSV has them).
    std::size_t rowCount() const;
    // The fields of a data record, from 0.
    std::vector<std::string> fields(std::size_t row) const;
    // The field `column` of the data records from `first` up to `last` (at most
    // those there are), for sorting and searching; the lock is held for these only.
    std::vector<std::string> column(std::size_t column, std::size_t first = 0,
                                    std::size_t last = SIZE_MAX) const;
    char separator() const { return separator_; }

    static constexpr std::size_t kBlockBytes = 4 << 20;
    // what a block is reserved with beyond kBlockBytes: room for its last record
    static constexpr std::size_t kRecordRoom = 64 << 10;

private:
    std::string_view recordLocked(std::size_t record) const;
    // Whether the input's columns are read from input_: they are all written back.
    bool keptInput() const { return input_ && echoed_ == inputWidth_; }
    // A record's own part in the kept-input form: whether it is padded, then its fields
    // from `from` on.
    void appendOwn(bool padded, std::span<const std::string_view> fields, std::size_t from,
                   const curve::RowResult* result, bool results);
    void addOwn(std::string& block, std::size_t result, std::string_view text);
    std::string nextOwn(std::string_view record, std::size_t& at, std::size_t result) const;
    std::string& blockForRecord();
    void endRecord();

    // a record's end: its block in the high half, the offset in it in the low
    static constexpr int kBlockShift = 32;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t(1) << kBlockShift) - 1;

    mutable std::mutex mutex_;
    const char separator_;
    std::vector<std::string> header_;
    std::vector<curve::ResultColumn> results_;
    std::vector<std::string> blocks_;       // the last one is being written
    std::vector<std::uint64_t> recordEnds_; // of every data record
    std::shared_ptr<const curve::KeptTable> input_;
    std::size_t firstRecord_ = 0; // input_'s record of data record 0
    std::size_t echoed_ = 0;      // the input's columns written back
    std::size_t inputWidth_ = 0;  // the header's in input_
    // the words results take (regime, advice, error), each kept once, by number from 1
    static constexpr std::size_t kMostWords = 4096;
    std::vector<bool> worded_; // by result
    std::deque<std::string> words_;
    std::map<std::string_view, std::size_t, std::less<>> wordNumbers_;
};

} // namespace curveui
