// The chart alone, as the curve window and the report draw it. The window's rows are
// its share of a run of 100,000 or 1,000,000 rows (the curve_window_bench file, every
// step-th row, at most ChartRows::kMost), with and without the ± U bands:
//   ChartViewSetRows   the window thread's part of a new chart (the chart made from
//                      the rows), without the drawing
//   ChartRowsCopy      the copy of the rows the window takes from a run still going
//   ChartViewDrawn     from setRows until the drawn image is back (wall time)
//   ChartImage         the chart drawn into an image of the window's size, as the
//                      drawing thread does it (CPU time of this thread)
//   ChartPdf, ChartSvg a long run's chart (200,000 rows, every one a point) on a page
// Offscreen platform:
//   chart_bench [--benchmark_filter=...]
// With CHART_BENCH_IMAGE=FILE.png, ChartImage also writes the image it drew.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTimer>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "background_run.h"
#include "chart.h"
#include "chart_view.h"
#include "logged_curve.h"
#include "run.h"
#include "run_report.h"

namespace {

// The curve_window_bench file: a diesel full-load curve, its points repeated with
// the speed stepping on.
std::string windowCurve(long rows) {
    std::string csv = "n,Gf,Pe,Me,r,t,P,Pw,engine,Vh\n";
    for (long i = 0; i < rows; ++i) {
        const long n = 1000 + (i % 1600);
        csv += std::to_string(n) + "," + std::to_string(13 + (i % 19)) + ".6," +
               std::to_string(75 + (i % 120)) + ".40," + std::to_string(700 + (i % 180)) +
               ",1.38,28.3,99.58,1.66,diesel,6.5\n";
    }
    return csv;
}

// Every `step`-th row of a run, or every one, as report rows.
class Sampler : public curve::RunObserver {
public:
    explicit Sampler(std::size_t step) : step_(step) {}
    void row(const curve::RowView& view) override {
        const std::size_t record = records_++;
        if (view.format)
            rows.format = *view.format;
        if (view.blank || !view.result || record % step_ != 0)
            return;
        rows.rows.push_back(report::rowOf(view));
        rows.records.push_back(record);
    }
    curveui::ChartRows rows;

private:
    std::size_t step_;
    std::size_t records_ = 0;
};

curveui::ChartRows correctedRows(const std::string& csv, std::size_t step, bool uncertain) {
    curve::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    if (uncertain)
        options.values[curve::Quantity::u_t] = "0.5";
    Sampler sampler(step);
    sampler.rows.step = step;
    std::istringstream in(csv);
    std::ostringstream out;
    curve::correctCurve(in, out, options, &sampler);
    return std::move(sampler.rows);
}

// The window's share of a run of `rows` rows: the step that keeps at most kMost.
const curveui::ChartRows& windowRows(long rows, bool uncertain) {
    static std::map<std::pair<long, bool>, curveui::ChartRows> made;
    auto found = made.find({rows, uncertain});
    if (found == made.end()) {
        std::size_t step = 1;
        while (std::size_t(rows) / step > curveui::ChartRows::kMost)
            step *= 2;
        found = made.emplace(std::pair(rows, uncertain),
                             correctedRows(windowCurve(rows), step, uncertain))
                    .first;
    }
    return found->second;
}

// The window's chart pane at the window's first size, 1280 × 820.
constexpr int kViewWidth = 900, kViewHeight = 520;

void ChartViewSetRows(benchmark::State& state) {
    const curveui::ChartRows& rows = windowRows(state.range(0), state.range(1) != 0);
    curveui::ChartView view; // not shown: it draws nothing, the thread's part is ChartImage
    view.resize(kViewWidth, kViewHeight);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_shared<const curveui::ChartRows>(rows);
        state.ResumeTiming();
        view.setRows(std::move(copy));
    }
}

// What BackgroundRun::chartRows() does on the window's thread while the run goes: a copy.
void ChartRowsCopy(benchmark::State& state) {
    const curveui::ChartRows& rows = windowRows(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        curveui::ChartRows copy = rows;
        benchmark::DoNotOptimize(copy);
    }
}

void ChartViewDrawn(benchmark::State& state) {
    const curveui::ChartRows& rows = windowRows(state.range(0), state.range(1) != 0);
    curveui::ChartView view;
    view.resize(kViewWidth, kViewHeight);
    view.show();
    for (auto _ : state) {
        view.setRows(std::make_shared<const curveui::ChartRows>(rows));
        QEventLoop loop;
        QObject::connect(&view, &curveui::ChartView::chartDrawn, &loop, &QEventLoop::quit);
        if (!view.drawn())
            loop.exec();
    }
}

void ChartImage(benchmark::State& state) {
    const curveui::ChartRows& rows = windowRows(state.range(0), state.range(1) != 0);
    report::Chart chart(rows.rows, rows.format);
    chart.fitAxesToData();
    QWidget widget;
    widget.resize(kViewWidth, kViewHeight);
    const qreal scale = curveui::chartScale(widget);
    const QRectF box(4, 4, (kViewWidth - 8) / scale, (kViewHeight - 8) / scale);
    QImage image(kViewWidth, kViewHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        chart.draw(painter, box);
    }
    if (!qEnvironmentVariableIsEmpty("CHART_BENCH_IMAGE"))
        image.save(qEnvironmentVariable("CHART_BENCH_IMAGE"));
}

const curveui::ChartRows& loggedRows() {
    static const curveui::ChartRows rows = correctedRows(loggedCurve(200000, false), 1, false);
    return rows;
}

// The report's chart of every row on an A4 page's width, 16 cm × 12 cm in points.
const QRectF kPageBox(0, 0, 453, 340);

void ChartPdf(benchmark::State& state) {
    const report::Chart chart(loggedRows().rows, loggedRows().format);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        QPainter painter(&pdf);
        chart.draw(painter, kPageBox);
        painter.end();
        state.counters["bytes"] = double(buffer.size());
    }
}

void ChartSvg(benchmark::State& state) {
    const report::Chart chart(loggedRows().rows, loggedRows().format);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(kPageBox.size().toSize());
        QPainter painter(&svg);
        chart.draw(painter, kPageBox);
        painter.end();
        state.counters["bytes"] = double(buffer.size());
    }
}

// {rows of the run, with the ± U bands}
void windowCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"rows", "bands"});
    for (long rows : {100000L, 1000000L})
        for (long bands : {0L, 1L})
            b->Args({rows, bands});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(ChartViewSetRows)->Apply(windowCases);
BENCHMARK(ChartRowsCopy)->Apply(windowCases);
BENCHMARK(ChartViewDrawn)->Apply(windowCases)->UseRealTime();
BENCHMARK(ChartImage)->Apply(windowCases);
BENCHMARK(ChartPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartSvg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
