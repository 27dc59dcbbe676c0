#include "pipeline.h"

#include "calc/extended_precision.h"

#include <algorithm>
#include <utility>

namespace curve::detail {

namespace {

// A block is a few milliseconds of work: long enough that handing it over
// costs nothing beside it, short enough that the threads share the end of a run.
constexpr std::size_t kBlockRows = 1024;
constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

void RowBlock::clear() {
    raw_.clear();
    layout_ = nullptr;
    cutShort_ = false;
    lines_ = 0;
    tooLong_.reset();
    firstLine_ = 0;
    bytes_.clear();
    fieldPieces_.clear();
    kinds_.clear();
    records_.clear();
    views_.clear();
    joinedViews_.clear();
    texts_.clear();
    textPieces_.clear();
    encoded_.clear();
    encodedEnds_.clear();
    error_ = nullptr;
    done_ = false;
}

RowBlock::Piece RowBlock::keep(std::string_view text) {
    const Piece p{bytes_.size(), text.size(), false};
    bytes_.append(text);
    return p;
}

void RowBlock::add(std::span<const std::string_view> fields, std::span<const CellKind> kinds,
                   std::string_view problem, std::size_t line,
                   const std::optional<std::string_view>& joined) {
    Record r;
    r.line = line;
    r.firstField = fieldPieces_.size();
    r.fieldCount = fields.size();
    if (!kinds.empty()) {
        // a workbook's: the kinds lie beside the fields, those before padded
        r.hasKinds = true;
        kinds_.resize(r.firstField, CellKind::Text);
        kinds_.insert(kinds_.end(), kinds.begin(), kinds.end());
        kinds_.resize(r.firstField + r.fieldCount, CellKind::Text);
    }
    if (joined) {
        // a plain line's fields lie in it: kept once, as places in the line
        r.hasJoined = true;
        r.joined = keep(*joined);
        for (std::string_view f : fields) {
            const bool inside = f.data() >= joined->data() &&
                                f.data() + f.size() <= joined->data() + joined->size();
            fieldPieces_.push_back(inside ? Piece{r.joined.offset + static_cast<std::size_t>(
                                                                        f.data() - joined->data()),
                                                  f.size(), false}
                                          : keep(f));
        }
    } else {
        for (std::string_view f : fields)
            fieldPieces_.push_back(keep(f));
    }
    r.problem = keep(problem);
    records_.push_back(r);
}

void RowBlock::seal() {
    views_.clear();
    for (const Piece& p : fieldPieces_)
        views_.push_back(piece(p));
    joinedViews_.resize(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        joinedViews_[i] = records_[i].hasJoined ? piece(records_[i].joined) : std::string_view();
}

void RowBlock::keepTexts(std::size_t i, const RowTexts& texts) {
    textPieces_.resize(kTexts * (i + 1));
    const std::string_view all[kTexts] = {texts.engine, texts.t, texts.P,  texts.Pw, texts.r,
                                          texts.Vh,     texts.n, texts.Gf, texts.Pe, texts.Me};
    for (std::size_t k = 0; k < kTexts; ++k) {
        textPieces_[kTexts * i + k] = {texts_.size(), all[k].size(), false};
        texts_.append(all[k]);
    }
}

RowTexts RowBlock::texts(std::size_t i) const {
    if (textPieces_.size() < kTexts * (i + 1))
        return {};
    const auto at = [&](std::size_t k) {
        const Piece p = textPieces_[kTexts * i + k];
        return std::string_view(texts_.data() + p.offset, p.size);
    };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)};
}

// Row `i` as the one-thread run corrects it, then encoded when there is an
// encoder. What a correction throws cuts the block there: the caller gets the
// rows before it, then the error. Without texts to keep, an encoded row's
// result is not kept either: one result, hot in the cache, serves every row.
bool RowBlock::correctRow(std::size_t i, std::span<const std::string_view> f, std::string_view why,
                          const std::string_view* joined, CurveCorrector& corrector,
                          const BlockWork& work) {
    const bool keepResults = work.keepTexts || !work.encoder;
    if (keepResults && results_.size() <= i)
        results_.resize(i + 1);
    RowResult& result = keepResults ? results_[i] : scratch_;
    try {
        Record& r = records_[i];
        r.kind = rowKind(f, why);
        if (r.kind == RowKind::Corrected) {
            const std::span<const CellKind> cells = kinds(i);
            if (why.empty() && !cells.empty())
                corrector.correct(f, cells, line(i), result);
            else if (why.empty())
                corrector.correct(f, result);
            else
                corrector.failRecord(why, result);
            r.failed = result.failed();
            if (work.keepTexts && why.empty())
                keepTexts(i, corrector.rowTexts());
        }
        if (work.encoder) {
            work.encoder->encode(f, r.kind, joined, result, encoded_);
            encodedEnds_.push_back(encoded_.size());
        }
    } catch (...) {
        records_.resize(i);
        encodedEnds_.resize(std::min(encodedEnds_.size(), i));
        error_ = std::current_exception();
        return false;
    }
    return true;
}

void RowBlock::correct(CurveCorrector& corrector, const BlockWork& work) {
    if (layout_) {
        splitAndCorrect(corrector, work);
        return;
    }
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (!correctRow(i, fields(i), problem(i), joined(i), corrector, work))
            return;
}

// A record's fields kept in the block: a plain line's where they lie in raw_.
void RowBlock::keepFields(const csv::Record& record, Record& r) {
    r.firstField = fieldPieces_.size();
    r.fieldCount = record.fields.size();
    const auto inRaw = [this](std::string_view s) {
        return Piece{static_cast<std::size_t>(s.data() - raw_.data()), s.size(), true};
    };
    if (record.plain) {
        r.hasJoined = true;
        r.joined = inRaw(record.plainLine);
    }
    for (std::string_view f : record.fields)
        fieldPieces_.push_back(record.plain ? inRaw(f) : keep(f));
}

// A block of a text's bytes: split here, as the reading thread's reader would
// have split them, each record corrected as it comes. Nothing is copied but
// what the writing thread is to be told.
void RowBlock::splitAndCorrect(CurveCorrector& corrector, const BlockWork& work) {
    csv::Reader reader(raw_, *layout_);
    csv::Record record;
    for (;;) {
        const std::size_t at = reader.line();
        try {
            if (!reader.nextRow(record))
                break;
        } catch (const curve::InputError&) { // the one error of a reader of bytes
            tooLong_ = at;
            break;
        }
        Record r;
        r.line = record.line;
        if (!record.malformed.empty())
            r.problem = keep(record.malformed);
        if (work.keepFields)
            keepFields(record, r);
        records_.push_back(r);
        if (!correctRow(records_.size() - 1, record.fields, record.malformed,
                        record.plain ? &record.plainLine : nullptr, corrector, work))
            return;
    }
    lines_ = reader.line();
    if (cutShort_ && !tooLong_ && !records_.empty()) {
        // the reading stopped inside this record because it would not fit: never a row
        tooLong_ = records_.back().line;
        records_.pop_back();
        encodedEnds_.resize(std::min(encodedEnds_.size(), records_.size()));
    }
    seal();
}

CorrectionPipeline::CorrectionPipeline(TableSource& source, std::span<const KeptRecord> pending,
                                       CurveCorrector& corrector, unsigned threads,
                                       const BlockWork& how)
    : source_(source), pending_(pending), corrector_(corrector), work_(how),
      maxInFlight_(2 * std::max(threads, 1u) + 2) {
    const unsigned workers = threads > 1 ? threads - 1 : 0;
    copies_.reserve(workers); // their places must not move once a thread has one
    for (unsigned i = 0; i < workers; ++i)
        copies_.push_back(Copy{corrector});
    for (Copy& copy : copies_)
        workers_.push_back(calc::computingThread([this, &copy] { work(copy.corrector); }));
}

CorrectionPipeline::~CorrectionPipeline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queuedOrStopping_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void CorrectionPipeline::work(CurveCorrector& corrector) {
    std::unique_lock lock(mutex_);
    for (;;) {
        queuedOrStopping_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_)
            return;
        RowBlock* block = claim();
        lock.unlock();
        block->correct(corrector, work_);
        lock.lock();
        block->done_ = true;
        corrected_.notify_all();
    }
}

