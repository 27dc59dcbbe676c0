#pragma once
// A run's corrected points kept for a comparison: an observer of the run that
// keeps each corrected row's speed and figures as the run wrote them. Failed,
// blank and summary rows are not points.

#include <optional>
#include <vector>

#include "calc/number_format.h"
#include "comparison.h"
#include "run.h"

namespace curve {

// The row as a point of its curve; none for a row that is not one.
std::optional<RunPoint> runPointOf(const RowView& row);

class RunPointCollector : public RunObserver {
public:
    void row(const RowView& row) override;

    const std::vector<RunPoint>& points() const { return points_; }
    // The run's decimal mark, that of the points' texts.
    const calc::NumberFormat& format() const { return format_; }
    // The points as a run to compare, named `name`.
    ComparedRun compared(std::string name) const;

private:
    std::vector<RunPoint> points_;
    calc::NumberFormat format_;
};

} // namespace curve
