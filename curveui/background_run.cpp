#include "background_run.h"

#include <cerrno>
#include <fstream>
#include <streambuf>

#include "calc/extended_precision.h"
#include "csv.h"
#include "curve_words.h"
#include "output.h"
#include "platform/platform.h"
#include "run_report.h"

namespace curveui {

// The run's output where it is not kept: the table takes the rows as values,
// the report its own. The cancel is checked as the output comes.
class BackgroundRun::Sink : public std::streambuf {
public:
    explicit Sink(BackgroundRun& run) : run_(run) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        run_.checkCancelled();
        return count;
    }
    int_type overflow(int_type c) override {
        run_.checkCancelled();
        return traits_type::not_eof(c);
    }

private:
    BackgroundRun& run_;
};

// Every row for the report, or the chart's share of them; and the cancel, at every row.
class BackgroundRun::Observer : public curve::RunObserver {
public:
    explicit Observer(BackgroundRun& run) : run_(run) {}

    // the table's header and units line, for the shown run
    void header(std::span<const std::string_view> names,
                std::span<const curve::ResultColumn> results) override {
        if (RunRows* rows = tableRows())
            rows->setHeader(names, results);
    }
    void units(std::span<const std::string_view> fields) override {
        if (RunRows* rows = tableRows())
            rows->append(fields);
    }

    void row(const curve::RowView& view) override {
        run_.checkCancelled();
        if (RunRows* rows = tableRows()) {
            if (view.blank)
                rows->append(view.fields);
            else
                rows->append(view.fields, view.result); // a summary row has no results
        }
        std::lock_guard lock(run_.mutex_);
        if (records_ == 0 && run_.state_.found && run_.state_.found->unitsLine != 0)
            records_ = 1; // the units line is the output's first record after the header
        const std::size_t record = records_++;
        if (view.format)
            run_.chart_.format = run_.run_.format = *view.format;
        if (view.blank || !view.result)
            return;
        if (run_.keepAll_) {
            run_.run_.rows.push_back(report::rowOf(view));
            return;
        }
        ChartRows& chart = run_.chart_;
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
        chart.rows.push_back(report::rowOf(view));
        chart.records.push_back(record);
    }

    // the identification block above the header, for the report and its form
    void preamble(std::string_view line) override {
        std::lock_guard lock(run_.mutex_);
        report::readPreamble(std::string(line), run_.run_);
    }

private:
    RunRows* tableRows() {
        if (!rows_) {
            std::lock_guard lock(run_.mutex_);
            rows_ = run_.state_.rows.get();
        }
        return rows_;
    }

    BackgroundRun& run_;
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
    if (status && status->kind == platform::FileStatus::Kind::Folder)
        throw csv::ReadError(QT_TRANSLATE_NOOP("curve", "it is a folder"));
    std::ifstream in(platform::pathOf(input), std::ios::binary);
    if (!in)
        throw csv::ReadError(platform::reasonOf(errno));
    return in;
}

} // namespace

void BackgroundRun::checkCancelled() const {
    if (cancelled_)
        throw Cancelled{};
}

void BackgroundRun::start(std::function<void()> work) {
    thread_ = calc::computingThread([this, work = std::move(work)] {
        Outcome outcome = Outcome::Finished;
        std::string failure;
        bool settingsProblem = false;
        try {
            work();
        } catch (const Cancelled&) {
            outcome = Outcome::Cancelled;
        } catch (const curve::Stopped&) {
            outcome = Outcome::Cancelled;
        } catch (const curve::UsageError& e) {
            outcome = Outcome::Failed;
            failure = words::messageText(e);
            // a file without any header line is not one to correct, whatever the settings
            std::lock_guard lock(mutex_);
            settingsProblem = state_.found.has_value() ||
                              std::string_view(e.what()).find("the input is empty") ==
                                  std::string_view::npos;
        } catch (const curve::PhrasedError& e) { // unreadable input, refused output, ...
            outcome = Outcome::Failed;
            failure = words::messageText(e);
        } catch (const std::exception& e) {
            outcome = Outcome::Failed;
            failure = e.what();
        }
        std::lock_guard lock(mutex_);
        state_.outcome = outcome;
        state_.failure = failure;
        state_.settingsProblem = settingsProblem;
        if (outcome == Outcome::Finished)
            state_.fractionRead = 1;
    });
}

