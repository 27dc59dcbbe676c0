#pragma once
// A run's rows corrected on several threads and handed back in the input's
// order. The calling thread reads (the source is never touched by another)
// and writes. A text's records are handed on as the bytes read, whole records
// a block, and split where they are corrected; a workbook's, and the records
// the header search read ahead, are copied into their block. Blocks are
// corrected by copies of the run's corrector, one a thread, and by the caller
// itself while it waits. Whatever stops the reading, or a block's correction,
// is thrown to the caller once every row before it has been handed out, so
// that the output up to it is the one-thread run's, byte for byte.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "corrector.h"
#include "csv.h"
#include "header_search.h"
#include "row_result.h"
#include "run_rows.h"
#include "table_source.h"

namespace curve::detail {

// A row turned into the output's bytes on the thread that corrected it, so
// that the writing thread only writes: the record's `fields` (`joined`: the
// line they came in when it had no quotes, else null), corrected to `result`,
// appended to `bytes`. Called by several threads at once.
class BlockEncoder {
public:
    virtual ~BlockEncoder() = default;
    virtual void encode(std::span<const std::string_view> fields, RowKind kind,
                        const std::string_view* joined, const RowResult& result,
                        std::string& bytes) const = 0;
};

// What every block of a run is corrected with, besides its corrector.
struct BlockWork {
    bool keepTexts = false;  // each row keeps the texts its figures came from (for an observer)
    bool keepFields = false; // each row keeps its fields (for an observer, or a sink of fields)
    const BlockEncoder* encoder = nullptr; // each row encoded where it is corrected
};

// Records read in a row, with what their correction left. Its storage is kept
// from one use to the next. Its own cache lines: one thread fills it while
// others fill theirs.
class alignas(64) RowBlock {
public:
    std::size_t size() const { return records_.size(); }
    // A row's fields; kept only with BlockWork::keepFields, else none.
    std::span<const std::string_view> fields(std::size_t i) const {
        return std::span(views_).subspan(records_[i].firstField, records_[i].fieldCount);
    }
    std::string_view problem(std::size_t i) const { return piece(records_[i].problem); }
    std::size_t line(std::size_t i) const { return firstLine_ + records_[i].line; }
    // the record's line as it stands when it has no quotes, else null
    const std::string_view* joined(std::size_t i) const {
        return records_[i].hasJoined ? &joinedViews_[i] : nullptr;
    }
    // a workbook's cells' kinds, as many as the fields; a text's: none
    std::span<const CellKind> kinds(std::size_t i) const {
        return records_[i].hasKinds
                   ? std::span(kinds_).subspan(records_[i].firstField, records_[i].fieldCount)
                   : std::span<const CellKind>();
    }
    RowKind kind(std::size_t i) const { return records_[i].kind; }
    // whether a corrected row's result is an error
    bool failed(std::size_t i) const { return records_[i].failed; }
    // A row's result; kept only when the rows are not encoded or their texts kept.
    const RowResult& result(std::size_t i) const { return results_[i]; }
    // The texts of a row of kind Corrected when they were kept, else none.
    RowTexts texts(std::size_t i) const;
    // Whether the rows were encoded (the pipeline had an encoder), and each one's bytes.
    bool encoded() const { return encodedEnds_.size() == records_.size() && !records_.empty(); }
    std::string_view encoded(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : encodedEnds_[i - 1];
        return {encoded_.data() + begin, encodedEnds_[i] - begin};
    }

private:
    friend class CorrectionPipeline;
    struct Piece {
        std::size_t offset = 0, size = 0;
        bool inRaw = false; // in raw_, else in bytes_
    };
    struct Record {
        std::size_t line = 0; // in a block of bytes, counted from its first line
        std::size_t firstField = 0, fieldCount = 0;
        Piece joined, problem;
        bool hasJoined = false;
        bool hasKinds = false;
        bool failed = false;
        RowKind kind = RowKind::Corrected;
    };
    static constexpr std::size_t kTexts = 10; // engine, t, P, Pw, r, Vh, n, Gf, Pe, Me

    std::string_view piece(Piece p) const {
        return {(p.inRaw ? raw_.data() : bytes_.data()) + p.offset, p.size};
    }
    Piece keep(std::string_view text);
    void clear();
    bool empty() const { return records_.empty() && raw_.empty() && !error_; }
    void add(std::span<const std::string_view> fields, std::span<const CellKind> kinds,
             std::string_view problem, std::size_t line,
             const std::optional<std::string_view>& joined);
    void seal(); // the views, once every record is in
    void correct(CurveCorrector& corrector, const BlockWork& work);
    void splitAndCorrect(CurveCorrector& corrector, const BlockWork& work);
    void keepFields(const csv::Record& record, Record& r);
    // false: the correction threw, and the block ends before row `i`
    bool correctRow(std::size_t i, std::span<const std::string_view> fields, std::string_view why,
                    const std::string_view* joined, CurveCorrector& corrector,
                    const BlockWork& work);
    void keepTexts(std::size_t i, const RowTexts& texts);

