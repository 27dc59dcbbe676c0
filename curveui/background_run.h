#pragma once
// A run of the curve core on a thread of its own, so that the window goes on
// while a large file is read: the run the window shows (its rows kept as the
// table's, a thinned copy of them for the chart), and the runs that
// save (the CSV through the safe output, the report). The window polls the
// state; the run never calls into Qt. A run that cannot end at once (its
// input is a FIFO nobody writes, a read that blocks) is let go when the window
// drops it: what it uses is its own, and it ends when its read returns.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "comparison.h"
#include "curve_settings.h"
#include "kept_table.h"
#include "platform/platform.h"
#include "report.h"
#include "run.h"
#include "run_refused.h"
#include "run_rows.h"

namespace curveui {

// The threads of the shown run, and of a sort of its rows.
unsigned shownRunThreads();

// The chart's share of the rows: all of them up to a few thousand, then every
// second, fourth, ... so that a million rows make a chart of the same size.
struct ChartRows {
    static constexpr std::size_t kMost = 4096;
    std::vector<report::Row> rows;
    std::vector<std::size_t> records; // the table row (data record) of each
    std::size_t step = 1;
    calc::NumberFormat format;
};

class BackgroundRun {
public:
    enum class Outcome { Running, Finished, Cancelled, Failed };

    struct State {
        Outcome outcome = Outcome::Running;
        std::string failure; // why, when Failed
        // why a run could not start, as a value: its kind and the names it holds
        std::optional<curve::RunRefused> refused;
        // Failed because the settings do not fit the file (a missing or refused
        // column, a bad value), not because it cannot be read
        bool settingsProblem = false;
        std::optional<curve::RunDescription> found; // once the header is read
        std::shared_ptr<RunRows> rows; // once the header is read (only for the shown run)
        curve::RunSummary summary;     // when Finished
        double fractionRead = 0;       // of the input's bytes
    };

    // The run the window shows: the input as `settings` read it, its output kept.
    // With `previous`, a shown run that ended on the same file read the same way
    // (and the file unchanged since), the records it kept are corrected again
    // instead of the file being read once more: the same figures, sooner.
    static std::unique_ptr<BackgroundRun> show(std::string input, CurveSettings settings,
                                               const BackgroundRun* previous = nullptr);
    // The CSV written to `output` through the safe output, exactly as fenquar-batch writes it;
    // a workbook when the name ends in .xlsx.
    static std::unique_ptr<BackgroundRun> saveCsv(std::string input, CurveSettings settings,
                                                  std::string output);
    // The sheet a text input's output workbook names: the file's name without its
    // extension, as fenquar-batch names it (a workbook's output keeps its sheet's).
    static std::string outputSheetOf(const std::string& input);
    // Every row as the report takes it, for exporting and printing the report.
    static std::unique_ptr<BackgroundRun> collect(std::string input, CurveSettings settings);

    // The program every run reads .xls through (xlsx::installedXlsReader(), a
    // test its build's): the program's own, set once before the first run.
    static void useXlsReader(std::string program);

    // Cancels, waits a moment, and lets a run go that is still blocked then.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    void cancel() { s_->cancelled = true; }
    bool cancelled() const { return s_->cancelled; }
    void wait();
    // Whether the run has ended within `milliseconds`.
    bool waitFor(int milliseconds);
    State state() const;
    // Of the shown run, so far: once it has ended, the run's own rows, shared (held once,
    // however many take them), before that a copy.
    std::shared_ptr<const ChartRows> chartRows() const;
    // Whether this shown run corrected another's kept records, not reading its file.
    bool replayed() const;
    // Gives up the shown run's rows (freed off the caller's thread): the rows of a run
    // replacing it are shown instead, and the two are not held whole at once.
    void freeRows();
    // Of a collecting run, when Finished; of any run, the identification and
    // title the lines above the header gave, once its rows have begun.
    report::Run reportRun() const;
    // Of a collecting run, when Finished: its corrected points, as a run to compare.
    curve::ComparedRun comparedRun(std::string name) const;

    // Thrown inside the run when it is cancelled.
    struct Cancelled {};

    // The lines above the header, as the file has them (the first few), once read.
    std::vector<std::string> preambleLines() const;

private:
    class Observer;
    class Input;
    // What the run's thread uses: shared, so that a run let go still has it.
    struct Shared {
        std::atomic<bool> cancelled = false;
        mutable std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        State state;
        std::shared_ptr<ChartRows> chart = std::make_shared<ChartRows>();
        bool keepAll = false; // collect every row for the report
        report::Run run;
        std::vector<curve::RunPoint> points; // of a collecting run
        std::vector<std::string> preamble;
        // the records of the shown run's input, for a run again over them; its file then
        std::shared_ptr<const curve::KeptTable> keptRecords;
        std::string keptInput;
        CurveSettings keptSettings;
        std::optional<platform::FileStatus> keptStatus;
        bool replayed = false;

        void checkCancelled() const;
        curve::FileOptions fileOptionsFor(const CurveSettings& settings, std::string_view output,
                                          std::istream& in,
                                          const std::optional<platform::FileStatus>& status);
        void finish(const curve::RunSummary& summary);
        void correctShown(curve::TableSource& source, const CurveSettings& settings,
                          curve::FileOptions& options,
                          const std::shared_ptr<const curve::KeptTable>& input);
    };
    BackgroundRun() = default;
    void start(std::function<void(Shared&)> work);
    // What this run kept of `input`, if a run of `settings` may correct it again.
    std::shared_ptr<const curve::KeptTable> keptFor(const std::string& input,
                                                    const CurveSettings& settings) const;

    std::shared_ptr<Shared> s_ = std::make_shared<Shared>();
    std::thread thread_;
};

} // namespace curveui
