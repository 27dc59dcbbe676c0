#pragma once
// What every page of a report has, whatever it reports: the running head on
// the pages after the first, the footer with the program, the inputs, the time
// and "Page N of M", the headings, the cursor that starts a new page when the
// next piece does not fit, and the signatures at the end. Internal to the
// report: the report of one run and the comparison of several lay their blocks
// out on it.

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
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

// A table column: its heading, unit, the row's text, and how wide it is.
struct Column {
    QString name, unit;
    std::function<QString(const Row&)> text;
    bool numeric = true;
    qreal width = 0;
};

constexpr qreal kTableFontSize = 7.5;
constexpr qreal kCellPadding = 2.2;
constexpr qreal kTableLine = 10;

// What the frame of each page says.
struct PageFrame {
    QString title;  // the report's
    QString inputs; // the input file's name, or the inputs' names
    std::string program, version;
    QDateTime time; // when the report's runs were made
};

// Local time with its offset from UTC, which says where and when at once.
QString timeText(const QDateTime& time);

class PageFlow {
public:
    PageFlow(draw::Canvas& canvas, int pageCount, PageFrame frame)
        : canvas_(canvas), pageCount_(pageCount), frame_(std::move(frame)) {}

    std::function<void()> onNewPage; // asks the device for a fresh page, when it has pages

protected:
    QPainter* painter() const { return canvas_.painter(); }
    const PageFrame& frame() const { return frame_; }

    void startPage();
    void finishPage();
    // Starts a new page unless `height` fits below the cursor; true when it did.
    bool ensure(qreal height);
    void rule(qreal y, qreal width, const QColor& colour);
    void heading(const QString& text);
    // The report's title with the standard beside it, and a rule below.
    void titleLine();
    // Label and value pairs in two columns.
    void facts(const std::vector<std::pair<QString, QString>>& facts);
    // A table's head: each column's name in bold, its unit below; then a rule.
    void tableHead(const std::vector<Column>& c);
    // how tall the signature block is, kept on the page of what comes last before it
    static qreal signatureHeight();
    void signatures();

    draw::Canvas& canvas_;
    int pageCount_;
    int page_ = 0;
    qreal y_ = 0;

private:
    PageFrame frame_;
};

} // namespace report