RowBlock* CorrectionPipeline::claim() {
    if (queued_.empty())
        return nullptr;
    RowBlock* block = queued_.front();
    queued_.pop_front();
    return block;
}

std::unique_ptr<RowBlock> CorrectionPipeline::freeBlock() {
    if (free_.empty())
        return std::make_unique<RowBlock>();
    std::unique_ptr<RowBlock> block = std::move(free_.back());
    free_.pop_back();
    block->clear();
    return block;
}

// Up to a block of records copied: those read ahead, else a workbook's.
void CorrectionPipeline::readCopies(RowBlock& block) {
    if (!pending_.empty()) {
        while (!pending_.empty() && block.size() < kBlockRows) {
            const KeptRecord& p = pending_.front();
            const std::vector<std::string_view> views = p.views();
            block.add(views, p.kinds, p.problem, p.line, std::nullopt);
            pending_ = pending_.subspan(1);
        }
        return;
    }
    TableRecord record;
    while (block.size() < kBlockRows && block.bytes_.size() < kBlockBytes) {
        source_.next(record);
        if (record.status == RecordStatus::End) {
            ended_ = true;
            return;
        }
        block.add(record.fields, record.kinds, record.problem, record.line, record.joined);
    }
}

// A block's records: the end of the table or an error ends the reading.
void CorrectionPipeline::read(RowBlock& block) {
    csv::Reader* text = pending_.empty() ? source_.recordReader() : nullptr;
    try {
        if (text) {
            if (!textLine_)
                textLine_ = text->line();
            block.layout_ = text;
            if (!text->wholeRecords(block.raw_, kBlockBytes))
                ended_ = true;
            block.cutShort_ = text->cutShort();
        } else {
            readCopies(block);
        }
    } catch (...) {
        block.error_ = std::current_exception();
        ended_ = true;
    }
    if (!text)
        block.seal();
}

