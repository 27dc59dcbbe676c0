// libFuzzer over the whole reading path of a curve: any bytes in (a text in
// any encoding, a workbook, or neither), rows and output out. The first byte
// picks the file settings, the rest is the file. Besides the sanitizers'
// findings, a run that finishes must have written something and counted no
// more failed rows than rows; its records kept and corrected again with other
// options must give what a run that reads the file afresh gives, and each read
// back on its own (as the window's table reads a row) what they give in turn; and three
// threads must give what one gives.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "csv.h"
#include "kept_table.h"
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

// The output of a run, or why it ended: a refusal and an error are outcomes to compare too.
template <class Run> std::string outcomeOf(Run&& run) {
    std::ostringstream out;
    try {
        run(out);
        return out.str();
    } catch (const curve::RunRefused& e) {
        return std::string("refused: ") + e.what();
    } catch (const curve::InputError& e) {
        return std::string("input: ") + e.what();
    } catch (const curve::OutputError& e) {
        return std::string("output: ") + e.what();
    }
}

// Each kept record read on its own is the record a source over them gives in turn.
void checkReadBack(const std::shared_ptr<const curve::KeptTable>& kept) {
    curve::KeptSource source(kept);
    curve::TableRecord next;
    curve::KeptTable::Record record;
    for (std::size_t i = 0; i < kept->size(); ++i) {
        source.next(next);
        kept->read(i, record);
        const bool same = std::equal(next.fields.begin(), next.fields.end(), record.fields.begin(),
                                     record.fields.end()) &&
                          std::equal(next.kinds.begin(), next.kinds.end(), record.kinds.begin(),
                                     record.kinds.end()) &&
                          next.line == record.line && next.problem == record.problem;
        if (!same)
            std::abort();
    }
}

// The run again through a source that keeps its records (the same output), then those
// records corrected with other options against the file read afresh with them.
void checkKept(const std::string& bytes, const std::string& output,
               const curve::RunOptions& options, const curve::FileOptions& file) {
    const auto kept = std::make_shared<curve::KeptTable>();
    const std::string keeping = outcomeOf([&](std::ostream& out) {
        std::istringstream in(bytes);
        text::DecodedInput decoded(in, file.encoding);
        const auto source = curve::openTableSource(decoded, curve::sourceOptionsOf(file));
        curve::KeepingSource keepingSource(*source, *kept);
        curve::correctTable(keepingSource, out, options, nullptr, file);
        keepingSource.finish();
    });
    if (keeping != output || !kept->complete())
        std::abort();
    checkReadBack(kept);
    curve::RunOptions other = options;
    other.values[curve::Quantity::t] = "25";
    other.engine =
        options.engine == calc::Engine::Diesel ? calc::Engine::Gasoline : calc::Engine::Diesel;
    const std::string fresh = outcomeOf([&](std::ostream& out) {
        std::istringstream in(bytes);
        curve::correctCurve(in, out, other, nullptr, file);
    });
    const std::string again = outcomeOf([&](std::ostream& out) {
        curve::KeptSource source(kept);
        curve::correctTable(source, out, other, nullptr, file);
    });
    if (fresh != again)
        std::abort();
}

// The run on three threads gives the one-thread run's output and error, byte
// for byte (its records handed on as bytes and split where they are corrected).
void checkThreads(const std::string& bytes, const curve::RunOptions& options,
                  curve::FileOptions file) {
    const auto outcome = [&](unsigned threads) {
        file.threads = threads;
        std::ostringstream written; // what was written before an error too
        const std::string ending = outcomeOf([&](std::ostream&) {
            std::istringstream in(bytes);
            curve::correctCurve(in, written, options, nullptr, file);
        });
        return written.str() + "|" + ending;
    };
    if (outcome(3) != outcome(1))
        std::abort();
}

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
        if (!file.outputWorkbook && size < 8192)
            checkKept(bytes, out.str(), options, file);
        if (!file.outputWorkbook)
            checkThreads(bytes, options, file);
    } catch (const curve::RunRefused&) {
    } catch (const curve::InputError&) {
    } catch (const curve::OutputError&) {
    }
    return 0;
}
