// libFuzzer over the whole reading path of a curve: any bytes in (a text in
// any encoding, a workbook, or neither), rows and output out. The first byte
// picks the file settings, the rest is the file. Besides the sanitizers'
// findings, a run that finishes must have written something and counted no
// more failed rows than rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "csv.h"
#include "run.h"
#include "run_refused.h"

namespace {

class Rows : public curve::RunObserver {
public:
    void row(const curve::RowView& view) override {
        if (view.result && !view.blank && !view.summary)
            ++seen;
    }
    std::size_t seen = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t settings = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    curve::RunOptions options;
    options.engine = settings & 1 ? calc::Engine::Gasoline : calc::Engine::Diesel;
    options.values[curve::Quantity::Vh] = "6.5";
    if (settings & 2)
        options.values[curve::Quantity::r] = "1";
    if (settings & 4)
        options.values[curve::Quantity::P] = "99.5";
    curve::FileOptions file;
    // .xls through the reader the programs start, as a process of its own: what
    // freexl does with a damaged file is that process's refusal, never this one's
    // fault, and the frames it writes are checked here as the programs check them
    file.xls.program = FENQUAR_XLS_READER;
    constexpr text::Encoding kEncodings[] = {text::Encoding::Utf8, text::Encoding::Gb18030,
                                             text::Encoding::Utf16le, text::Encoding::Utf16be};
    if (settings & 8)
        file.encoding = kEncodings[(settings >> 4) & 3];
    if (settings & 64)
        file.outputEncoding = kEncodings[(settings >> 4) & 3];
    file.outputByteOrderMark = (settings & 32) != 0;
    // a workbook out costs files on disk: only now and then
    file.outputWorkbook = (settings & 0xC0) == 0xC0 && size < 512;
    bool described = false;
    file.found = [&](const curve::RunDescription& d) {
        described = true;
        if (d.header.size() != d.columns.size())
            std::abort();
    };

    std::istringstream in(bytes);
    std::ostringstream out;
    Rows rows;
    try {
        const curve::RunSummary summary = curve::correctCurve(in, out, options, &rows, file);
        if (!described || summary.failed > summary.rows || rows.seen != summary.rows ||
            out.str().empty())
            std::abort();
    } catch (const curve::RunRefused&) {
    } catch (const curve::InputError&) {
    } catch (const curve::OutputError&) {
    }
    return 0;
}
