// Time of fenquar-batch --report on a 1,000-row diesel curve: the rows
// corrected and collected, the pages laid out and written as PDF, SVG or PNG.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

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

batch::RunOptions dieselSite() {
    batch::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.Vh = "6.5";
    return options;
}

void Report(benchmark::State& state, const char* extension) {
    const std::string input = curve(int(state.range(0)));
    const fs::path dir =
        fs::temp_directory_path() / ("fenquar-report-bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / (std::string("report.") + extension)).string();
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        report::RunReport runReport(path, report::Language::Chinese, "curve.csv", "0.1.0");
        batch::correctCurve(in, out, dieselSite(), &runReport);
        runReport.write();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(dir);
}

// The run alone, for the part of the time that is the report's.
void CorrectOnly(benchmark::State& state) {
    const std::string input = curve(int(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        batch::correctCurve(in, out, dieselSite());
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CorrectOnly)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Report, Pdf, "pdf")->Arg(12)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Report, Svg, "svg")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Report, Png, "png")->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
