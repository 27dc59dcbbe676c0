// Speed of the arithmetic the window runs on every press.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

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

// The figures of a logged curve's rows as a batch writes them: X (a single
// near 1) times a power or torque of two decimals, into a string cleared and
// reused row after row; the digits differ every time, as the rows' do, and
// the figures are too many for the branch predictor to learn their order.
constexpr int kRows = 1 << 16;

std::vector<calc::Extended> benchFigures() {
    std::mt19937 random(524);
    std::uniform_int_distribution<int> factor(0, 999), measured(5000, 95000);
    std::vector<calc::Extended> figures;
    for (int i = 0; i < kRows; ++i) {
        const auto X = static_cast<calc::Single>(1.0L + factor(random) / 9000.0L);
        figures.push_back(calc::ext(X) * (static_cast<calc::Extended>(measured(random)) / 100));
    }
    return figures;
}

void GeneralTextOfRows(benchmark::State& state) {
    const std::vector<calc::Extended> figures = benchFigures();
    std::string text;
    std::size_t row = 0;
    for (auto _ : state) {
        text.clear();
        calc::generalText(figures[row], dot, text);
        benchmark::DoNotOptimize(text.data());
        row = (row + 1) % figures.size();
    }
}
BENCHMARK(GeneralTextOfRows);

// X's text of 8 decimals, a new one each row (X near 1, its digits differing).
void FixedTextOfRows(benchmark::State& state) {
    std::mt19937 random(298);
    std::uniform_real_distribution<calc::Extended> factor(0.9L, 1.2L);
    std::vector<calc::Extended> factors;
    for (int i = 0; i < kRows; ++i)
        factors.push_back(calc::ext(static_cast<calc::Single>(factor(random))));
    std::size_t row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::fixedText(factors[row], 8, dot));
        row = (row + 1) % factors.size();
    }
}
BENCHMARK(FixedTextOfRows);

void CorrectionFactor(benchmark::State& state) {
    const auto engine = state.range(0) ? calc::Engine::Diesel : calc::Engine::Gasoline;
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::correctionFactor(engine, kDiesel, dot, {}));
}
BENCHMARK(CorrectionFactor)->ArgName("diesel")->Arg(0)->Arg(1);

// A logged curve's rows: the site's t and P change every row, so no power is
// kept from the row before; a charged diesel (r 1.8) or a gasoline engine.
void CorrectionFactorChangingSite(benchmark::State& state) {
    const auto engine = state.range(0) ? calc::Engine::Diesel : calc::Engine::Gasoline;
    std::vector<calc::CorrectionTexts> rows;
    for (int i = 0; i < 64; ++i)
        rows.push_back({std::to_string(22 + i % 16) + "." + std::to_string(i % 10),
                        "99." + std::to_string(10 + i % 37), "1.7", "1.8", "6.5", "2200", "25"});
    std::size_t row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::correctionFactor(engine, rows[row], dot, {}));
        row = (row + 1) % rows.size();
    }
}
BENCHMARK(CorrectionFactorChangingSite)->ArgName("diesel")->Arg(0)->Arg(1);

void VapourPressure(benchmark::State& state) {
    const calc::VapourTexts texts{"25", "20", "50"};
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::vapourPressure(texts, dot));
}
BENCHMARK(VapourPressure);

} // namespace

BENCHMARK_MAIN();
