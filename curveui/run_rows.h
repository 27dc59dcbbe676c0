#pragma once
// The rows of a run as the window shows them: the very CSV the run writes
// (in UTF-8), kept as bytes with where each record starts, so that a million
// rows cost their bytes and an offset each, not a string per cell. The run's
// thread appends while the window reads; both sides lock.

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

private:
    std::string_view recordLocked(std::size_t record) const; // 0 is the header

    mutable std::mutex mutex_;
    const char separator_;
    const char lineEnd_;
    std::size_t preambleLeft_;
    bool startSeen_ = false;
    bool inQuotes_ = false;
    std::string bytes_;
    std::size_t scanned_ = 0;                 // bytes looked at for record ends
    std::size_t recordStart_ = 0;             // of the record being scanned
    std::vector<std::uint64_t> recordStarts_; // of every complete record, then its end
};

} // namespace curveui
