#pragma once
// The pages of runs compared, laid out on the report's page frame: what they
// are drawn from (each run's model, the overlaid chart, the frame's texts),
// made once in the page's language, and the layout. Internal to the report.

#include <functional>
#include <memory>
#include <vector>

#include "comparison_report.h"
#include "overlay_chart.h"
#include "page.h"
#include "page_flow.h"

namespace report {

struct ComparisonParts {
    std::vector<std::unique_ptr<Model>> models; // of each run, as its own report has it
    OverlayChart chart;
    PageFrame frame;

    explicit ComparisonParts(const RunsCompared& compared);
};

// Lays out every page onto `canvas`, as Document::layOut does.
int layOutComparison(const RunsCompared& compared, const ComparisonParts& parts,
                     draw::Canvas& canvas, int pageCount, const std::function<void()>& newPage);

} // namespace report
