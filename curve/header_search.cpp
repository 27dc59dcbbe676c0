#include "header_search.h"

#include <algorithm>
#include <utility>

#include "corrector.h"
#include "header_names.h"
#include "input_error.h"
#include "run_refused.h"

namespace curve {

namespace {

constexpr std::size_t kHeaderSearchLines = 50;

// The record right below the header whose fields are units.
bool unitsLine(std::span<const std::string_view> fields) {
    bool any = false;
    for (std::string_view field : fields) {
        if (trimmedBlanks(field).empty())
            continue;
        if (!looksLikeUnit(field))
            return false;
        any = true;
    }
    return any;
}

// The record just read, in each of the source's layouts.
using Layouts = std::vector<KeptRecord>;

Layouts inEveryLayout(TableSource& source, TableRecord& record) {
    Layouts layouts;
    layouts.emplace_back(record);
    for (std::size_t layout = 1; layout < source.layouts(); ++layout) {
        source.reread(layout, record);
        layouts.emplace_back(record);
    }
    return layouts;
}

struct Best {
    std::size_t layout = 0;
    std::size_t names = 0;
};

// The layout that names most of the run's columns; the first of equals.
Best mostNames(const Layouts& layouts, const RunOptions& options) {
    Best best;
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
        const std::size_t names = quantityNames(layouts[layout].views(), options);
        if (layout == 0 || names > best.names)
            best = {layout, names};
    }
    return best;
}

struct Where {
    std::size_t index = 0; // among the records read
    std::size_t layout = 0;
};

// The header among the first records: the one asked for, else the first that
// names two of the run's columns. Reads no further than it.
std::optional<Where> searchHeader(TableSource& source, const RunOptions& options,
                                  std::optional<std::size_t> headerLine,
                                  std::vector<Layouts>& read) {
    TableRecord record;
    while (headerLine || read.size() < kHeaderSearchLines) {
        source.next(record);
        if (record.status == RecordStatus::End)
            break;
        if (headerLine && record.line > *headerLine)
            break; // the line asked for is empty: a sheet leaves empty rows out
        read.push_back(inEveryLayout(source, record));
        if (headerLine && record.line < *headerLine)
            continue;
        const Best best = mostNames(read.back(), options);
        if (headerLine || best.names >= 2)
            return Where{read.size() - 1, best.layout};
    }
    return std::nullopt;
}

// Without a header that names two columns: one that names a single quantity, where
// the run's values give others (a curve of t at a site given by P and Pw); else the
// input is no measured curve (prose, a list), refused saying what was looked for, or
// an empty one.
Where headerOfOne(const TableSource& source, const RunOptions& options,
                  const std::vector<Layouts>& read) {
    const bool valuesGiven =
        std::any_of(quantityTable().begin(), quantityTable().end(), [&](const QuantityInfo& info) {
            return info.role != Role::uncertainty && runOption(options, info.quantity) &&
                   *runOption(options, info.quantity);
        });
    for (std::size_t i = 0; i < read.size() && valuesGiven; ++i) {
        const Best best = mostNames(read[i], options);
        if (best.names >= 1)
            return {i, best.layout};
    }
    for (const Layouts& layouts : read) {
        if (CurveCorrector::blank(layouts.front().views()))
            continue;
        std::vector<std::string> looked;
        for (const QuantityInfo& info : quantityTable())
            if (info.role != Role::uncertainty)
                looked.emplace_back(info.symbol);
        throw InputError(QT_TRANSLATE_NOOP("curve", "not a measured curve: none of its first "
                                                    "%1 lines names two of the run's "
                                                    "quantities (looked for %2, by symbol or "
                                                    "name)"),
                         {std::to_string(kHeaderSearchLines), listed(looked)});
    }
    if (source.format().container == SourceFormat::Container::Workbook)
        throw RunRefused(QT_TRANSLATE_NOOP("curve", "the sheet %1 is empty: no header row"),
                         {"'" + source.format().sheet + "'"});
    throw RunRefused(RunRefused::Kind::EmptyInput,
                     QT_TRANSLATE_NOOP("curve", "the input is empty: no header line"), {});
}

// A workbook whose first sheet has no header, read unasked: when another
// sheet has one, the run is refused, naming it.
void refuseForAnotherSheet(const TableSource& source, const RunOptions& options) {
    const std::vector<std::string> sheets = source.otherSheets();
    std::vector<std::string> quoted;
    for (const std::string& name : sheets)
        quoted.push_back("'" + name + "'");
    for (const std::string& name : sheets) {
        if (name == source.format().sheet)
            continue;
        const std::unique_ptr<TableSource> other = source.sheet(name);
        std::vector<Layouts> read;
        if (searchHeader(*other, options, std::nullopt, read))
            throw RunRefused(
                QT_TRANSLATE_NOOP("curve", "the sheet %1 has no header naming the "
                                           "run's columns, the sheet %2 has: give "
                                           "--sheet %3 (the workbook's sheets: %4)"),
                {"'" + source.format().sheet + "'", "'" + name + "'", name, listed(quoted)});
    }
}

std::vector<std::size_t> numericColumns(const std::vector<ColumnReading>& columns) {
    std::vector<std::size_t> numeric;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == ColumnReading::Kind::Quantity &&
            columns[i].quantity != Quantity::engine)
            numeric.push_back(i);
    return numeric;
}