const RowBlock* CorrectionPipeline::next() {
    if (handedOut_)
        free_.push_back(std::move(handedOut_));
    if (thrownNext_)
        std::rethrow_exception(std::exchange(thrownNext_, nullptr));
    while (!ended_ && inFlight_.size() < maxInFlight_) {
        std::unique_ptr<RowBlock> block = freeBlock();
        read(*block);
        if (block->empty()) {
            free_.push_back(std::move(block));
            break;
        }
        {
            const std::lock_guard lock(mutex_);
            queued_.push_back(block.get());
        }
        queuedOrStopping_.notify_one();
        inFlight_.push_back(std::move(block));
    }
    if (inFlight_.empty())
        return nullptr;
    RowBlock& front = *inFlight_.front();
    std::unique_lock lock(mutex_);
    while (!front.done_) {
        // rather than wait, correct a block no worker has taken yet
        if (RowBlock* block = claim()) {
            lock.unlock();
            block->correct(corrector_, work_);
            lock.lock();
            block->done_ = true;
            continue;
        }
        corrected_.wait(lock);
    }
    lock.unlock();
    handedOut_ = std::move(inFlight_.front());
    inFlight_.pop_front();
    RowBlock& out = *handedOut_;
    if (out.layout_) {
        out.firstLine_ = *textLine_;
        *textLine_ += out.lines_;
    }
    // the blocks behind an error are never handed out: the run ends there
    thrownNext_ = endOf(out);
    if (thrownNext_ && out.size() == 0)
        return next();
    return handedOut_.get();
}

