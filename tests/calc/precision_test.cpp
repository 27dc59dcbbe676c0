// The figures must not depend on the thread that computes them. A thread that
// Windows creates (CreateThread, as QThread and QThreadPool do) starts with the
// x87 at 53-bit precision; calc must give the same texts there as on the main
// thread, and leave the thread's own precision as it found it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "calc/correction.h"
#include "calc/extended_precision.h"
#include "calc/number_text.h"
#include "calc/power.h"
#include "calc/vapour.h"

namespace {

const calc::NumberFormat dot{};
constexpr unsigned kPrecision53 = 0x0200;
constexpr unsigned kPrecision64 = 0x0300;

// What the window shows for a handful of inputs; each of these differs in
// some digit when the arithmetic runs at 53 bits.
std::vector<std::string> figures() {
    using calc::Engine;
    std::vector<std::string> out;
    const calc::CorrectionTexts cases[] = {
        {"35", "97", "2.5", "1", "6.5", "2200", "25"},
        {"35", "97", "2.5", "1.8", "6.5", "2200", "25"},
        {"-12.5", "101.3", "0.4", "2.2", "11.05", "1900", "61"},
        {"41", "88.6", "5.9", "1", "1.6", "5600", "7.25"},
    };
    for (const auto& texts : cases)
        for (Engine engine : {Engine::Gasoline, Engine::Diesel})
            out.push_back(calc::correctionFactor(engine, texts, dot, {}).text);
    out.push_back(calc::vapourPressure({"25", "20", "60"}, dot).text);
    out.push_back(calc::generalText(calc::power(1.1L, 0.7L), dot));
    out.push_back(calc::generalText(calc::Extended(1) / 3, dot));
    out.push_back(calc::fixedText(calc::power(97.5L, 1.2L), 12, dot));
    // halves and long fractions that a 53-bit scaling rounds the wrong way
    out.push_back(calc::fixedText(2.675L, 2, dot));
    out.push_back(calc::fixedText(1.005L, 2, dot));
    out.push_back(calc::fixedText(3333333333.33333333L, 8, dot));
    out.push_back(calc::generalText(12345678901234567890.0L, dot));
    return out;
}

struct OnThread {
    unsigned startPrecision = 0;
    unsigned endPrecision = 0;
    std::vector<std::string> figures;
};

void computeOnThread(OnThread& r) {
    r.startPrecision = calc::x87Precision();
    r.figures = figures();
    r.endPrecision = calc::x87Precision();
}

#ifdef _WIN32
DWORD WINAPI windowsThread(void* result) {
    computeOnThread(*static_cast<OnThread*>(result));
    return 0;
}
#endif

void set53Bit() {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    word = static_cast<std::uint16_t>((word & ~0x0300u) | kPrecision53);
    asm volatile("fldcw %0" : : "m"(word));
#endif
}

TEST(Precision, AThreadAt53BitsGivesTheMainThreadsFigures) {
    ASSERT_EQ(calc::x87Precision(), kPrecision64);
    const std::vector<std::string> expected = figures();

    OnThread r;
#ifdef _WIN32
    // Exactly how QThread starts its threads.
    HANDLE thread = CreateThread(nullptr, 0, windowsThread, &r, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    std::thread([&] {
        set53Bit();
        computeOnThread(r);
    }).join();
#endif
    ASSERT_EQ(r.startPrecision, kPrecision53) << "the thread did not start at 53 bits";
    EXPECT_EQ(r.figures, expected);
    EXPECT_EQ(r.endPrecision, kPrecision53) << "the caller's precision was not given back";
}

TEST(Precision, TheGuardSetsAndRestores) {
    std::thread([] {
        set53Bit();
        const volatile calc::Extended tiny = 0x1p-60L;
        {
            const calc::ExtendedPrecision precision;
            EXPECT_EQ(calc::x87Precision(), kPrecision64);
            EXPECT_NE(1 + tiny, 1.0L);
            {
                const calc::ExtendedPrecision nested;
                EXPECT_EQ(calc::x87Precision(), kPrecision64);
            }
            EXPECT_EQ(calc::x87Precision(), kPrecision64);
        }
        EXPECT_EQ(calc::x87Precision(), kPrecision53);
        EXPECT_EQ(1 + tiny, 1.0L); // what every unguarded sum would suffer
    }).join();
}

TEST(Precision, AComputingThreadStartsAt64BitsWhateverItsCreatorHas) {
    unsigned plain = 0, computing = 0;
    std::thread([&] {
        set53Bit();
        // a thread started from here inherits 53 bits, as one Windows creates has them
        std::thread([&] { plain = calc::x87Precision(); }).join();
        calc::computingThread([&] { computing = calc::x87Precision(); }).join();
    }).join();
    if (plain != kPrecision53)
        GTEST_SKIP() << "threads here do not inherit their creator's precision";
    EXPECT_EQ(computing, kPrecision64);
}

} // namespace
