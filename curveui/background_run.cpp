#include "background_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sched.h>
#endif
#include <streambuf>

#include "calc/extended_precision.h"
#include "csv.h"
#include "curve_words.h"
#include "encoding.h"
#include "freed_elsewhere.h"
#include "input_checks.h"
#include "output.h"
#include "platform/platform.h"
#include "run_points.h"
#include "run_refused.h"
#include "run_report.h"
#include "settings_problem.h"
#include "table_source.h"

namespace curveui {

namespace {

// The kept records and the table's rows are blocks of a few MiB, made on a run's thread
// and freed on another: glibc would keep a freed block in the pool of a thread long
// gone (and raise its threshold for mapping blocks of their own to their size), so that
// a few changes of a million rows held the memory of several. Mapped each on its own,
// a block goes back to the system when freed. Only those blocks: smaller things made
// and freed often (a block of rows being corrected, the chart's rows) stay pooled.
void shareTheHeapWell() {
#if defined(__GLIBC__)
    constexpr int kMappedBlockBytes = 4 << 20;
    static_assert(RunRows::kBlockBytes >= kMappedBlockBytes &&
                  curve::KeptTable::kBlockBytes >= kMappedBlockBytes);
    // Two pools for all threads, not one a thread: each change's threads (the run's, the
    // correcting ones) took pools of their own, whose free pieces stayed with them, about
    // 10 MiB more at every change of a million rows; with two they are used again, as fast
    // (one alone makes the correcting threads wait on it, a change half again as long).
    constexpr int kPools = 2;
    static const bool once = [] {
        return mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes) == 1 &&
               mallopt(M_ARENA_MAX, kPools) == 1;
    }();
    (void)once;
#endif
}

} // namespace

// The cores, at most four, as fenquar-batch takes them; two at least, so that the rows are
// corrected while the run's thread reads and keeps them. The cores this process may run on,
// where the system says: more threads than those only take turns with the window's own.
unsigned shownRunThreads() {
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__GLIBC__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::clamp(cores, 2u, 4u);
}

// The input, read a buffer at a time with the cancel looked at before each: a
// line that never ends (/dev/zero) is stopped as surely as a row.
class BackgroundRun::Input : public std::streambuf {
public:
    Input(Shared& run, std::filebuf& file) : run_(run), file_(file) {}

protected:
    int_type underflow() override {
        run_.checkCancelled();
        const std::streamsize got = file_.sgetn(buffer_, sizeof buffer_);
        setg(buffer_, buffer_, buffer_ + std::max<std::streamsize>(got, 0));
        return got > 0 ? traits_type::to_int_type(buffer_[0]) : traits_type::eof();
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode which) override {
        if (way == std::ios_base::cur && offset == 0) {
            const pos_type at = file_.pubseekoff(0, std::ios_base::cur, which);
            return at == pos_type(off_type(-1)) ? at : at - off_type(egptr() - gptr());
        }
        if (way == std::ios_base::cur)
            offset -= off_type(egptr() - gptr());
        setg(buffer_, buffer_, buffer_);
        return file_.pubseekoff(offset, way, which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        setg(buffer_, buffer_, buffer_);
        return file_.pubseekpos(position, which);
    }

private:
    Shared& run_;
    std::filebuf& file_;
    char buffer_[1 << 16];
};

// Every row for the report, or the chart's share of them; and the cancel, at every row.
class BackgroundRun::Observer : public curve::RunObserver {
public:
    explicit Observer(Shared& run) : run_(run) {}

    // the table's header and units line, for the shown run
    void header(std::span<const std::string_view> names,
                std::span<const curve::ResultColumn> results) override {
        if (RunRows* rows = tableRows())
            rows->setHeader(names, results);
    }
    void correctedBy(const curve::CurveCorrector& corrector) override {
        if (RunRows* rows = tableRows())
            rows->correctWith(corrector);
    }
    void units(std::span<const std::string_view> fields) override {
        if (RunRows* rows = tableRows())
            rows->append(fields);
    }

