#pragma once
// The rows below the header, however they were read and written: blank and
// summary rows copied, the rest corrected, each told to the observer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corrector.h"
#include "row_result.h"
#include "run.h"
#include "run_refused.h"
#include "table_source.h"

namespace curve::detail {

inline constexpr std::size_t kProgressRows = 4096;

// A spreadsheet's line of averages or totals below the points: its first
// field that is not empty is one of these words, with or without a colon.
inline bool summaryRow(std::span<const std::string_view> fields) {
    static constexpr std::string_view kWords[] = {"平均",   "平均值", "合计",   "总计",    "最大",
                                                  "最大值", "最小",   "最小值", "Average", "Mean",
                                                  "Total",  "Sum",    "Max",    "Min"};
    // a point's row starts with a number: the usual case, decided at once
    if (!fields.empty() && !fields[0].empty() && fields[0][0] >= '0' && fields[0][0] <= '9')
        return false;
    for (std::string_view field : fields) {
        std::string_view word = trimmedBlanks(field);
        if (word.empty())
            continue;
        if (word.ends_with(':'))
            word.remove_suffix(1);
        else if (word.ends_with("："))
            word.remove_suffix(std::string_view("：").size());
        return std::find(std::begin(kWords), std::end(kWords), trimmedBlanks(word)) !=
               std::end(kWords);
    }
    return false;
}

// What becomes of a row: copied as it is (a blank row; a summary row, in the
// input's columns) or corrected (a record that could not be read gets its error).
enum class RowKind : std::uint8_t { Blank, Summary, Corrected };
inline RowKind rowKind(std::span<const std::string_view> fields, std::string_view malformed) {
    if (!malformed.empty())
        return RowKind::Corrected;
    if (CurveCorrector::blank(fields))
        return RowKind::Blank;
    return summaryRow(fields) ? RowKind::Summary : RowKind::Corrected;
}

// The same rows, however they were read and written: blank and summary rows
// copied, the rest corrected, each told to the observer.
template <class Sink> class Rows {
public:
    Rows(Sink& sink, CurveCorrector& corrector, const calc::NumberFormat& format,
         RunObserver* observer, const FileOptions& file, std::size_t width)
        : sink_(sink), corrector_(corrector), format_(format), observer_(observer),
          file_(file), shape_{width, corrector.echoedColumns(), corrector.resultColumns()} {}

    void header(std::span<const std::string_view> fields) {
        sink_.headerRow();
        for (std::size_t i : shape_.echoed)
            sink_.field(fields[i]);
        for (const std::string& name : corrector_.resultNames())
            sink_.field(name);
        sink_.endRecord();
        if (observer_) {
            written_.clear();
            for (std::size_t i : shape_.echoed)
                written_.push_back(fields[i]);
            for (const std::string& name : corrector_.resultNames())
                written_.push_back(name);
            observer_->header(written_, corrector_.resultColumns());
            observer_->correctedBy(corrector_);
        }
    }

    // The units line: the input's units, and Pe's and Me's beside Peo and Meo.
    void units(std::span<const std::string_view> fields, const RunDescription& d) {
        copyInput(fields);
        std::vector<std::string_view> record = writtenBack(fields, true);
        const auto unitOf = [&](Quantity q) {
            const QuantitySource& s = d.sources[static_cast<std::size_t>(q)];
            return s.kind == QuantitySource::Kind::Column && s.column < fields.size()
                       ? fields[s.column]
                       : std::string_view();
        };
        const auto unitOr = [&](Quantity q, std::string_view computed) {
            const std::string_view unit = unitOf(q);
            return unit.empty() ? computed : unit;
        };
        for (ResultColumn column : corrector_.resultColumns()) {
            using enum ResultColumn;
            const bool power = column == Pe || column == Peo || column == UPeo;
            const bool torque = column == Me || column == Meo || column == UMeo;
            const bool consumption = column == be || column == beo || column == Ubeo;
            const std::string_view unit = power              ? unitOr(Quantity::Pe, "kW")
                                          : torque           ? unitOr(Quantity::Me, "N·m")
                                          : consumption      ? std::string_view("g/(kW·h)")
                                          : column == PwUsed ? unitOr(Quantity::Pw, "kPa")
                                          : column == psUsed ? unitOr(Quantity::P, "kPa")
                                                             : std::string_view();
            sink_.field(unit);
            record.push_back(unit);
        }
        sink_.endRecord();
        if (observer_)
            observer_->units(record);
    }

    // `plainLine`: the row as it stands when it has no quotes, else null.
    // `kinds`: a workbook's cells', else empty.
    void row(std::span<const std::string_view> fields, std::string_view malformed, std::size_t line,
             const std::string_view* plainLine, std::span<const CellKind> kinds = {}) {
        const RowKind kind = rowKind(fields, malformed);
        if (kind == RowKind::Corrected) {
            if (malformed.empty() && !kinds.empty())
                corrector_.correct(fields, kinds, line, result_);
            else if (malformed.empty())
                corrector_.correct(fields, result_);
            else
                corrector_.failRecord(malformed, result_);
        }
        write(fields, kind, !malformed.empty(), line, plainLine, result_, corrector_.rowTexts());
    }

    // A row as row() writes it, corrected before (on another thread, by a copy
    // of the corrector): `result` and `texts` are what it left for a row of
    // kind Corrected.
    void write(std::span<const std::string_view> fields, RowKind kind, bool malformed,
               std::size_t line, const std::string_view* plainLine, const RowResult& result,
               const RowTexts& texts) {
        encode(sink_, fields, kind, plainLine, result);
        account(fields, kind, malformed, line, result.failed(), &result, texts);
    }

    // The same row encoded before (by encode(), into `bytes`, on a computing
    // thread): the bytes written as they are, the rest as write() does it.
    // `result` is needed only for the observer.
    void writeEncoded(std::string_view bytes, std::span<const std::string_view> fields,
                      RowKind kind, bool malformed, std::size_t line, bool failed,
                      const RowResult* result, const RowTexts& texts) {
        sink_.raw(bytes, {});
        account(fields, kind, malformed, line, failed, result, texts);
    }

    // The row's output into any sink that takes fields as Sink does. Reads
    // only what the run fixed before its first row, so several threads may
    // encode at once.
    template <class AnySink>
    void encode(AnySink& sink, std::span<const std::string_view> fields, RowKind kind,
                const std::string_view* plainLine, const RowResult& result) const {
        if (kind == RowKind::Blank) {
            for (std::size_t i : shape_.echoed) // as it came, no wider
                if (i < fields.size())
                    sink.field(fields[i]);
            sink.endRecord();
            return;
        }
        if (kind == RowKind::Summary) {
            copyInput(sink, fields); // in the result columns' places, nothing
            for (std::size_t i = 0; i < shape_.resultColumns.size(); ++i)
                sink.field({});
            sink.endRecord();
            return;
        }
        // the input's columns as read, padded to the header's width
        if (AnySink::kJoins && plainLine && fields.size() == shape_.width &&
            shape_.echoed.size() == shape_.width) {
            sink.joinedFields(*plainLine); // the same bytes, without taking them apart
        } else {
            for (std::size_t i : shape_.echoed)
                sink.field(i < fields.size() ? fields[i] : std::string_view());
        }
        for (ResultColumn column : shape_.resultColumns)
            sink.figure(column, result[column]);
        // a long row's fields beyond the header's are kept, after the results
        if (fields.size() > shape_.width && !CurveCorrector::blank(fields.subspan(shape_.width)))
            for (std::size_t i = shape_.width; i < fields.size(); ++i)
                sink.field(fields[i]);
        sink.endRecord();
    }

    // Nothing is written when no data row was found: a header alone is not a result.
    RunSummary finish(std::size_t headerLine) {
        if (summary_.rows == 0)
            throw RunRefused(QT_TRANSLATE_NOOP("curve", "no data rows below the header on line %1"),
                             {std::to_string(headerLine)});
        sink_.finish();
        return std::move(summary_);
    }

private:
    // What follows a row's bytes: the counts, the observer's row, the progress.
    void account(std::span<const std::string_view> fields, RowKind kind, bool malformed,
                 std::size_t line, bool failed, const RowResult* result, const RowTexts& texts) {
        const bool blank = kind == RowKind::Blank;
        const bool summary = kind == RowKind::Summary;
        if (summary)
            summary_.summaryLines.push_back(line);
        if (blank || summary) {
            if (observer_) {
                RowView view;
                view.line = line;
                view.blank = blank;
                view.summary = summary;
                view.format = &format_;
                written_ = writtenBack(fields, !blank);
                view.fields = written_;
                observer_->row(view);
            }
            return;
        }
        ++summary_.rows;
        if (failed)
            ++summary_.failed;
        if (observer_ && result) {
            RowView view;
            view.line = line;
            view.format = &format_;
            if (!malformed) {
                static_cast<RowTexts&>(view) = texts;
                if (!result->Pe.empty()) // computed from the other and n
                    view.Pe = result->Pe;
                if (!result->Me.empty())
                    view.Me = result->Me;
            }
            written_ = writtenBack(fields, true);
            view.fields = written_;
            view.result = result;
            observer_->row(view);
        }
        if (file_.progress && summary_.rows % kProgressRows == 0 && !file_.progress(summary_.rows))
            throw Stopped();
    }

    // The input's columns as the output has them: `padded` to the header's
    // width, else as far as the row goes.
    std::vector<std::string_view> writtenBack(std::span<const std::string_view> fields,
                                              bool padded) {
        std::vector<std::string_view> written = std::move(written_);
        written.clear();
        for (std::size_t i : shape_.echoed)
            if (i < fields.size())
                written.push_back(fields[i]);
            else if (padded)
                written.emplace_back();
        return written;
    }

    void copyInput(std::span<const std::string_view> fields) { copyInput(sink_, fields); }
    template <class AnySink>
    void copyInput(AnySink& sink, std::span<const std::string_view> fields) const {
        for (std::size_t i : shape_.echoed)
            sink.field(i < fields.size() ? fields[i] : std::string_view());
    }

    Sink& sink_;
    CurveCorrector& corrector_;
    const calc::NumberFormat& format_;
    RunObserver* observer_;
    const FileOptions& file_;
    // What encode() reads, on several threads: on cache lines of its own, apart
    // from the counts written for each row.
    struct alignas(64) Shape {
        std::size_t width;
        std::vector<std::size_t> echoed;
        std::vector<ResultColumn> resultColumns;
    };
    const Shape shape_;
    RowResult result_;
    RunSummary summary_;
    std::vector<std::string_view> written_; // the observer's record, its storage reused
};

} // namespace curve::detail
