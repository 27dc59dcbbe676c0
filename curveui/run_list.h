#pragma once
// The runs the window compares: each file opened as a run, with its own
// settings (those it was last shown with, never another run's), a check box
// and which of them is the base; each run corrected on a thread of its own
// with every row kept, as the comparison takes them. A file added again is
// the same run. The base is always compared: its check box stays set.

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "background_run.h"
#include "comparison.h"
#include "curve_settings.h"
#include "report.h"

class QTimer;

namespace curveui {

class RunList : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Waiting,    // not shown yet, or the only run
        Correcting, // on its way
        Corrected,  // every row in `corrected`
        Failed,     // `failure` says why
        Stopped
    };
    struct Entry {
        QString path;
        std::optional<CurveSettings> settings; // once shown
        bool checked = true;
        Status status = Status::Waiting;
        QString failure;
        std::shared_ptr<const report::Run> corrected;
        std::shared_ptr<const curve::ComparedRun> points; // as the comparison takes them
        std::optional<curve::RunDescription> found;       // of its correction
    };

    // The checked runs compared: those with results, the base first.
    struct Compared {
        curve::Comparison comparison;
        std::vector<std::size_t> runs;           // of the list, in the comparison's order
        std::vector<std::size_t> withoutResults; // checked, but failed or stopped
    };

    explicit RunList(QObject* parent = nullptr);
    ~RunList() override;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& at(std::size_t run) const { return entries_.at(run); }
    // The run of the file at `path` (the same file by any name), if it is one.
    std::optional<std::size_t> find(const QString& path) const;
    // Adds the file as a run, unless it is one; its index either way. The first is the base.
    std::size_t add(const QString& path);
    void remove(std::size_t run);
    void clear();

    void setChecked(std::size_t run, bool checked);
    std::size_t base() const { return base_; }
    void setBase(std::size_t run);
    // The checked runs, the base first, then in the list's order.
    std::vector<std::size_t> compared() const;
    // The comparison of the checked runs; none while one is being corrected, when
    // the base has no results, or fewer than two have.
    std::optional<Compared> comparison() const;
    // A run's name in the comparison: its file's name without folder and
    // extension, as fenquar-batch --compare names it (curve::runName).
    static QString nameOf(const QString& path);
    // The names of the runs (of the list) compared together, by curve::runNames.
    std::vector<std::string> namesOf(const std::vector<std::size_t>& runs) const;

    // The run's settings, as the window has shown it with them: it is corrected
    // again with them, unless it has been already. A single run is kept, not
    // corrected: that waits for a second one.
    void setSettings(std::size_t run, const CurveSettings& settings);
    // The run cannot be corrected with the settings it was shown with.
    void setFailed(std::size_t run, const QString& reason);

    // Whether a run is still being corrected.
    bool correcting() const;
    // Waits until every run has been corrected (for tests).
    void waitForRuns();

signals:
    void changed();   // a run added or removed, checked, made the base
    void corrected(); // a run's correction ended, or its status changed

private:
    void poll();
    void startCorrecting(std::size_t run);

    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<BackgroundRun>> runs_; // beside entries_
    std::size_t base_ = 0;
    QTimer* poll_ = nullptr;
};

} // namespace curveui
