// Speed and memory of fenquar-batch on a diesel full-load curve file: rows per
// second on one thread or several, and the peak resident memory, which must not grow with
// the number of rows.

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "corrector.h"
#include "csv.h"
#include "run.h"

namespace {

constexpr std::size_t kDistinctRows = 10'000;

void appendFixed(std::string& s, double value, int decimals) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    s.append(buffer, end);
}

// Points of a turbocharged 6.5 L diesel between 1000 and 2600 r/min, with the
// site conditions drifting a little from point to point; with the measured
// power and torque or without.
std::string curveHeader(bool measured) {
    return measured ? "n,Gf,Pe,Me,r,t,P,Pw\n" : "n,Gf,r,t,P,Pw\n";
}

std::string curveRows(std::size_t count, bool measured) {
    std::mt19937 random(524);
    std::uniform_real_distribution<double> jitter(-1, 1);
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        const double n = 1000 + 100 * static_cast<double>(i % 17);
        const double torque = 900 - 0.00012 * (n - 1500) * (n - 1500) + 10 * jitter(random);
        const double fuel = torque * n / 9549 * 0.205 + 0.3 * jitter(random);
        appendFixed(s, n, 0);
        s += ',';
        appendFixed(s, fuel, 1);
        s += ',';
        if (measured) {
            appendFixed(s, torque * n / 9549, 2);
            s += ',';
            appendFixed(s, torque, 0);
            s += ',';
        }
        appendFixed(s, 1 + (n - 800) / 1800 + 0.02 * jitter(random), 2);
        s += ',';
        appendFixed(s, 30 + 8 * jitter(random), 1);
        s += ',';
        appendFixed(s, 99.5 + 0.3 * jitter(random), 2);
        s += ',';
        appendFixed(s, 1.7 + 0.2 * jitter(random), 2);
        s += '\n';
    }
    return s;
}

const std::string& distinctRows(bool measured) {
    static const std::string withMeasured = curveRows(kDistinctRows, true);
    static const std::string factorOnly = curveRows(kDistinctRows, false);
    return measured ? withMeasured : factorOnly;
}

