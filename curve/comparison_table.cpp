/*
 * Turns a Comparison into a ComparisonTable of texts and writes that table as CSV or as a
 * workbook. comparisonTable builds the header and then each row, and both passes skip the same
 * figures and the same runs in the same order, so every row has exactly as many fields as the
 * header. writeComparison chooses the writer from the base run's description, and the texts are
 * written as they are.
 */
#include "comparison_table.h"

#include "xlsx_writer.h"

namespace curve {

namespace {

// Joins a symbol and a run name, for example column("dPeo", "after") gives "dPeo[after]".
std::string column(std::string_view symbol, const std::string& run) {
    return std::string(symbol) + "[" + run + "]";
}

// The runs with columns: the base, and the others that overlap it.
std::vector<std::size_t> tabled(const Comparison& comparison) {
    // Run indices stay in their given order. The base at 0 is always kept, even when its overlaps
    // is false because no other run overlaps it.
    std::vector<std::size_t> runs;
    for (std::size_t r = 0; r < comparison.runs.size(); ++r)
        if (r == 0 || comparison.runs[r].overlaps)
            runs.push_back(r);
    return runs;
}

} // namespace

ComparisonTable comparisonTable(const Comparison& comparison) {
    ComparisonTable table;
    const std::vector<std::size_t> runs = tabled(comparison);
    table.header.push_back("n");
    // A figure that no run has gets no columns at all. Within a figure the base has one column and
    // each other run has three, or four when there are uncertainties.
    for (Figure figure : kFiguresCompared) {
        const auto f = static_cast<std::size_t>(figure);
        if (!comparison.figures[f])
            continue;
        const std::string symbol(figureSymbol(figure));
        for (std::size_t r : runs) {
            const std::string& name = comparison.runs[r].name;
            table.header.push_back(column(symbol, name));
            if (r == 0)
                continue;
            table.header.push_back(column("d" + symbol, name));
            table.header.push_back(column("d" + symbol + "%", name));
            // This column is added for every other run as soon as any row has a difference's
            // uncertainty, so some of its cells may be empty.
            if (comparison.uncertainties)
                table.header.push_back(column("U_d" + symbol, name));
        }
    }
    // The marker columns come after all the figure columns, one for each tabled run other than the
    // base.
    for (std::size_t r : runs)
        if (r != 0)
            table.header.push_back(column("interpolated", comparison.runs[r].name));

    for (const ComparisonRow& row : comparison.rows) {
        std::vector<std::string>& fields = table.rows.emplace_back();
        fields.push_back(row.n);
        for (Figure figure : kFiguresCompared) {
            const auto f = static_cast<std::size_t>(figure);
            if (!comparison.figures[f])
                continue;
            for (std::size_t r : runs) {
                // row.runs is indexed by the run's given position r, not by its place in `runs`,
                // so a run that is left out leaves no gap here.
                const ComparedFigure& compared = row.runs[r][f];
                fields.push_back(compared.text);
                if (r == 0)
                    continue;
                fields.push_back(compared.difference);
                fields.push_back(compared.percent);
                if (comparison.uncertainties)
                    fields.push_back(compared.differenceUncertainty);
            }
        }
        for (std::size_t r : runs) {
            if (r == 0)
                continue;
            bool interpolated = false;
            // There is one marker per run per row: "*" when any of its figures was interpolated.
            // For example, a row with Peo measured and Meo interpolated still gets "*".
            for (const ComparedFigure& compared : row.runs[r])
                interpolated = interpolated || compared.source == FigureSource::Interpolated;
            fields.emplace_back(interpolated ? kInterpolatedMarker : std::string_view());
        }
    }
    return table;
}

void writeComparisonCsv(const ComparisonTable& table, std::ostream& out, char separator,
                        csv::LineEnd lineEnd) {
    csv::Writer writer(out, lineEnd, separator, false);
    const auto record = [&writer](const std::vector<std::string>& fields) {
        for (const std::string& field : fields)
            writer.field(field);
        writer.endRecord();
    };
    // The header is one record, then each row is a record, and the writer is flushed last.
    record(table.header);
    for (const std::vector<std::string>& row : table.rows)
        record(row);
    writer.flush();
}

void writeComparisonWorkbook(const ComparisonTable& table, std::ostream& out, char decimalMark,
                             const std::string& temporaryFolder, std::string_view sheet) {
    xlsx::Writer writer(out, decimalMark, temporaryFolder, sheet);
    // The header names go through text() and the body fields through cell().
    writer.headerRow();
    for (const std::string& name : table.header)
        writer.text(name);
    writer.endRow();
    for (const std::vector<std::string>& row : table.rows) {
        for (const std::string& field : row)
            writer.cell(field);
        writer.endRow();
    }
    writer.finish();
}

void writeComparison(const ComparisonTable& table, std::ostream& out, const RunDescription& base,
                     bool workbook, const std::string& temporaryFolder) {
    // The sheet name is always "comparison", and the CSV takes its separator and line ends from
    // the base run's description.
    if (workbook)
        writeComparisonWorkbook(table, out, base.decimalMark, temporaryFolder, "comparison");
    else
        writeComparisonCsv(table, out, base.separator, base.lineEnd);
}

} // namespace curve
