/*
 * Keeps the files opened as runs in `entries_`, with `runs_` holding at the same index the
 * background correction of a run while one is going (null otherwise), so adding and removing
 * always touch both vectors together. A correction starts when a run gets settings and the list
 * holds two or more runs; a timer then polls each background run, moves its results or failure
 * into the entry and drops it, stopping once none is left. `comparison()` builds only from entries
 * whose corrections have all ended.
 */
#include "run_list.h"

#include <QFileInfo>
#include <QTimer>

#include "qt_text.h"
#include "run_names.h"
#include "settings_problem.h"

namespace curveui {

namespace {

// How often the timer checks each running correction's state while any is left.
constexpr int kPollMilliseconds = 50;

// The same file by any of its names: a link or a relative path is the file it names.
QString identityOf(const QString& path) {
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist, so the absolute path stands in
    // for it.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

RunList::RunList(QObject* parent) : QObject(parent) {
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &RunList::poll);
}

RunList::~RunList() = default;

std::optional<std::size_t> RunList::find(const QString& path) const {
    // Each entry's identity is worked out again on every call, so a link and its target match even
    // if added under different names.
    const QString identity = identityOf(path);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (identityOf(entries_[i].path) == identity)
            return i;
    return std::nullopt;
}

std::size_t RunList::add(const QString& path) {
    if (const std::optional<std::size_t> known = find(path))
        return *known;
    Entry entry;
    entry.path = path;
    entries_.push_back(std::move(entry));
    // An empty slot keeps `runs_` index for index beside `entries_`.
    runs_.emplace_back();
    // a single file is no comparison: the runs shown before are corrected once a second comes
    if (entries_.size() == 2)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].settings && entries_[i].status == Status::Waiting)
                startCorrecting(i);
    emit changed();
    return entries_.size() - 1;
}

void RunList::remove(std::size_t run) {
    if (run >= entries_.size())
        return;
    // Both vectors lose the same index; a base after the removed run moves down with it, e.g. base
    // 3 with run 1 removed becomes base 2.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(run));
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
    // the base stays the same run; the first one when the base itself goes
    if (base_ == run)
        base_ = 0;
    else if (base_ > run)
        --base_;
    // The base, kept or newly run 0, is checked again, since the base is always compared.
    if (!entries_.empty())
        entries_[base_].checked = true;
    emit changed();
}

void RunList::clear() {
    entries_.clear();
    runs_.clear();
    base_ = 0;
    emit changed();
}

void RunList::setChecked(std::size_t run, bool checked) {
    // The base's check box cannot be cleared; an unchanged value emits nothing.
    if (run >= entries_.size() || run == base_ || entries_[run].checked == checked)
        return;
    entries_[run].checked = checked;
    emit changed();
}

void RunList::setBase(std::size_t run) {
    if (run >= entries_.size() || run == base_)
        return;
    base_ = run;
    entries_[run].checked = true;
    emit changed();
}

std::vector<std::size_t> RunList::compared() const {
    std::vector<std::size_t> runs;
    if (entries_.empty())
        return runs;
    // The base goes first, so it is the comparison's first run.
    runs.push_back(base_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (i != base_ && entries_[i].checked)
            runs.push_back(i);
    return runs;
}

QString RunList::nameOf(const QString& path) {
    return qs(curve::runName(local(path)));
}

std::vector<std::string> RunList::namesOf(const std::vector<std::size_t>& runs) const {
    std::vector<std::string> files;
    for (std::size_t run : runs)
        files.push_back(local(entries_.at(run).path));
    return curve::runNames(files);
}

std::optional<RunList::Compared> RunList::comparison() const {
    if (correcting() || entries_.empty())
        return std::nullopt;
    Compared compared;
    std::vector<curve::ComparedRun> runs;
    for (std::size_t run : this->compared()) {
        const Entry& entry = entries_[run];
        // A run still waiting for its settings stops the comparison, as it has yet to be
        // corrected.
        if (entry.status == Status::Waiting)
            return std::nullopt; // on its way to be shown
        // A failed or stopped run has no points: it is reported in `withoutResults`, not compared.
        if (!entry.points) {
            compared.withoutResults.push_back(run);
            continue;
        }
        compared.runs.push_back(run);
        runs.push_back(*entry.points);
    }
    // E.g. the base failed and two other runs are corrected: the front is not the base, so there
    // is no comparison.
    if (runs.size() < 2 || compared.runs.front() != base_)
        return std::nullopt;
    // The names come out in the order of `compared.runs`, which is the order of `runs`.
    const std::vector<std::string> names = namesOf(compared.runs);
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i].name = names[i];
    // The base's number format is the one the comparison uses.
    compared.comparison = curve::compareRuns(runs, runs.front().format);
    return compared;
}

void RunList::setSettings(std::size_t run, const CurveSettings& settings) {
    if (run >= entries_.size())
        return;
    Entry& entry = entries_[run];
    // The same settings are corrected again only after a failure or a stop.
    if (entry.settings == settings && entry.status != Status::Failed &&
        entry.status != Status::Stopped)
        return;
    entry.settings = settings;
    // A lone run is only marked waiting; `add()` starts it once a second run comes.
    if (entries_.size() > 1)
        startCorrecting(run);
    else
        entry.status = Status::Waiting;
}

void RunList::setFailed(std::size_t run, const QString& reason) {
    if (run >= entries_.size())
        return;
    // Dropping the slot also discards any correction under way for this run.
    runs_[run].reset();
    Entry& entry = entries_[run];
    entry.status = Status::Failed;
    entry.failure = reason;
    entry.corrected.reset();
    entry.points.reset();
    emit corrected();
}

void RunList::startCorrecting(std::size_t run) {
    Entry& entry = entries_[run];
    entry.status = Status::Correcting;
    entry.failure.clear();
    entry.corrected.reset();
    entry.points.reset();
    // `encodeName` gives the path in the local 8-bit encoding the background run takes.
    runs_[run] =
        BackgroundRun::collect(QFile::encodeName(entry.path).toStdString(), *entry.settings);
    poll_->start();
    emit corrected();
}

bool RunList::correcting() const {
    for (const std::unique_ptr<BackgroundRun>& run : runs_)
        if (run)
            return true;
    return false;
}

void RunList::waitForRuns() {
    // Blocks on each running correction, then polls once so their outcomes reach the entries.
    for (const std::unique_ptr<BackgroundRun>& run : runs_)
        if (run)
            run->wait();
    poll();
}

void RunList::poll() {
    bool ended = false;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (!runs_[i])
            continue;
        const BackgroundRun::State state = runs_[i]->state();
        if (state.outcome == BackgroundRun::Outcome::Running)
            continue;
        Entry& entry = entries_[i];
        switch (state.outcome) {
        case BackgroundRun::Outcome::Finished:
            entry.status = Status::Corrected;
            // The results are taken before the slot is reset below.
            entry.corrected = std::make_shared<const report::Run>(runs_[i]->reportRun());
            entry.points = std::make_shared<const curve::ComparedRun>(
                runs_[i]->comparedRun(nameOf(entry.path).toStdString()));
            entry.found = state.found;
            break;
        case BackgroundRun::Outcome::Failed:
            entry.status = Status::Failed;
            entry.failure = qs(state.failure); // the panel's words, no options
            break;
        // Any other ended outcome counts as stopped.
        default:
            entry.status = Status::Stopped;
            break;
        }
        runs_[i].reset();
        ended = true;
    }
    // The timer runs only while some correction is left.
    if (!correcting())
        poll_->stop();
    // One signal for every run that ended in this poll.
    if (ended)
        emit corrected();
}

} // namespace curveui
