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
// again over the same records shares them. A corrected row's results are not
// kept at all once the run's corrector is known (correctWith): the row is
// corrected again from its kept record when it is read (painted, copied,
// sorted by a result), by a copy of that corrector, so to the same digits, at
// about a microsecond a row; such a record is one bit (a record's end is eight
// bytes, more than the record: a million rows' would be 8 MB, twice while a
// change holds the old table beside the new). The run's thread appends while
// the window reads; both sides lock.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corrector.h"
#include "kept_table.h"
#include "row_result.h"

namespace curveui {

class RunRows {
public:
    // `separator`: the CSV's, for joining a record's fields as the file has them.
    explicit RunRows(char separator) : separator_(separator) {}
    // The same with the input's columns read from `input`, where data record 0 is
    // record `firstRecord`.
    // A complete `input` (a change's run again over its records) says how many there will
    // be: their ends are reserved at once, not grown by doubling (which copies them, and
    // holds half as many again while it does).
    RunRows(char separator, std::shared_ptr<const curve::KeptTable> input, std::size_t firstRecord);

    // The corrector of the run's rows before its first row: with the input's
    // columns read from the kept records, a corrected row's results are from now
    // on not kept but corrected again by a copy of it whenever they are read.
    void correctWith(const curve::CurveCorrector& corrector);
    // Whether the results of corrected rows are corrected again when read.
    bool correctsAgain() const;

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
    // What one of several threads reading at once corrects rows again with: a copy of
    // the run's corrector (taken at its first use) and its own scratch.
    struct Corrections {
        std::optional<curve::CurveCorrector> corrector;
        curve::RowResult result;
        curve::KeptTable::Record record;
    };
    // The same for one of several threads: the lock is held only to find the records, and
    // corrected rows are corrected again outside it by `own`, so the threads go at once.
    std::vector<std::string> column(std::size_t column, std::size_t first, std::size_t last,
                                    Corrections& own) const;
    char separator() const { return separator_; }

    static constexpr std::size_t kBlockBytes = 4 << 20;
    // what a block is reserved with beyond kBlockBytes: room for its last record
    static constexpr std::size_t kRecordRoom = 64 << 10;

private:
    std::string_view recordLocked(std::size_t record) const;
    std::vector<std::string> columnLocked(std::size_t column, std::size_t first,
                                          std::size_t last) const;
    // Whether the input's columns are read from input_: they are all written back.
    bool keptInput() const { return input_ && echoed_ == inputWidth_; }
    // A record's own part in the kept-input form: whether it is padded, then its fields
    // from `from` on.
    void appendOwn(bool padded, std::span<const std::string_view> fields, std::size_t from,
                   const curve::RowResult* result, bool results);
    void addOwn(std::string& block, std::size_t result, std::string_view text);
    std::string nextOwn(std::string_view record, std::size_t& at, std::size_t result) const;
    // Whether `record` (of the kept-input form) is a corrected row's: then corrected again
    // into result_.
    bool correctAgainLocked(std::size_t row, std::string_view record) const;
    // Row `row` corrected again from its kept record by `corrector`, into `result`
    // (input_ and firstRecord_ never change: no lock of this table needed).
    void correctAgain(std::size_t row, curve::CurveCorrector& corrector, curve::RowResult& result,
                      curve::KeptTable::Record& record) const;
    // A record's own fields (of the kept-input form): its results
    // corrected again when it is a corrected row's, else as kept.
    void ownFieldsLocked(std::size_t row, std::string_view record,
                         std::vector<std::string>& own) const;
    std::string& blockForRecord();
    void endRecord();
    // A row added: a corrected row's record is its mark alone, kept as a bit; any
    // other's is in blocks_, its end just added to recordEnds_.
    void addRow(bool corrected);

    // a record's end: its block in the high half, the offset in it in the low
    static constexpr int kBlockShift = 32;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t(1) << kBlockShift) - 1;

    mutable std::mutex mutex_;
    const char separator_;
    std::vector<std::string> header_;
    std::vector<curve::ResultColumn> results_;
    std::vector<std::string> blocks_;       // the last one is being written
    std::vector<std::uint64_t> recordEnds_; // of every data record kept in blocks_
    // which data records are corrected rows (a bit each, 64 records a word; none of
    // theirs in blocks_), and how many records before each word's first are not
    std::vector<std::uint64_t> corrected_;
    std::vector<std::size_t> ownBefore_;
    std::size_t rowCount_ = 0;
    std::shared_ptr<const curve::KeptTable> input_;
    std::size_t firstRecord_ = 0; // input_'s record of data record 0
    std::size_t echoed_ = 0;      // the input's columns written back
    std::size_t inputWidth_ = 0;  // the header's in input_
    // the words results take (regime, advice, error), each kept once, by number from 1
    static constexpr std::size_t kMostWords = 4096;
    std::vector<bool> worded_; // by result
    std::deque<std::string> words_;
    std::map<std::string_view, std::size_t, std::less<>> wordNumbers_;
    // what corrects a corrected row again, and its scratch (set once the run has one)
    mutable std::optional<curve::CurveCorrector> corrector_;
    mutable curve::RowResult result_;
    mutable curve::KeptTable::Record record_;
};

} // namespace curveui
