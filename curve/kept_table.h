#pragma once
// A table's records kept as a source gave them, to be read again: a change of
// the run's settings that leaves the reading alone (the same file, read the
// same way) corrects them anew without reading, decoding and splitting the
// file once more. The records are kept once, compactly (each field its length
// and its bytes, in blocks of a few MiB that hold whole records), and the
// window's table reads its input columns from here, so the texts are not held
// twice; a field of digits and marks alone is packed, four bits a character
// (packed_length.h); a text that runs on down its column from one record to
// the next ("diesel", "6.5" in every row) is kept once, each record naming it
// by its number. A run appends while the window reads: both sides lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cell_kind.h"
#include "header_search.h"
#include "table_source.h"

namespace curve {

class KeptTable {
public:
    // Appends a record as a source gave it (the end is not kept).
    void add(const TableRecord& record);
    // Once the source has read its last record: its format and what it knows as it ended.
    void complete(const SourceFormat& format, std::optional<char> decimalMark,
                  std::vector<std::string> otherSheets);
    bool complete() const;

    std::size_t size() const;
    // The index of the record that starts on `line`, if there is one among the first `within`.
    std::optional<std::size_t> recordOnLine(std::size_t line, std::size_t within) const;
    // The fields of record `index` (< size()) appended to `fields`.
    void fields(std::size_t index, std::vector<std::string>& fields) const;
    // Field `column` of records `first` up to `last`, each as a string: empty where a
    // record is shorter; in one lock.
    std::vector<std::string> column(std::size_t column, std::size_t first, std::size_t last) const;

    // A record read back as a source gave it, its fields decoded into storage of its own.
    struct Record {
        std::vector<std::string_view> fields; // into `text`: valid until read into again
        std::vector<CellKind> kinds;          // a workbook's, else none
        std::size_t line = 0;
        std::string problem; // why it could not be read, if it could not
        std::string text;
        std::vector<std::size_t> starts; // of each field in `text`
    };
    // Record `index` (< size()) into `record`, as KeptSource gives it.
    void read(std::size_t index, Record& record) const;

    static constexpr std::size_t kBlockBytes = 4 << 20;

private:
    friend class KeptSource;
    std::unique_lock<std::mutex> readLock() const;
    std::string_view recordLocked(std::size_t index) const;
    // The fields and kinds of record `index`, the rest left alone.
    void readLocked(std::size_t index, Record& record) const;
    std::string& blockForRecord();
    std::size_t lineLocked(std::size_t index) const;
    void appendRepeatedOr(std::string& block, std::size_t column, std::string_view field);

    // Where a record starts a line other than the one after the last record's (a record
    // of several lines, a workbook's rows skipped): the lines of those between follow.
    struct LineStep {
        std::uint32_t record = 0, line = 0;
    };

    mutable std::mutex mutex_;
    // a record: whether its fields have kinds, then each field's length and bytes (and kind)
    std::vector<std::string> blocks_;
    std::vector<std::size_t> blockFirst_; // the first record of each block
    // of every record, its end in its block: in pieces of a few hundred, so that a
    // million are never copied to grow (as a vector doubling would, holding both)
    std::deque<std::uint32_t> ends_;
    std::vector<LineStep> lineSteps_; // where each record starts, as TableRecord::line
    bool tooLong_ = false;            // a line or a block beyond what these hold: not kept
    // the texts kept once, by their number; each column's last and the record before's field
    std::vector<std::string> repeated_;
    std::unordered_map<std::string, std::size_t> repeatedNumbers_;
    std::vector<std::size_t> lastRepeated_;
    std::vector<std::string> previous_;
    std::vector<std::pair<std::size_t, std::string>> problems_, raws_; // by record
    bool complete_ = false;
    // complete_ for the readers: once set nothing is added, so they read without the lock
    // (the threads of a sort read a row each at once)
    std::atomic<bool> readOnly_{false};
    SourceFormat format_;
    std::optional<char> decimalMark_;
    std::vector<std::string> otherSheets_;
};

// A source read on, keeping what it gives in `kept`: the records below the
// header as they come, those read while the layout was still open in the
// layout the source settles on.
class KeepingSource : public TableSource {
public:
    KeepingSource(TableSource& source, KeptTable& kept) : source_(source), kept_(kept) {}
    // Once the run has read everything: the table is complete.
    void finish();

    const SourceFormat& format() const override { return source_.format(); }
    void next(TableRecord& record) override;
    std::size_t layouts() const override { return source_.layouts(); }
    void reread(std::size_t layout, TableRecord& record) override;
    void settle(std::size_t layout) override;
    std::optional<char> decimalMark() const override { return source_.decimalMark(); }
    std::vector<std::string> otherSheets() const override { return source_.otherSheets(); }
    std::unique_ptr<TableSource> sheet(const std::string& name) const override {
        return source_.sheet(name);
    }

private:
    void keepUnsettled(std::size_t layout);

    TableSource& source_;
    KeptTable& kept_;
    bool settled_ = false;
    // the records read before the layout settled, each in every layout read so far
    std::vector<std::vector<KeptRecord>> unsettled_;
};

// A complete kept table read again, record by record, in the layout it settled on.
class KeptSource : public TableSource {
public:
    explicit KeptSource(std::shared_ptr<const KeptTable> kept) : kept_(std::move(kept)) {}

    const SourceFormat& format() const override { return kept_->format_; }
    void next(TableRecord& record) override;
    std::optional<char> decimalMark() const override { return kept_->decimalMark_; }
    std::vector<std::string> otherSheets() const override { return kept_->otherSheets_; }

private:
    std::shared_ptr<const KeptTable> kept_;
    std::size_t next_ = 0;
    std::size_t problem_ = 0, raw_ = 0; // the next of each to look at
    KeptTable::Record record_;          // the last one given
};

} // namespace curve
