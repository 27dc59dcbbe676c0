// Speed of the arithmetic the window runs on every press.

#include <benchmark/benchmark.h>

#include "calc/correction.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"
#include "calc/vapour.h"

namespace {

const calc::NumberFormat dot{};
const calc::CorrectionTexts kDiesel{"35", "97", "2.5", "1", "6.5", "2200", "25"};

void Parse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::parseNumber("1.00381402683258", dot));
}
BENCHMARK(Parse);

void GeneralText(benchmark::State& state) {
    const calc::Extended x = 1.0L / 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::generalText(x, dot));
}
BENCHMARK(GeneralText);

void FixedText(benchmark::State& state) {
    const calc::Extended x = 1.06896603L;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::fixedText(x, 8, dot));
}
BENCHMARK(FixedText);

void CorrectionFactor(benchmark::State& state) {
    const auto engine = state.range(0) ? calc::Engine::Diesel : calc::Engine::Gasoline;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::correctionFactor(engine, kDiesel, dot, {}));
}
BENCHMARK(CorrectionFactor)->ArgName("diesel")->Arg(0)->Arg(1);

void VapourPressure(benchmark::State& state) {
    const calc::VapourTexts texts{"25", "20", "50"};
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::vapourPressure(texts, dot));
}
BENCHMARK(VapourPressure);

} // namespace

BENCHMARK_MAIN();