// The settings' file options, with the run's progress through the input's bytes
// (which also carries the cancel).
curve::FileOptions BackgroundRun::fileOptionsFor(const CurveSettings& settings,
                                                 std::string_view output, std::ifstream& in,
                                                 const std::optional<platform::FileStatus>& status) {
    curve::FileOptions file = settings.fileOptions(output);
    const double size = status && status->kind == platform::FileStatus::Kind::Regular &&
                                status->size > 0
                            ? static_cast<double>(status->size)
                            : 0;
    file.progress = [this, &in, size](std::size_t) {
        const auto at = in.tellg();
        std::lock_guard lock(mutex_);
        state_.fractionRead = size > 0 && at >= 0 ? static_cast<double>(at) / size : 0;
        return !cancelled_;
    };
    return file;
}

void BackgroundRun::finish(const curve::RunSummary& summary) {
    std::lock_guard lock(mutex_);
    state_.summary = summary;
}

std::unique_ptr<BackgroundRun> BackgroundRun::show(std::string input, CurveSettings settings) {
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    BackgroundRun* self = run.get();
    run->start([self, input = std::move(input), settings = std::move(settings)] {
        std::optional<platform::FileStatus> status;
        std::ifstream in = openInput(input, status);
        curve::FileOptions file = self->fileOptionsFor(settings, {}, in, status);
        file.found = [self](const curve::RunDescription& description) {
            std::lock_guard lock(self->mutex_);
            self->state_.found = description;
            self->state_.rows = std::make_shared<RunRows>(description.separator);
        };
        // the table's texts are UTF-8, as they are read; nothing is saved
        file.outputEncoding = text::Encoding::Utf8;
        file.outputByteOrderMark = false;
        Sink sink(*self);
        std::ostream out(&sink);
        out.exceptions(std::ios::badbit);
        Observer observer(*self);
        const curve::RunSummary summary =
            curve::correctCurve(in, out, settings.runOptions(), &observer, file);
        self->finish(summary);
    });
    return run;
}

std::unique_ptr<BackgroundRun> BackgroundRun::saveCsv(std::string input, CurveSettings settings,
                                                      std::string output) {
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    BackgroundRun* self = run.get();
    run->start([self, input = std::move(input), settings = std::move(settings),
                output = std::move(output)] {
        std::optional<platform::FileStatus> status;
        std::ifstream in = openInput(input, status);
        curve::FileOptions file = self->fileOptionsFor(settings, output, in, status);
        output::Target target(output, status);
        const curve::RunSummary summary =
            curve::correctCurve(in, target.stream(), settings.runOptions(), nullptr, file);
        self->checkCancelled();
        target.commit();
        self->finish(summary);
    });
    return run;
}

std::unique_ptr<BackgroundRun> BackgroundRun::collect(std::string input, CurveSettings settings) {
    std::unique_ptr<BackgroundRun> run(new BackgroundRun);
    run->keepAll_ = true;
    run->run_.inputName = input;
    BackgroundRun* self = run.get();
    run->start([self, input = std::move(input), settings = std::move(settings)] {
        std::optional<platform::FileStatus> status;
        std::ifstream in = openInput(input, status);
        curve::FileOptions file = self->fileOptionsFor(settings, {}, in, status);
        Sink discarded(*self); // the report needs the rows, not the CSV
        std::ostream out(&discarded);
        Observer observer(*self);
        const curve::RunSummary summary =
            curve::correctCurve(in, out, settings.runOptions(), &observer, file);
        self->finish(summary);
    });
    return run;
}

BackgroundRun::~BackgroundRun() {
    cancel();
    wait();
}

void BackgroundRun::wait() {
    if (thread_.joinable())
        thread_.join();
}

BackgroundRun::State BackgroundRun::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

ChartRows BackgroundRun::chartRows() const {
    std::lock_guard lock(mutex_);
    return chart_;
}

report::Run BackgroundRun::reportRun() const {
    std::lock_guard lock(mutex_);
    return run_;
}

} // namespace curveui
