#pragma once
// The rows below the header, however they were read and written: blank and
// summary rows copied, the rest corrected, each told to the observer.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corrector.h"
#include "row_result.h"
#include "run.h"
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

// The same rows, however they were read and written: blank and summary rows
// copied, the rest corrected, each told to the observer.
template <class Sink> class Rows {
public:
    Rows(Sink& sink, CurveCorrector& corrector, const calc::NumberFormat& format,
         RunObserver* observer, const FileOptions& file, std::size_t width)
        : sink_(sink), corrector_(corrector), format_(format), observer_(observer), file_(file),
          width_(width), echoed_(corrector.echoedColumns()) {}

    void header(std::span<const std::string_view> fields) {
        for (std::size_t i : echoed_)
            sink_.field(fields[i]);
        for (const std::string& name : corrector_.resultNames())
            sink_.field(name);
        sink_.endRecord();
    }

    // The units line: the input's units, and Pe's and Me's beside Peo and Meo.
    void units(std::span<const std::string_view> fields, const RunDescription& d) {
        copyInput(fields);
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
            sink_.field(power         ? unitOr(Quantity::Pe, "kW")
                        : torque      ? unitOr(Quantity::Me, "N·m")
                        : consumption ? std::string_view("g/(kW·h)")
                        : column == PwUsed ? unitOr(Quantity::Pw, "kPa")
                                           : std::string_view());
        }
        sink_.endRecord();
    }

    // `plainLine`: the row as it stands when it has no quotes, else null.
    void row(std::span<const std::string_view> fields, std::string_view malformed, std::size_t line,
             const std::string_view* plainLine) {
        const bool blank = malformed.empty() && CurveCorrector::blank(fields);
        const bool summary = !blank && malformed.empty() && summaryRow(fields);
        if (blank) {
            for (std::size_t i : echoed_) // as it came, no wider
                if (i < fields.size())
                    sink_.field(fields[i]);
        } else if (summary) {
            copyInput(fields); // in the result columns' places, nothing
            for (std::size_t i = 0; i < corrector_.resultColumns().size(); ++i)
                sink_.field({});
            summary_.summaryLines.push_back(line);
        }
        if (blank || summary) {
            sink_.endRecord();
            if (observer_) {
                RowView view;
                view.line = line;
                view.blank = blank;
                view.summary = summary;
                view.format = &format_;
                observer_->row(view);
            }
            return;
        }
        if (malformed.empty())
            corrector_.correct(fields, result_);
        else
            corrector_.failRecord(malformed, result_);
        // the input's columns as read, padded to the header's width
        if (Sink::kJoins && plainLine && fields.size() == width_ && echoed_.size() == width_) {
            sink_.joinedFields(*plainLine); // the same bytes, without taking them apart
        } else {
            for (std::size_t i : echoed_)
                sink_.field(i < fields.size() ? fields[i] : std::string_view());
        }
        for (ResultColumn column : corrector_.resultColumns())
            sink_.figure(result_[column]);
        // a long row's fields beyond the header's are kept, after the results
        if (fields.size() > width_ && !CurveCorrector::blank(fields.subspan(width_)))
            for (std::size_t i = width_; i < fields.size(); ++i)
                sink_.field(fields[i]);
        sink_.endRecord();
        ++summary_.rows;
        if (result_.failed())
            ++summary_.failed;
        if (observer_) {
            RowView view;
            view.line = line;
            view.format = &format_;
            if (malformed.empty()) {
                const RowTexts& t = corrector_.rowTexts();
                view.engine = t.engine;
                view.t = t.t, view.P = t.P, view.Pw = t.Pw, view.r = t.r, view.Vh = t.Vh;
                view.n = t.n, view.Gf = t.Gf, view.Pe = t.Pe, view.Me = t.Me;
                if (!result_.Pe.empty()) // computed from the other and n
                    view.Pe = result_.Pe;
                if (!result_.Me.empty())
                    view.Me = result_.Me;
            }
            view.result = &result_;
            observer_->row(view);
        }
        if (file_.progress && summary_.rows % kProgressRows == 0 && !file_.progress(summary_.rows))
            throw Stopped();
    }

    // Nothing is written when no data row was found: a header alone is not a result.
    RunSummary finish(std::size_t headerLine) {
        if (summary_.rows == 0)
            throw UsageError(QT_TRANSLATE_NOOP("curve", "no data rows below the header on line %1"),
                             {std::to_string(headerLine)});
        sink_.finish();
        return std::move(summary_);
    }

private:
    void copyInput(std::span<const std::string_view> fields) {
        for (std::size_t i : echoed_)
            sink_.field(i < fields.size() ? fields[i] : std::string_view());
    }

    Sink& sink_;
    CurveCorrector& corrector_;
    const calc::NumberFormat& format_;
    RunObserver* observer_;
    const FileOptions& file_;
    std::size_t width_;
    const std::vector<std::size_t>& echoed_;
    RowResult result_;
    RunSummary summary_;
};

} // namespace curve::detail
