#pragma once
// The report's pages, laid out from top to bottom: what the page needs from
// the run (the model), the page's measures, and the layout that draws each
// block and starts a page when the next piece does not fit. Internal to the
// report.

#include <QStringList>

#include <functional>
#include <vector>

#include "canvas.h"
#include "chart.h"
#include "report.h"

namespace report {

// Everything is laid out in points (1/72 inch) from the page's top left corner.
constexpr qreal kMarginLeft = 42;
constexpr qreal kMarginRight = 42;
constexpr qreal kMarginTop = 40;
constexpr qreal kFooterHeight = 24; // above the bottom margin: rule and page number
constexpr qreal kMarginBottom = 34;
constexpr qreal kContentWidth = kPageWidth - kMarginLeft - kMarginRight;
constexpr qreal kContentBottom = kPageHeight - kMarginBottom - kFooterHeight;

// The page's words in the report's language.
struct Words {
    bool chinese;
    QString operator()(const char* zh, const char* en) const {
        return QString::fromUtf8(chinese ? zh : en);
    }
};

QString titleIn(const Words& w);

// What the page needs from the run, gathered once.
struct Model {
    const Run* run = nullptr;
    Words words{true};
    std::vector<const Row*> computed, failed, advised;
    bool hasPe = false, hasMe = false, hasFm = false, hasRegime = false;
    bool hasUX = false; // uncertainties given
    QString engines, conditions[5];
    Chart chart;

    explicit Model(const Run& run);
};

// A table column: its heading, unit, the row's text, and how wide it is.
struct Column {
    QString name, unit;
    std::function<QString(const Row&)> text;
    bool numeric = true;
    qreal width = 0;
};

constexpr qreal kTableFontSize = 6.5;
constexpr qreal kCellPadding = 2.2;
constexpr qreal kTableLine = 8.8;

// Lays the pages out from top to bottom, starting a page when the next piece
// does not fit; the same code draws and, with no painter, only measures.
class Pages {
public:
    Pages(const Model& model, draw::Canvas& canvas, int pageCount)
        : m_(model), w_(model.words), canvas_(canvas), pageCount_(pageCount) {}

    std::function<void()> onNewPage; // asks the device for a fresh page, when it has pages

    // Lays out every page; returns their number.
    int run();

private:
    QPainter* painter() const { return canvas_.painter(); }

    void startPage();
    void finishPage();
    // Starts a new page unless `height` fits below the cursor; true when it did.
    bool ensure(qreal height);
    void rule(qreal y, qreal width, const QColor& colour);
    QString title() const { return titleIn(w_); }
    QString inputName() const;
    QString timeText() const;
    QString rowName(const Row& row) const;
    void heading(const QString& text);

    // the blocks, in the order of the page
    void header();
    void conditions();
    void chart();
    void noteLine(const QString& text, const QFont& font, qreal height);
    void note();
    std::vector<Column> columns() const;
    void tableHead(const std::vector<Column>& c);
    void table();
    void uncertaintyNote();
    void failures();
    void signatures();

    const Model& m_;
    const Words& w_;
    draw::Canvas& canvas_;
    int pageCount_;
    int page_ = 0;
    qreal y_ = 0;
};

// The number of pages.
int layOut(const Model& model);

} // namespace report