    void row(const curve::RowView& view) override {
        run_.checkCancelled();
        if (RunRows* rows = tableRows()) {
            if (view.blank)
                rows->appendBlank(view.fields);
            else
                rows->append(view.fields, view.result); // a summary row has no results
        }
        std::lock_guard lock(run_.mutex);
        if (records_ == 0 && run_.state.found && run_.state.found->unitsLine != 0)
            records_ = 1; // the units line is the output's first record after the header
        const std::size_t record = records_++;
        if (view.format)
            run_.chart->format = run_.run.format = *view.format;
        if (view.blank || !view.result)
            return;
        if (run_.keepAll) {
            run_.run.rows.push_back(report::rowOf(view));
            if (std::optional<curve::RunPoint> point = curve::runPointOf(view))
                run_.points.push_back(std::move(*point));
            return;
        }
        ChartRows& chart = *run_.chart;
        if (record % chart.step != 0)
            return;
        if (chart.rows.size() == ChartRows::kMost) {
            // twice as far apart from now on: keep the rows on the new step
            std::size_t kept = 0;
            for (std::size_t i = 0; i < chart.rows.size(); ++i) {
                if (chart.records[i] % (2 * chart.step) == 0) {
                    chart.rows[kept] = std::move(chart.rows[i]);
                    chart.records[kept] = chart.records[i];
                    ++kept;
                }
            }
            chart.rows.resize(kept);
            chart.records.resize(kept);
            chart.step *= 2;
            if (record % chart.step != 0)
                return;
        }
        if (chart.rows.empty()) { // never moved to grow
            chart.rows.reserve(ChartRows::kMost);
            chart.records.reserve(ChartRows::kMost);
        }
        chart.rows.push_back(report::rowOf(view));
        chart.records.push_back(record);
    }

    // the identification block above the header, for the report and its form
    void preamble(std::string_view line) override {
        constexpr std::size_t kKeptLines = 64;
        std::lock_guard lock(run_.mutex);
        report::readPreamble(std::string(line), run_.run);
        if (run_.preamble.size() < kKeptLines)
            run_.preamble.emplace_back(line);
    }

private:
    RunRows* tableRows() {
        if (!rows_) {
            std::lock_guard lock(run_.mutex);
            rows_ = run_.state.rows.get();
        }
        return rows_;
    }

