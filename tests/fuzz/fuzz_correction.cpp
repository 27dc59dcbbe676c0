// Whatever is typed into the boxes, the calculations either give their texts or
// fail with one of the four messages: no crash, no other exception, no
// sanitizer report. The input is split at newlines into the boxes' texts.
// Its first 16 bytes are also a base and an exponent for the quick power
// chain, which must give the x87 expression's single or fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/correction.h"
#include "calc/power.h"
#include "calc/power_chain.h"
#include "calc/vapour.h"

namespace {

std::vector<std::string> fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> out(count);
    std::size_t field = 0;
    for (std::size_t i = 0; i < size && field < count; ++i) {
        if (data[i] == '\n')
            ++field;
        else
            out[field] += static_cast<char>(data[i]);
    }
    return out;
}

template <class Compute> std::string outcome(Compute compute) {
    try {
        const float s = compute();
        std::uint32_t bits;
        std::memcpy(&bits, &s, sizeof bits);
        return std::to_string(bits);
    } catch (const calc::FloatingPointError& e) {
        return e.what();
    }
}

// A base in [2^-9, 2^8) and an exponent in (-4.5, 4.5): the plain range and
// a little beyond it.
void compareQuickPower(const std::uint8_t* data) {
    std::uint64_t a, b;
    std::memcpy(&a, data, 8);
    std::memcpy(&b, data + 8, 8);
    const long double base =
        std::ldexp(1 + static_cast<long double>(a >> 8) * 0x1p-56L, static_cast<int>(a % 17) - 9);
    const long double exponent = (static_cast<long double>(b) * 0x1p-64L - 0.5L) * 9;
    if (outcome([&] {
            return calc::storedPower({base, exponent});
        }) != outcome([&] { return calc::storeSingle(calc::power(base, exponent)); }))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (size >= 16)
        compareQuickPower(data);
    const calc::NumberFormat format{};
    const auto engine = (data[0] & 1) ? calc::Engine::Gasoline : calc::Engine::Diesel;
    const std::vector<std::string> f = fields(data + 1, size - 1, 10);
    try {
        const calc::Correction c = calc::correctionFactor(
            engine, calc::CorrectionTexts{f[0], f[1], f[2], f[3], f[4], f[5], f[6]}, format, [] {});
        if (c.outcome == calc::Correction::Outcome::Factor && c.text.empty())
            std::abort();
    } catch (const calc::FloatingPointError&) {
    }
    try {
        const calc::VapourPressure v = calc::vapourPressure({f[7], f[8], f[9]}, format);
        (void)calc::transferText(v.text, format);
    } catch (const calc::FloatingPointError&) {
    }
    return 0;
}
