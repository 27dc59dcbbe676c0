#pragma once
// The x87 instructions the powers are made of, so that logarithm and
// exponential round exactly as the hardware sequence does, not as a library
// approximation. Elsewhere (no x87) the library stands in.

#include <cmath>

#include "extended.h"

namespace calc::x87 {

#if defined(__x86_64__) || defined(__i386__)
inline Extended fyl2x(Extended y, Extended x) { // y * log2(x)
    Extended r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline Extended f2xm1(Extended f) { // 2^f - 1 for |f| <= 1
    Extended r;
    asm("f2xm1" : "=t"(r) : "0"(f));
    return r;
}

inline Extended fscale(Extended x, Extended whole) { // x * 2^whole
    Extended r;
    asm("fscale" : "=t"(r) : "0"(x), "u"(whole));
    return r;
}
#else
inline Extended fyl2x(Extended y, Extended x) {
    return y * std::log2(x);
}
inline Extended f2xm1(Extended f) {
    return std::exp2(f) - 1;
}
inline Extended fscale(Extended x, Extended whole) {
    return std::ldexp(x, static_cast<int>(whole));
}
#endif

} // namespace calc::x87