    Shared& run_;
    RunRows* rows_ = nullptr; // the shown run's, once the header is found
    std::size_t records_ = 0;
};

namespace {

std::ifstream openInput(const std::string& input, std::optional<platform::FileStatus>& status) {
    try {
        status = platform::statusOf(input);
    } catch (const platform::Failure&) {
        // opening it tells why
    }
    // a device or a FIFO is refused before it is opened: either may never end
    if (const char* why = curve::notARegularFile(status))
        throw curve::InputError(why);
    std::ifstream in(platform::pathOf(input), std::ios::binary);
    if (!in)
        throw curve::InputError(platform::reasonOf(errno));
    return in;
}

// A refused run in the window's words: the sheet is the one chosen here. (A
// header on another sheet is never said: the window reads that sheet instead.)
std::string refusalText(const curve::RunRefused& refused) {
    if (refused.kind() != curve::RunRefused::Kind::MissingSheet)
        return inWindowWords(refused).toStdString();
    return words::messageText(curve::PhrasedError(
        QT_TRANSLATE_NOOP("curve", "the sheet chosen, %1, is not in the workbook; it has %2"),
        {curve::quotedSheet(refused.sheet()), curve::quotedSheets(refused.sheets())}));
}

} // namespace

namespace {

std::string& xlsReader() {
    static std::string program;
    return program;
}

} // namespace

void BackgroundRun::useXlsReader(std::string program) {
    xlsReader() = std::move(program);
}

void BackgroundRun::Shared::checkCancelled() const {
    if (cancelled)
        throw Cancelled{};
}

void BackgroundRun::start(std::function<void(Shared&)> work) {
    // the thread holds the shared part: a run let go keeps what it uses
    thread_ = calc::computingThread([shared = s_, work = std::move(work)] {
        Shared& s = *shared;
        Outcome outcome = Outcome::Finished;
        std::string failure;
        std::optional<curve::RunRefused> refused;
        bool settingsProblem = false;
        try {
            work(s);
        } catch (const Cancelled&) {
            outcome = Outcome::Cancelled;
        } catch (const curve::Stopped&) {
            outcome = Outcome::Cancelled;
        } catch (const curve::RunRefused& e) {
            outcome = Outcome::Failed;
            failure = refusalText(e);
            refused = e;
            // a file without any header line is not one to correct, whatever the settings
            std::lock_guard lock(s.mutex);
            settingsProblem =
                s.state.found.has_value() || e.kind() != curve::RunRefused::Kind::EmptyInput;
        } catch (const curve::PhrasedError& e) { // unreadable input, refused output, ...
            outcome = Outcome::Failed;
            failure = inWindowWords(e).toStdString();
        } catch (const std::exception& e) {
            outcome = Outcome::Failed;
            failure = e.what();
        }
        std::lock_guard lock(s.mutex);
        // cancelled while it failed on a read: it was stopped
        if (s.cancelled && outcome == Outcome::Failed)
            outcome = Outcome::Cancelled;
        s.state.outcome = outcome;
        s.state.failure = failure;
        s.state.refused = std::move(refused);
        s.state.settingsProblem = settingsProblem;
        if (outcome == Outcome::Finished)
            s.state.fractionRead = 1;
        s.done = true;
        s.ended.notify_all();
    });
}

// The settings' file options, with the run's progress through the input's bytes
// (which also carries the cancel).
curve::FileOptions
BackgroundRun::Shared::fileOptionsFor(const CurveSettings& settings, std::string_view output,
                                      std::istream& in,
                                      const std::optional<platform::FileStatus>& status) {
    curve::FileOptions file = settings.fileOptions(output);
    const double size =
        status && status->kind == platform::FileStatus::Kind::Regular && status->size > 0
            ? static_cast<double>(status->size)
            : 0;
    // the .xls reader is a process of its own: stopped (killed) with the run
    file.xls.program = xlsReader();
    file.xls.goOn = [this] { return !cancelled; };
    file.progress = [this, &in, size](std::size_t) {
        const auto at = in.tellg();
        std::lock_guard lock(mutex);
        state.fractionRead = size > 0 && at >= 0 ? static_cast<double>(at) / size : 0;
        return !cancelled;
    };
    return file;
}

void BackgroundRun::Shared::finish(const curve::RunSummary& summary) {
    std::lock_guard lock(mutex);
    state.summary = summary;
}

namespace {

// The table's rows for a run that found `d`: their input columns read from `kept`.
std::shared_ptr<RunRows> rowsFor(const curve::RunDescription& d,
                                 const std::shared_ptr<const curve::KeptTable>& kept) {
    if (const std::optional<std::size_t> header = kept->recordOnLine(d.headerLine, SIZE_MAX))
        return std::make_shared<RunRows>(d.separator, kept, *header + 1);
    return std::make_shared<RunRows>(d.separator);
}

bool sameFile(const std::optional<platform::FileStatus>& before, const std::string& input) {
    if (!before || before->kind != platform::FileStatus::Kind::Regular)
        return false;
    try {
        const std::optional<platform::FileStatus> now = platform::statusOf(input);
        return now && now->kind == before->kind && now->size == before->size &&
               now->modified == before->modified && now->volume == before->volume &&
               now->file == before->file;
    } catch (const platform::Failure&) {
        return false;
    }
}

} // namespace

std::shared_ptr<const curve::KeptTable>
BackgroundRun::keptFor(const std::string& input, const CurveSettings& settings) const {
    std::lock_guard lock(s_->mutex);
    const Shared& s = *s_;
    const auto& reading = static_cast<const curve::FileFormatSettings&>(settings);
    // a run over kept records leaves them whole however it ends (a refused mapping, a stop)
    const bool whole = s.replayed || s.state.outcome == Outcome::Finished;
    if (!whole || !s.keptRecords || !s.keptRecords->complete() || s.keptInput != input ||
        static_cast<const curve::FileFormatSettings&>(s.keptSettings) != reading)
        return nullptr;
    return sameFile(s.keptStatus, input) ? s.keptRecords : nullptr;
}

std::unique_ptr<BackgroundRun> BackgroundRun::show(std::string input, CurveSettings settings,
                                                   const BackgroundRun* previous) {
    shareTheHeapWell();
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    std::shared_ptr<const curve::KeptTable> again =
        previous ? previous->keptFor(input, settings) : nullptr;
    run->s_->keptInput = input;
    run->s_->keptSettings = settings;
    run->s_->replayed = again != nullptr;
    if (again) {
        run->s_->keptRecords = again;
        {
            std::lock_guard lock(previous->s_->mutex);
            run->s_->keptStatus = previous->s_->keptStatus;
        }
        run->start([again, settings = std::move(settings)](Shared& self) {
            curve::KeptSource source(again);
            curve::FileOptions options = settings.fileOptions({});
            const double records = static_cast<double>(std::max<std::size_t>(again->size(), 1));
            options.progress = [&self, records](std::size_t rows) {
                std::lock_guard lock(self.mutex);
                self.state.fractionRead = static_cast<double>(rows) / records;
                return !self.cancelled;
            };
            self.correctShown(source, settings, options, again);
        });
        return run;
    }
    run->start([input = std::move(input), settings = std::move(settings)](Shared& self) {
        std::optional<platform::FileStatus> status;
        std::ifstream file = openInput(input, status);
        Input buffer(self, *file.rdbuf());
        std::istream in(&buffer);
        curve::FileOptions options = self.fileOptionsFor(settings, {}, in, status);
        text::DecodedInput decoded(in, options.encoding);
        const std::unique_ptr<curve::TableSource> table =
            curve::openTableSource(decoded, curve::sourceOptionsOf(options));
        const auto kept = std::make_shared<curve::KeptTable>();
        curve::KeepingSource keeping(*table, *kept);
        self.correctShown(keeping, settings, options, kept);
        keeping.finish();
        curve::refuseIfChanged(input, status);
        std::lock_guard lock(self.mutex);
        self.keptRecords = kept;
        self.keptStatus = status;
    });
    return run;
}

// The shown run's rows from `source`, their input columns read from `kept`.
void BackgroundRun::Shared::correctShown(curve::TableSource& source, const CurveSettings& settings,
                                         curve::FileOptions& options,
                                         const std::shared_ptr<const curve::KeptTable>& input) {
    options.found = [this, kept = input](const curve::RunDescription& description) {
        std::lock_guard lock(mutex);
        state.found = description;
        state.rows = rowsFor(description, kept);
    };
    // the table's texts are UTF-8, as they are read; nothing is saved, so nothing is written
    options.outputEncoding = text::Encoding::Utf8;
    options.outputByteOrderMark = false;
    options.discardOutput = true;
    // corrected on other threads while this one reads and keeps the rows: the rows
    // come in the file's order, the same as on one
    options.threads = shownRunThreads();
    std::ostream nowhere(nullptr); // never written: the output is discarded
    Observer observer(*this);
    finish(curve::correctTable(source, nowhere, settings.runOptions(), &observer, options));
}

std::string BackgroundRun::outputSheetOf(const std::string& input) {
    std::string name = input.substr(input.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

std::unique_ptr<BackgroundRun> BackgroundRun::saveCsv(std::string input, CurveSettings settings,
                                                      std::string output) {
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    run->start([input = std::move(input), settings = std::move(settings),
                output = std::move(output)](Shared& self) {
        std::optional<platform::FileStatus> status;
        std::ifstream file = openInput(input, status);
        Input buffer(self, *file.rdbuf());
        std::istream in(&buffer);
        curve::FileOptions options = self.fileOptionsFor(settings, output, in, status);
        options.outputSheet = outputSheetOf(input); // as fenquar-batch names it
        output::Target target(output, status);
        const curve::RunSummary summary =
            curve::correctCurve(in, target.stream(), settings.runOptions(), nullptr, options);
        self.checkCancelled();
        curve::refuseIfChanged(input, status);
        target.commit();
        self.finish(summary);
    });
    return run;
}

std::unique_ptr<BackgroundRun> BackgroundRun::collect(std::string input, CurveSettings settings) {
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    run->s_->keepAll = true;
    run->s_->run.inputName = input;
    run->start([input = std::move(input), settings = std::move(settings)](Shared& self) {
        std::optional<platform::FileStatus> status;
        std::ifstream file = openInput(input, status);
        Input buffer(self, *file.rdbuf());
        std::istream in(&buffer);
        curve::FileOptions options = self.fileOptionsFor(settings, {}, in, status);
        options.discardOutput = true; // the report needs the rows, not the CSV
        std::ostream nowhere(nullptr);
        Observer observer(self);
        const curve::RunSummary summary =
            curve::correctCurve(in, nowhere, settings.runOptions(), &observer, options);
        curve::refuseIfChanged(input, status);
        self.finish(summary);
    });
    return run;
}

BackgroundRun::~BackgroundRun() {
    cancel();
    // a run blocked in its input (opening a FIFO nobody writes) is let go: it holds
    // its own share and ends when the read returns
    constexpr int kPatienceMilliseconds = 300;
    if (waitFor(kPatienceMilliseconds))
        wait();
    else if (thread_.joinable())
        thread_.detach();
    // its rows, records and chart are freed off the window's thread
    freeElsewhere(std::move(s_));
}

void BackgroundRun::freeRows() {
    std::shared_ptr<RunRows> rows;
    {
        std::lock_guard lock(s_->mutex);
        rows = std::move(s_->state.rows);
    }
    freeElsewhere(std::move(rows));
}

void BackgroundRun::wait() {
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundRun::waitFor(int milliseconds) {
    std::unique_lock lock(s_->mutex);
    return s_->ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return s_->done; });
}

BackgroundRun::State BackgroundRun::state() const {
    std::lock_guard lock(s_->mutex);
    return s_->state;
}

bool BackgroundRun::replayed() const {
    std::lock_guard lock(s_->mutex);
    return s_->replayed;
}

std::shared_ptr<const ChartRows> BackgroundRun::chartRows() const {
    std::lock_guard lock(s_->mutex);
    if (s_->done) // nothing changes them any more
        return s_->chart;
    return std::make_shared<const ChartRows>(*s_->chart);
}

report::Run BackgroundRun::reportRun() const {
    std::lock_guard lock(s_->mutex);
    return s_->run;
}

curve::ComparedRun BackgroundRun::comparedRun(std::string name) const {
    std::lock_guard lock(s_->mutex);
    return curve::ComparedRun{std::move(name), s_->run.format, s_->points};
}

std::vector<std::string> BackgroundRun::preambleLines() const {
    std::lock_guard lock(s_->mutex);
    return s_->preamble;
}

} // namespace curveui
