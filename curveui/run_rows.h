#pragma once
// The rows of a run as the window shows them: the very CSV the run writes
// (in UTF-8), kept as bytes with where each record ends, so that a million
// rows cost their bytes and an offset each, not a string per cell. The bytes
// are kept in blocks of a few MiB that hold whole records: one string of them
// all would be copied whenever it grows (twice the memory at that moment, and
// the window waiting on the lock meanwhile). The run's thread appends while the
// window reads; both sides lock.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace curveui {

class RunRows {
public:
    // `preambleLines`: the lines copied before the header, which are no records;
    // `crOnly`: lines end in a carriage return alone (else in a line feed, CR or not).
    RunRows(std::size_t preambleLines, char separator, bool crOnly = false);

    // The run's output as it comes, in any pieces.
    void append(std::string_view bytes);

    // The header record: the input's columns written back, then the results.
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

    // One record's bytes (line end excluded) taken apart into fields.
    static std::vector<std::string> split(std::string_view record, char separator);
    // Its field `column` alone (empty when it has fewer).
    static std::string field(std::string_view record, std::size_t column, char separator);

    static constexpr std::size_t kBlockBytes = 4 << 20;

private:
    std::string_view recordLocked(std::size_t record) const; // 0 is the header
    void startBlock();                                       // after the last record

    // a record's end: its block in the high half, the offset in it in the low
    static constexpr int kBlockShift = 32;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t(1) << kBlockShift) - 1;

    mutable std::mutex mutex_;
    const char separator_;
    const char lineEnd_;
    std::size_t preambleLeft_;
    bool startSeen_ = false;
    bool inQuotes_ = false;
    std::vector<std::string> blocks_;       // the last one is being written
    std::size_t scanned_ = 0;               // bytes of the last block looked at for record ends
    std::size_t recordStart_ = 0;           // of the record being scanned, in the last block
    std::size_t headerStart_ = 0;           // of the header, in the first block
    std::vector<std::uint64_t> recordEnds_; // of every complete record, line end included
};

} // namespace curveui
