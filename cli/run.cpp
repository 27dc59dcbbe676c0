/*
 * Streams one CSV through a CurveCorrector. The first record builds the corrector and is written
 * back, followed by the names of the result columns. Each data record is then corrected, echoed at
 * the header's width with its result fields after it, and handed to the observer before the next
 * record is read. A record the reader finds malformed gets a failure result instead of a
 * correction. The summary counts every data record and those whose result failed.
 */
#include "run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "csv.h"

namespace batch {

namespace {

// Gives an empty view for an unresolved engine, which RowView reads as unknown.
std::string_view engineText(std::optional<calc::Engine> engine) {
    if (!engine)
        return {};
    return *engine == calc::Engine::Gasoline ? "gasoline" : "diesel";
}

} // namespace

RunSummary correctCurve(std::istream& in, std::ostream& out, const RunOptions& options,
                        RunObserver* observer) {
    csv::Reader reader(in);
    csv::Record record;
    if (!reader.next(record))
        throw UsageError("the input is empty: no header line");
    if (!record.malformed.empty())
        throw UsageError("the header line is not valid CSV: " + record.malformed);
    CurveCorrector corrector(record.fields, options);

    csv::Writer writer(out, reader.byteOrderMark(), reader.crlf());
    for (std::string_view name : record.fields)
        writer.field(name);
    for (ResultColumn column : corrector.resultColumns())
        writer.field(columnName(column));
    writer.endRecord();

    RunSummary summary;
    RowResult result;
    const std::size_t width = corrector.inputWidth();
    while (reader.next(record)) {
        if (record.malformed.empty())
            corrector.correct(record.fields, result);
        else
            CurveCorrector::fail("not valid CSV: " + record.malformed, result);
        // the input's columns as read, cut or padded to the header's width
        const std::size_t echoed = std::min(width, record.fields.size());
        // With a 5-column header, a 7-field record echoes its first 5 fields, and a 3-field record
        // echoes 3 followed by 2 empty ones, so every output record has the same column count.
        for (std::size_t i = 0; i < echoed; ++i)
            writer.field(record.fields[i]);
        for (std::size_t i = echoed; i < width; ++i)
            writer.field({});
        for (ResultColumn column : corrector.resultColumns())
            writer.field(result[column]);
        writer.endRecord();
        // The view's texts and its result pointer refer to this iteration's record and result, and
        // the next row overwrites both; that is why a view lasts only for the call.
        if (observer) {
            const RowTexts texts = corrector.rowTexts(record.fields);
            RowView view;
            view.line = record.line;
            view.engine = engineText(texts.engine);
            view.t = texts.t;
            view.P = texts.P;
            view.Pw = texts.Pw;
            view.r = texts.r;
            view.Vh = texts.Vh;
            view.n = texts.n;
            view.Gf = texts.Gf;
            view.Pe = texts.Pe;
            view.Me = texts.Me;
            view.result = &result;
            observer->row(view);
        }
        ++summary.rows;
        if (result.failed())
            ++summary.failed;
    }
    writer.flush();
    return summary;
}

} // namespace batch