// A curve file of any length without holding it: the header, then the
// distinct rows over and over.
class CurveFile : public std::streambuf {
public:
    CurveFile(std::size_t rows, bool measured, std::string header = {})
        : header_(header.empty() ? curveHeader(measured) : std::move(header)),
          block_(distinctRows(measured)), rowsLeft_(rows) {
        setArea(header_);
    }

protected:
    int_type underflow() override {
        if (rowsLeft_ == 0)
            return traits_type::eof();
        const std::string& block = block_;
        if (rowsLeft_ >= kDistinctRows) {
            rowsLeft_ -= kDistinctRows;
            setArea(block);
        } else { // the last, partial block: up to the end of the wanted row
            std::size_t end = 0;
            for (std::size_t i = 0; i < rowsLeft_; ++i)
                end = block.find('\n', end) + 1;
            rowsLeft_ = 0;
            setArea(std::string_view(block).substr(0, end));
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    void setArea(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

    std::string header_;
    const std::string& block_;
    std::size_t rowsLeft_;
};

class Discard : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

curve::RunOptions dieselSite() {
    curve::RunOptions options;
    options.engine = calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    return options;
}

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The whole run as the program does it: read, correct, write, the rows
// corrected on `threads` threads.
void correctCurves(benchmark::State& state, bool measured, unsigned threads,
                   const std::string& header = {}) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    curve::FileOptions options;
    options.threads = threads;
    for (auto _ : state) {
        CurveFile file(rows, measured, header);
        std::istream in(&file);
        Discard sink;
        std::ostream out(&sink);
        const curve::RunSummary summary =
            curve::correctCurve(in, out, dieselSite(), nullptr, options);
        if (summary.failed != 0 || summary.rows != rows)
            state.SkipWithError("rows failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_RSS_MiB"] = peakResidentMiB();
}

// Rows per second of wall time (the run's threads are not the benchmark's),
// and the processor time of all the process's threads (the CPU column): what
// several threads cost beyond one. Run it under `taskset -c 0,1` for two cores.
void CorrectCurve(benchmark::State& state) {
    correctCurves(state, state.range(1) != 0, static_cast<unsigned>(state.range(2)));
}
BENCHMARK(CorrectCurve)
    ->ArgNames({"rows", "PeMe", "threads"})
    ->Args({100'000, 1, 1})
    ->Args({1'000'000, 1, 1})
    ->Args({1'000'000, 1, 2})
    ->Args({1'000'000, 1, 4})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same curve as a spreadsheet on Chinese Windows saves it: GB18030, the
// window's captions as column names (the rows are ASCII, which GB18030 shares,
// but the whole file goes through the conversion both ways).
std::string gb18030Header() {
    const std::string utf8 = "发动机转速 n,耗油量 Gf,功率 Pe,扭矩 Me,增压比 r,进气温度 t,"
                             "进气压力 P,水蒸气分压 Pw\n";
    const iconv_t converter = iconv_open("GB18030", "UTF-8");
    std::string out(2 * utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    iconv(converter, &in, &inLeft, &o, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

void CorrectCurveGb18030(benchmark::State& state) {
    correctCurves(state, true, static_cast<unsigned>(state.range(1)), gb18030Header());
}
BENCHMARK(CorrectCurveGb18030)
    ->ArgNames({"rows", "threads"})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A workbook of 100,000 points, read and written again as a workbook: the
// figures as numbers in their cells.
const std::string& workbookOfPoints() {
    static const std::string bytes = [] {
        CurveFile file(100'000, true);
        std::istream in(&file);
        std::ostringstream out;
        curve::FileOptions options;
        options.outputWorkbook = true;
        curve::correctCurve(in, out, dieselSite(), nullptr, options);
        return out.str();
    }();
    return bytes;
}

void CorrectWorkbook(benchmark::State& state) {
    const std::string& bytes = workbookOfPoints();
    for (auto _ : state) {
        std::istringstream in(bytes);
        Discard sink;
        std::ostream out(&sink);
        curve::FileOptions options;
        options.outputWorkbook = state.range(0) != 0;
        options.threads = static_cast<unsigned>(state.range(1));
        const curve::RunSummary summary =
            curve::correctCurve(in, out, dieselSite(), nullptr, options);
        if (summary.rows != 100'000)
            state.SkipWithError("rows lost");
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
    state.counters["workbook_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["peak_RSS_MiB"] = peakResidentMiB();
}
// Wall time, as CorrectCurve: run it under `taskset -c 0,1` for two cores.
BENCHMARK(CorrectWorkbook)
    ->ArgNames({"to_xlsx", "threads"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parts on their own: reading the fields, and the figures of a row.
void ReadRows(benchmark::State& state) {
    for (auto _ : state) {
        CurveFile file(kDistinctRows, true);
        std::istream in(&file);
        csv::Reader reader(in);
        csv::Record record;
        while (reader.next(record))
            benchmark::DoNotOptimize(record.fields.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kDistinctRows));
}
BENCHMARK(ReadRows);

void CorrectRow(benchmark::State& state) {
    std::vector<std::vector<std::string>> rows;
    {
        CurveFile file(kDistinctRows, true);
        std::istream in(&file);
        csv::Reader reader(in);
        csv::Record record;
        while (reader.next(record))
            rows.emplace_back(record.fields.begin(), record.fields.end());
    }
    const std::vector<std::string_view> header(rows.front().begin(), rows.front().end());
    curve::CurveCorrector corrector(header, dieselSite());
    std::vector<std::vector<std::string_view>> fields;
    for (std::size_t i = 1; i < rows.size(); ++i)
        fields.emplace_back(rows[i].begin(), rows[i].end());
    curve::RowResult result;
    std::size_t i = 0;
    for (auto _ : state) {
        corrector.correct(fields[i], result);
        benchmark::DoNotOptimize(result.X.data());
        i = i + 1 == fields.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CorrectRow);

} // namespace

BENCHMARK_MAIN();
