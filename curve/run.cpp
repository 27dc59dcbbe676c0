#include "run.h"

#include "calc/extended_precision.h"

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "header_search.h"
#include "pipeline.h"
#include "run_description.h"
#include "run_rows.h"
#include "run_sinks.h"
#include "table_source.h"

namespace curve {

namespace {

// A mark only as the output encoding's own: UTF-16 always, UTF-8 when the
// input had one or it is asked for, GB18030 never (its encoded U+FEFF is
// garbage to spreadsheets). A workbook read to text gets none.
bool outputByteOrderMark(const RunDescription& d, const FileOptions& file) {
    if (d.container != RunDescription::Container::Text)
        return false;
    const bool utf16 =
        d.outputEncoding == text::Encoding::Utf16le || d.outputEncoding == text::Encoding::Utf16be;
    return utf16 || (d.outputEncoding == text::Encoding::Utf8 &&
                     (d.byteOrderMark || file.outputByteOrderMark));
}

// The lines above the header as they came: a text's bytes unchanged, else their fields.
template <class Sink> void writePreamble(Sink& sink, const TableHead& head) {
    for (const KeptRecord& line : head.preamble) {
        const std::vector<std::string_view> fields = line.views();
        if (line.raw.empty())
            sink.copied(fields);
        else
            sink.raw(line.raw, fields);
    }
}

// A text's lines above the header, told before the columns are judged: a run that
// lacks a column still tells what its file says of itself.
void tellPreamble(const TableHead& head, RunObserver* observer) {
    if (!observer)
        return;
    for (const KeptRecord& line : head.preamble) {
        if (line.raw.empty()) {
            // a sheet's row has no bytes of its own: its cells, a tab between them
            std::size_t used = line.fields.size();
            while (used > 0 && line.fields[used - 1].empty())
                --used;
            std::string cells;
            for (std::size_t i = 0; i < used; ++i)
                cells += (i ? "\t" : "") + line.fields[i];
            if (!cells.empty())
                observer->preamble(cells);
            continue;
        }
        std::string_view content = line.raw;
        if (content.ends_with('\n'))
            content.remove_suffix(1);
        if (content.ends_with('\r'))
            content.remove_suffix(1);
        observer->preamble(content);
    }
}

// A CSV output's rows encoded on the computing threads, as Rows writes them.
class CsvBlockEncoder final : public detail::BlockEncoder {
public:
    CsvBlockEncoder(const detail::Rows<detail::CsvSink>& rows, const detail::CsvSink& sink)
        : rows_(rows), encoder_(sink.lineEnd(), sink.separator()),
          numbersPlain_(sink.numbersPlain()) {}
    void encode(std::span<const std::string_view> fields, detail::RowKind kind,
                const std::string_view* joined, const RowResult& result,
                std::string& bytes) const override {
        detail::EncodingSink sink(encoder_, bytes, numbersPlain_);
        rows_.encode(sink, fields, kind, joined, result);
    }

private:
    const detail::Rows<detail::CsvSink>& rows_;
    const csv::RecordEncoder encoder_;
    const bool numbersPlain_;
};

// Everything below the header: the preamble, the header and units written
// back, the rows already read, then the rest straight from the source.
template <class Sink>
RunSummary writeRun(Sink& sink, TableSource& source, const TableHead& head, const RunDescription& d,
                    CurveCorrector& corrector, const calc::NumberFormat& format,
                    RunObserver* observer, const FileOptions& file) {
    const std::vector<std::string_view> header = head.header.views();
    // With each thread writing its own blocks (a CSV run told to nobody), the
    // progress, which looks at where the input is, is told while no thread reads.
    const bool eachThreadWrites =
        file.threads > 1 && !observer && std::is_same_v<Sink, detail::CsvSink>;
    std::mutex reading;
    FileOptions guarded = file;
    if (eachThreadWrites && file.progress)
        guarded.progress = [&reading, &file](std::size_t rows) {
            const std::lock_guard lock(reading);
            return file.progress(rows);
        };
    detail::Rows rows(sink, corrector, format, observer, guarded, header.size());
    writePreamble(sink, head);
    rows.header(header);
    if (head.units)
        rows.units(head.units->views(), d);
    if (file.threads > 1) {
        // corrected (and a text's rows encoded) on that many threads, written here in order
        std::unique_ptr<detail::BlockEncoder> encoder;
        if constexpr (std::is_same_v<Sink, detail::CsvSink>)
            encoder = std::make_unique<CsvBlockEncoder>(rows, sink);
        detail::BlockWork work;
        work.keepTexts = observer != nullptr;
        work.keepFields = observer != nullptr || !encoder; // for the observer, or the sink
        work.encoder = encoder.get();
        if (eachThreadWrites) {
            // each block read, corrected and written on one thread: written in
            // the blocks' order, the same rows in the same calls as below
            const detail::BlockWriter writeBlock = [&rows](const detail::RowBlock& block) {
                for (std::size_t i = 0; i < block.size(); ++i)
                    rows.writeEncoded(block.encoded(i), block.fields(i), block.kind(i),
                                      !block.problem(i).empty(), block.line(i), block.failed(i),
                                      nullptr, {});
            };
            detail::CorrectionPipeline pipeline(source, head.pending, corrector, file.threads, work,
                                                writeBlock, reading);
            pipeline.writeAll();
            return rows.finish(d.headerLine);
        }
        detail::CorrectionPipeline pipeline(source, head.pending, corrector, file.threads, work);
        while (const detail::RowBlock* block = pipeline.next()) {
            const bool encoded = block->encoded();
            for (std::size_t i = 0; i < block->size(); ++i) {
                // a row's result is kept when it is not encoded, or the observer is told it
                const RowResult* result = !encoded || observer ? &block->result(i) : nullptr;
                const RowTexts texts = observer ? block->texts(i) : RowTexts{};
                if (encoded)
                    rows.writeEncoded(block->encoded(i), block->fields(i), block->kind(i),
                                      !block->problem(i).empty(), block->line(i), block->failed(i),
                                      result, texts);
                else
                    rows.write(block->fields(i), block->kind(i), !block->problem(i).empty(),
                               block->line(i), block->joined(i), *result, texts);
            }
        }
        return rows.finish(d.headerLine);
    }
    std::vector<std::string_view> views;
    for (const KeptRecord& p : head.pending) {
        views.assign(p.fields.begin(), p.fields.end());
        rows.row(views, p.problem, p.line, nullptr, p.kinds);
    }
    TableRecord record;
    for (source.next(record); record.status != RecordStatus::End; source.next(record))
        rows.row(record.fields, record.problem, record.line,
                 record.joined ? &*record.joined : nullptr, record.kinds);
    return rows.finish(d.headerLine);
}

} // namespace

RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer, const FileOptions& file) {
    // the whole run at the x87 precision calc needs, on whatever thread it runs
    const calc::ExtendedPrecision precision;
    text::DecodedInput decoded(in, file.encoding);
    const std::unique_ptr<TableSource> source = openTableSource(decoded, sourceOptionsOf(file));
    return correctTable(*source, out, options, observer, file);
}

SourceOptions sourceOptionsOf(const FileOptions& file) {
    return {file.encoding, file.separator, file.decimalMark, file.sheet, file.xls};
}

RunSummary correctTable(TableSource& source, std::ostream& out, const RunOptions& options,
                        RunObserver* observer, const FileOptions& file) {
    const calc::ExtendedPrecision precision;
    const TableHead head = findTableHead(source, options, file.headerLine);
    const RunDescription d =
        detail::describeRun(source.format(), head, options, file, source.otherSheets());
    tellPreamble(head, observer); // before found: what the file says comes with its header
    if (file.found)
        file.found(d);
    if (observer)
        observer->described(d);

    calc::NumberFormat format;
    format.decimalSeparator = std::string(1, d.decimalMark);
    const std::vector<std::string_view> header = head.header.views();
    CurveCorrector corrector(header, head.columns, options, format);
    if (file.started)
        file.started(detail::oneLine(d, corrector, options.words));

    return detail::withSink(out, d, file, outputByteOrderMark(d, file), [&](auto& sink) {
        return writeRun(sink, source, head, d, corrector, format, observer, file);
    });
}

} // namespace curve
