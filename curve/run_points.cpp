/*
 * Keeps a run's corrected points for comparison. runPointOf accepts only rows with a successful
 * result and a speed; the collector pairs them with the latest number format the rows carried.
 */
#include "run_points.h"

#include <utility>

namespace curve {

std::optional<RunPoint> runPointOf(const RowView& row) {
    if (row.blank || row.summary || !row.result || row.result->failed() || row.n.empty())
        return std::nullopt;
    const RowResult& result = *row.result;
    RunPoint point;
    point.n = std::string(row.n);
    point.line = row.line;
    point.figure = {result.Peo, result.Meo, result.beo};
    point.uncertainty = {result.UPeo, result.UMeo, result.Ubeo};
    return point;
}

void RunPointCollector::row(const RowView& row) {
    // The format is taken from any row carrying one, before the row is filtered, so the last one
    // wins.
    if (row.format)
        format_ = *row.format;
    if (std::optional<RunPoint> point = runPointOf(row))
        points_.push_back(std::move(*point));
}

ComparedRun RunPointCollector::compared(std::string name) const {
    return ComparedRun{std::move(name), format_, points_};
}

} // namespace curve
