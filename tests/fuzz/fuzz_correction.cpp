// Whatever is typed into the boxes, the calculations either give their texts or
// fail with one of the four messages: no crash, no other exception, no
// sanitizer report. The input is split at newlines into the boxes' texts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/correction.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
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
