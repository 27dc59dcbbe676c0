#pragma once
// The report's pages, laid out from top to bottom: what the page needs from
// the run (the model), the page's measures, and the layout that draws each
// block and starts a page when the next piece does not fit. Internal to the
// report.

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calc/extended.h"
#include "canvas.h"
#include "chart.h"
#include "page_flow.h"
#include "report.h"

namespace report {

// The report's own title, when neither the options nor the input give one.
QString defaultTitle();
// The run's input as the page names it: its file name, or "standard input".
QString inputNameOf(const Run& run);

// The whole run's figures, gathered a row at a time.
struct Summary {
    // the least and the greatest value of an input and the decimals its texts have
    struct Range {
        bool any = false;
        double lo = 0, hi = 0;
        std::string least, greatest;
        int decimals = 0;
        void add(const std::string& text, const calc::NumberFormat& format);
        QString text(const calc::NumberFormat& format) const;
    };
    std::size_t rows = 0, computed = 0, failed = 0;
    bool hasPe = false, hasMe = false, hasFm = false, hasRegime = false;
    bool hasUX = false, hasUPeo = false, hasUMeo = false, hasBe = false, hasUbeo = false;
    bool PwComputed = false; // in some row
    bool gasoline = false, diesel = false, aspirated = false, charged = false;
    Range n, t, P, Pw, r, Vh, Pe, Me, Gf;
    bool anyPs = false;
    calc::Single psLo = 0, psHi = 0;
    std::optional<Row> maxPeo, maxMeo, maxPe, maxMe, minX, maxX, minBeo;
    // from a Collector: the kept rows' places among the rows that computed,
    // and the step its sample was thinned to
    std::vector<std::size_t> computedIndex;
    std::size_t step = 1;

    void add(const Row& row, const calc::NumberFormat& format);
};

// The run's summary: the one gathered as its rows came, else made of its rows.
std::shared_ptr<const Summary> summaryOf(const Run& run);

// The identification's lines that were given, label and value, in the page's words.
std::vector<std::pair<QString, QString>> identificationRows(const Identification& id);
// "12 rows", or "12 rows, 1 failed".
QString rowsText(const Summary& summary);

// What the page needs from the run, gathered once.
struct Model {
    const Run* run = nullptr;
    std::vector<const Row*> computed, failed, advised;
    std::vector<const Row*> printed; // the table's rows: all computed, or every k-th of many
    std::size_t every = 1;           // that k
    bool hasPe = false, hasMe = false, hasFm = false, hasRegime = false;
    bool hasUX = false, hasUPeo = false, hasUMeo = false; // uncertainties given
    bool hasBe = false, hasUbeo = false, PwComputed = false;
    bool gasoline = false, diesel = false, aspirated = false, charged = false;
    QString engines, conditions[5], displacement;
    // the decimals each input column is printed with: the most any row has
    int nDecimals = 0, tDecimals = 0, PDecimals = 0, PwDecimals = 0, rDecimals = 0;
    int PeDecimals = 0, MeDecimals = 0, GfDecimals = 0;
    const Row *maxPeo = nullptr, *maxMeo = nullptr, *maxPe = nullptr, *maxMe = nullptr;
    const Row *minX = nullptr, *maxX = nullptr, *minBeo = nullptr;
    std::shared_ptr<const Summary> summary;
    std::shared_ptr<const Chart> chartHolder;
    const Chart& chart;

    explicit Model(const Run& run);

    // The figures as the report prints them: inputs to their column's decimals,
    // X to 8 decimals, Peo and Meo to one decimal more than Pe and Me, U to two
    // significant digits.
    QString n(const Row& row) const;
    QString t(const Row& row) const;
    QString P(const Row& row) const;
    QString Pw(const Row& row) const;
    QString r(const Row& row) const;
    QString Pe(const Row& row) const;
    QString Me(const Row& row) const;
    QString Peo(const Row& row) const;
    QString Meo(const Row& row) const;
    QString X(const Row& row) const;
    QString U(const std::string& U) const;
    // Gf to its column's decimals, be and beo to one decimal
    QString Gf(const Row& row) const;
    QString be(const Row& row) const;
    QString beo(const Row& row) const;
    // Meo at its maximum over Meo at the speed of maximum Peo, to three decimals
    QString torqueBackup() const;
};

// Lays the pages out from top to bottom, starting a page when the next piece
// does not fit; the same code draws and, with no painter, only measures.
class Pages : public PageFlow {
public:
    Pages(const Model& model, draw::Canvas& canvas, int pageCount);

    // Lays out every page; returns their number.
    int run();

private:
    QString title() const;
    QString inputName() const;
    QString rowName(const Row& row) const;

    // the blocks, in the order of the page
    void header();
    void conditions();
    void method();
    void summary();
    void chart();
    void noteLine(const QString& text, const QFont& font, qreal height);
    void note();
    std::vector<Column> columns() const;
    void table();
    void failures();

    const Model& m_;
};

} // namespace report
