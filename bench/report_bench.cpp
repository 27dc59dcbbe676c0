// Time of fenquar-batch --report on a 1,000-row diesel curve: the rows
// corrected and collected, the pages laid out and written as PDF, SVG or PNG.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "logged_curve.h"
#include "run.h"
#include "run_report.h"

namespace {

namespace fs = std::filesystem;

// A turbocharged 6.5 L diesel from 800 r/min up, the site drifting a little,
// the last rows hot enough to be noted.
std::string curve(int rows) {
    std::string csv = "n,Gf,Pe,Me,r,t,P,Pw\n";
    for (int i = 0; i < rows; ++i) {
        const int n = 800 + 2 * i;
        csv += std::to_string(n) + "," + std::to_string(10 + i / 40) + "." +
               std::to_string(i % 10) + "," + std::to_string(60 + i / 8) + ".5," +
               std::to_string(700 + i % 90) + ",1." + std::to_string(10 + i % 80) + "," +
               std::to_string(20 + i / 40) + ".4,99." + std::to_string(10 + i % 80) + ",1." +
               std::to_string(50 + i % 40) + "\n";
    }
    return csv;
}

curve::RunOptions dieselSite() {
    curve::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    return options;
}

void Report(benchmark::State& state, const char* extension) {
    const int rows = int(state.range(0));
    const std::string input = rows > 10000 ? loggedCurve(rows, true) : curve(rows);
    const fs::path dir =
        fs::temp_directory_path() / ("fenquar-report-bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (std::string("report.") + extension)).string();
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        report::RunReport runReport(path, report::Language::Chinese, "curve.csv", "0.1.0");
        curve::correctCurve(in, out, dieselSite(), &runReport);
        runReport.write();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // the process's peak so far: run a long case alone (--benchmark_filter) to read its own
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
    fs::remove_all(dir);
}

// The run alone, for the part of the time that is the report's.
void CorrectOnly(benchmark::State& state) {
    const std::string input = curve(int(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        curve::correctCurve(in, out, dieselSite());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CorrectOnly)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, Pdf, "pdf")
    ->Arg(12)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Report, Svg, "svg")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Report, Png, "png")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
// A long run: the table a sample, the chart every row; its memory bounded by
// what is printed (the aim: under 100 MB and 10 s for 200,000 rows).
BENCHMARK_CAPTURE(Report, LongPdf, "pdf")
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