// The decimal mark a row's numbers use: ',' when one of them has a comma and none a point.
std::optional<char> decimalMarkOf(std::span<const std::string_view> fields,
                                  const std::vector<std::size_t>& numeric) {
    if (CurveCorrector::blank(fields))
        return std::nullopt;
    bool comma = false, point = false;
    for (std::size_t i : numeric) {
        if (i < fields.size()) {
            comma = comma || fields[i].find(',') != std::string_view::npos;
            point = point || fields[i].find('.') != std::string_view::npos;
        }
    }
    return comma && !point ? ',' : '.';
}

// The mark of the first row that is not blank, read on as far as 50 rows.
char judgedDecimalMark(TableSource& source, TableHead& head) {
    const std::vector<std::size_t> numeric = numericColumns(head.columns);
    std::optional<char> mark;
    for (const KeptRecord& row : head.pending)
        if (!mark)
            mark = decimalMarkOf(row.views(), numeric);
    TableRecord record;
    while (!mark && head.pending.size() < kHeaderSearchLines) {
        source.next(record);
        if (record.status == RecordStatus::End)
            break;
        head.pending.emplace_back(record);
        mark = decimalMarkOf(record.fields, numeric);
    }
    return mark.value_or('.');
}

// The units line, right below the header, and how each column is read.
void readBelowHeader(TableSource& source, const RunOptions& options, TableHead& head) {
    if (head.pending.empty()) {
        TableRecord record;
        source.next(record);
        if (record.status != RecordStatus::End)
            head.pending.emplace_back(record);
    }
    if (!head.pending.empty()) {
        const KeptRecord& below = head.pending.front();
        if (below.line == head.header.line + 1 && below.problem.empty() &&
            unitsLine(below.views())) {
            head.units = std::move(head.pending.front());
            head.pending.erase(head.pending.begin());
        }
    }
    const std::vector<std::string_view> units =
        head.units ? head.units->views() : std::vector<std::string_view>();
    head.columns = readColumns(head.header.views(), options, units);
}

} // namespace

TableHead findTableHead(TableSource& source, const RunOptions& options,
                        std::optional<std::size_t> headerLine) {
    if (source.format().binary)
        throw InputError(QT_TRANSLATE_NOOP(
                             "curve", "not a measured curve: the file holds binary data, not text"),
                         {});
    std::vector<Layouts> read;
    std::optional<Where> where = searchHeader(source, options, headerLine, read);
    if (!where && headerLine)
        throw RunRefused(
            QT_TRANSLATE_NOOP("curve", "the header line %1 is not in the input, or empty"),
            {std::to_string(*headerLine)});
    if (!where) {
        refuseForAnotherSheet(source, options);
        where = headerOfOne(source, options, read);
    }

    TableHead head;
    for (std::size_t i = 0; i < read.size(); ++i) {
        KeptRecord& record = read[i][where->layout];
        if (i < where->index)
            head.preamble.push_back(std::move(record));
        else if (i == where->index)
            head.header = std::move(record);
        else
            head.pending.push_back(std::move(record)); // none: the search stops at the header
    }
    if (!head.header.problem.empty())
        throw RunRefused(QT_TRANSLATE_NOOP("curve", "the header line is not valid CSV: %1"),
                         {head.header.problem});
    source.settle(where->layout);

    readBelowHeader(source, options, head);
    const std::optional<char> known = source.decimalMark();
    head.decimalMark = known ? *known : judgedDecimalMark(source, head);
    return head;
}

} // namespace curve
