// The window's cost: built and shown (against a bare Qt window with a dozen
// line edits, measured in the same run), and one press of the calculate button
// through the widgets, from the click to the result and the memo lines.

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include "bare_window.h"
#include "fenq_p.h"
#include "quiet_desktop.h"

namespace {

QuietDesktop quiet;

void BareWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        auto window = makeBareWindow();
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BareWindowShown)->Unit(benchmark::kMicrosecond);

void FenquarWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        Tfenq_f window(quiet);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(FenquarWindowShown)->Unit(benchmark::kMicrosecond);

// The same two without showing: what creating the controls alone costs.
void BareWindowBuilt(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(makeBareWindow());
}
BENCHMARK(BareWindowBuilt)->Unit(benchmark::kMicrosecond);

void FenquarWindowBuilt(benchmark::State& state) {
    for (auto _ : state) {
        Tfenq_f window(quiet);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(FenquarWindowBuilt)->Unit(benchmark::kMicrosecond);

void CalculatePress(benchmark::State& state) {
    Tfenq_f window(quiet);
    window.show();
    QCoreApplication::processEvents();
    const QString values[] = {"35", "97", "2.5", "1", "6.5", "2200", "25"};
    QLineEdit* boxes[] = {window.Edit1, window.Edit2, window.Edit3, window.Edit4,
                          window.Edit5, window.Edit6, window.Edit7};
    for (int i = 0; i < 7; ++i)
        boxes[i]->setText(values[i]);
    const QString startingNotes = window.Memo2->toPlainText();
    int presses = 0;
    for (auto _ : state) {
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        if (++presses % 256 == 0) { // keep the notes from growing without bound
            state.PauseTiming();
            window.Memo2->setPlainText(startingNotes);
            state.ResumeTiming();
        }
    }
    if (window.Edit8->text() != QLatin1String("1.06896603"))
        state.SkipWithError("the press did not give the expected factor");
}
BENCHMARK(CalculatePress)->Unit(benchmark::kMicrosecond);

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
