#pragma once
// The x87 precision control the figures depend on. Every calculation here
// needs the full 64-bit significand between two stores; Linux starts every
// thread so, and MinGW's start-up code sets it for the main thread and for
// std::thread, but a thread that Windows itself creates (CreateThread: QThread,
// QThreadPool, Win32 thread pools) starts with 53-bit precision, and then
// sums and products are rounded twice.
//
// ExtendedPrecision sets the precision to 64 bits for its lifetime and gives
// back the caller's control word after. When the precision is already right,
// as it nearly always is, it costs one fnstcw and a compare: no fldcw, which
// stalls the x87.

#include <cstdint>
#include <thread>
#include <utility>

namespace calc {

class ExtendedPrecision {
public:
#if defined(__x86_64__) || defined(__i386__)
    ExtendedPrecision() {
        asm volatile("fnstcw %0" : "=m"(before_));
        if ((before_ & kPrecisionBits) != kPrecision64) {
            const std::uint16_t extended = static_cast<std::uint16_t>(before_ | kPrecision64);
            asm volatile("fldcw %0" : : "m"(extended));
            changed_ = true;
        }
    }
    ~ExtendedPrecision() {
        if (changed_)
            asm volatile("fldcw %0" : : "m"(before_));
    }
#else
    ExtendedPrecision() = default;
#endif
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
#if defined(__x86_64__) || defined(__i386__)
    // Bits 8 and 9 of the control word: 00 single, 10 double, 11 extended.
    static constexpr std::uint16_t kPrecisionBits = 0x0300;
    static constexpr std::uint16_t kPrecision64 = 0x0300;
    std::uint16_t before_ = 0;
    bool changed_ = false;
#endif
};

// A thread for anything that computes figures: the precision set before `work`
// runs, whoever creates the thread. Every std::thread of the program starts
// here, so that no thread can forget it.
template <class Work> std::thread computingThread(Work work) {
    return std::thread([work = std::move(work)]() mutable {
        const ExtendedPrecision precision;
        work();
    });
}

// The precision bits of this thread's x87 control word (0x300 is 64-bit), for
// tests and for a thread that wants to know what it was started with.
inline unsigned x87Precision() {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word & 0x0300u;
#else
    return 0x0300u;
#endif
}

} // namespace calc