std::exception_ptr CorrectionPipeline::endOf(const RowBlock& block) {
    if (block.tooLong_)
        return std::make_exception_ptr(
            csv::Reader::recordTooLong(block.firstLine_ + *block.tooLong_));
    return block.error_;
}

CorrectionPipeline::CorrectionPipeline(TableSource& source, std::span<const KeptRecord> pending,
                                       CurveCorrector& corrector, unsigned threads,
                                       const BlockWork& how, const BlockWriter& writer,
                                       std::mutex& reading)
    : source_(source), pending_(pending), corrector_(corrector), work_(how),
      maxInFlight_(2 * std::max(threads, 1u) + 2), writer_(&writer), reading_(&reading) {
    const unsigned workers = threads > 1 ? threads - 1 : 0;
    copies_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        copies_.push_back(Copy{corrector});
}

void CorrectionPipeline::writeAll() {
    for (Copy& copy : copies_)
        workers_.push_back(calc::computingThread([this, &copy] { ownBlocks(copy.corrector); }));
    try {
        ownBlocks(corrector_);
    } catch (...) { // nothing but a lack of memory: the workers end too
        {
            const std::lock_guard lock(mutex_);
            failed_ = true;
            if (!thrown_)
                thrown_ = std::current_exception();
        }
        turn_.notify_all();
        const std::lock_guard stopReading(*reading_);
        ended_ = true;
    }
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
    if (thrown_)
        std::rethrow_exception(thrown_);
}

// Read a block, correct it, and write it when its turn has come, with any
// corrected behind it; else leave it for the thread writing. Mostly each
// thread writes the block it made, from its own cache; one that falls behind
// (the system took its core away) holds the others up by at most
// maxInFlight_ blocks. Only one thread reads at a time, and only one writes.
void CorrectionPipeline::ownBlocks(CurveCorrector& corrector) {
    for (;;) {
        std::unique_ptr<RowBlock> block;
        {
            std::unique_lock lock(mutex_);
            turn_.wait(lock, [this] { return failed_ || correctedAhead_.size() < maxInFlight_; });
            if (failed_)
                return;
            block = freeBlock();
        }
        std::size_t turn = 0;
        {
            const std::lock_guard lock(*reading_);
            if (ended_)
                return;
            read(*block);
            if (block->empty()) {
                ended_ = true;
                return;
            }
            turn = read_++;
        }
        block->correct(corrector, work_);
        std::unique_lock lock(mutex_);
        if (failed_)
            return;
        correctedAhead_.emplace(turn, std::move(block));
        if (writing_)
            continue; // the thread writing takes it in its turn
        writing_ = true;
        for (auto next = correctedAhead_.find(written_); next != correctedAhead_.end();
             next = correctedAhead_.find(written_)) {
            std::unique_ptr<RowBlock> out = std::move(next->second);
            correctedAhead_.erase(next);
            lock.unlock();
            const bool goOn = writeInTurn(*out);
            lock.lock();
            free_.push_back(std::move(out));
            if (!goOn) {
                failed_ = true;
                break;
            }
            ++written_;
        }
        writing_ = false;
        const bool ends = failed_;
        lock.unlock();
        turn_.notify_all();
        if (ends) {
            const std::lock_guard stopReading(*reading_);
            ended_ = true;
            return;
        }
    }
}

// The block's rows written, as next() hands them out; what it ends with kept to
// be thrown. Only the thread whose turn it is runs this.
bool CorrectionPipeline::writeInTurn(RowBlock& block) {
    if (block.layout_) {
        if (!writtenLine_)
            writtenLine_ = *textLine_;
        block.firstLine_ = *writtenLine_;
        *writtenLine_ += block.lines_;
    }
    std::exception_ptr ends;
    try {
        (*writer_)(block);
    } catch (...) {
        ends = std::current_exception();
    }
    if (!ends)
        ends = endOf(block);
    if (!ends)
        return true;
    const std::lock_guard lock(mutex_);
    thrown_ = ends;
    return false;
}

} // namespace curve::detail