    // a text's records as read, split on the thread that corrects them, as
    // `layout_` would split them
    std::string raw_;
    const csv::Reader* layout_ = nullptr;
    bool cutShort_ = false;              // the reading ended inside raw_'s last record, too long
    std::size_t lines_ = 0;              // in raw_, once split
    std::optional<std::size_t> tooLong_; // the line of a record too long, in raw_
    std::size_t firstLine_ = 0;          // raw_'s, once the block is handed out

    std::string bytes_; // the records' fields, lines and problems, as copied
    std::vector<Piece> fieldPieces_;
    std::vector<CellKind> kinds_; // by field, as fieldPieces_, once a record has kinds
    std::vector<Record> records_;
    std::vector<std::string_view> views_;       // the fields, record after record
    std::vector<std::string_view> joinedViews_; // by record
    std::vector<RowResult> results_;            // by record, when kept
    RowResult scratch_;                         // each row's result in turn, when they are not kept
    std::string texts_;                         // the kept texts, kTexts a record
    std::vector<Piece> textPieces_;
    std::string encoded_; // the rows' output, when encoded
    std::vector<std::size_t> encodedEnds_;
    std::exception_ptr error_; // thrown after the records before it
    bool done_ = false;        // corrected; guarded by the pipeline's mutex
};

// Hands a block, corrected, to be written: called in the input's order, one
// block at a time, on whichever thread corrected it.
using BlockWriter = std::function<void(const RowBlock&)>;

class CorrectionPipeline {
public:
    // `threads` computing threads in all, the caller's among them (at least 2
    // for any gain). `pending` are the records the header search read ahead,
    // the first rows. The blocks come from next(), to be written by the caller.
    CorrectionPipeline(TableSource& source, std::span<const KeptRecord> pending,
                       CurveCorrector& corrector, unsigned threads, const BlockWork& how);
    // The same, but each thread reads a block (holding `reading`, which
    // whatever else looks at the input holds too), corrects it and hands it
    // to `writer` in its turn, so that a block's bytes stay on the core that
    // read and made them. Run by writeAll().
    CorrectionPipeline(TableSource& source, std::span<const KeptRecord> pending,
                       CurveCorrector& corrector, unsigned threads, const BlockWork& how,
                       const BlockWriter& writer, std::mutex& reading);

    // Every block corrected and written, on the caller and the workers. Throws
    // what the source, a correction or the writer threw, once every row
    // before it is written.
    void writeAll();
    ~CorrectionPipeline();
    CorrectionPipeline(const CorrectionPipeline&) = delete;
    CorrectionPipeline& operator=(const CorrectionPipeline&) = delete;

    // The next block in the input's order, corrected, valid until the next
    // call; null after the last. Throws what the source or a correction threw,
    // after the block that holds the rows before it.
    const RowBlock* next();

private:
    // a worker's corrector on cache lines of its own
    struct alignas(64) Copy {
        CurveCorrector corrector;
    };

    void read(RowBlock& block);
    void ownBlocks(CurveCorrector& corrector); // writeAll's loop, on each thread
    bool writeInTurn(RowBlock& block);         // false: the run ends with it
    // what the run ends with at this block: a record too long, or its reading's error
    static std::exception_ptr endOf(const RowBlock& block);
    void readCopies(RowBlock& block);
    void work(CurveCorrector& corrector);
    RowBlock* claim(); // a queued block to correct, or null; under the lock
    std::unique_ptr<RowBlock> freeBlock();

    TableSource& source_;
    std::span<const KeptRecord> pending_;
    CurveCorrector& corrector_;
    const BlockWork work_;
    const std::size_t maxInFlight_;
    std::vector<Copy> copies_; // one a worker
    std::vector<std::thread> workers_;

    std::deque<std::unique_ptr<RowBlock>> inFlight_; // read, in order
    std::vector<std::unique_ptr<RowBlock>> free_;
    std::unique_ptr<RowBlock> handedOut_;
    std::exception_ptr thrownNext_;
    bool ended_ = false;
    std::optional<std::size_t> textLine_; // the line of the next block of bytes handed out

    std::mutex mutex_;
    std::condition_variable queuedOrStopping_; // for the workers
    std::condition_variable corrected_;        // for the caller
    std::deque<RowBlock*> queued_;             // read, not yet claimed
    bool stopping_ = false;

    // writeAll's: the blocks numbered as read, and written in that order
    const BlockWriter* writer_ = nullptr;
    std::mutex* reading_ = nullptr; // held to read: the source, ended_, read_, textLine_
    std::size_t read_ = 0;          // blocks read
    std::size_t written_ = 0;       // blocks written; under mutex_
    std::map<std::size_t, std::unique_ptr<RowBlock>> correctedAhead_; // by number; under mutex_
    bool writing_ = false;                   // a thread writes; under mutex_
    bool failed_ = false;                    // the run ends; under mutex_
    std::exception_ptr thrown_;              // what ended it; under mutex_
    std::optional<std::size_t> writtenLine_; // the line of the next text block written
    std::condition_variable turn_;           // blocks written, or failed_
};

} // namespace curve::detail
