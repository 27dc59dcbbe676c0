#pragma once
// What the user set for a file, kept with that file: in the window's settings
// under a key made of the file's path and a hash of its content, so that the
// same file opens as it was left and another file (or the same name with other
// content) starts from what it says itself. The last file's run-wide values
// are remembered apart, to be offered, never applied unasked.

#include <QString>

#include <optional>

#include "curve_settings.h"

class QSettings;

namespace curveui {

struct FileSettings {
    CurveSettings settings;
    bool uncertaintiesInUse = false; // the group was open: its values count
    QString file;                    // whose they are, for the last run's values
};

// The key of a file's settings; empty for no regular file (a FIFO, a device):
// those are never read here, and keep nothing.
QString fileSettingsKey(const QString& path);

class FileSettingsStore {
public:
    explicit FileSettingsStore(QSettings& settings) : settings_(settings) {}

    std::optional<FileSettings> load(const QString& key) const;
    // Keeps `settings` for the file `path`, and its run-wide values, if any, as the last ones set.
    void save(const QString& key, const QString& path, const FileSettings& settings);
    // The run-wide values (engine, conditions, uncertainties) set for the last
    // file, or by an older version of the window for every file; none when nothing was set.
    std::optional<FileSettings> lastRunValues() const;
    void forgetLastRunValues();

private:
    QSettings& settings_;
};

// Only the run-wide values of `settings`: what may carry over to another file.
FileSettings runValuesOf(const FileSettings& settings);
// Whether `settings` sets any run-wide value.
bool hasRunValues(const FileSettings& settings);

} // namespace curveui
