#pragma once
// What the writers need of a report, whatever it reports (one run, or several
// compared): its language, who made it, the inputs its files must never
// replace, a PNG's resolution, and the layout that lays its pages onto a
// canvas. Internal to the report: report.cpp writes it as PDF, SVG or PNG files
// and draws it onto a printer.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "report.h"

class QPagedPaintDevice;

namespace report {

struct Document {
    Language language = Language::Chinese;
    QString title; // of the files' metadata; the report's own when empty
    std::string program, version;
    std::vector<std::string> inputs; // as given; "-" for standard input
    int dotsPerInch = 150;           // of a PNG
    // Lays out every page onto `canvas`, calling `newPage` between two pages;
    // `pageCount` is what a first pass without a painter returned, 0 in that
    // pass. Returns the number of pages.
    std::function<int(draw::Canvas& canvas, int pageCount, const std::function<void()>& newPage)>
        layOut;
};

// The page speaks the report's language, whatever the program's messages do;
// made before the pages' texts are.
class PageLanguage {
public:
    explicit PageLanguage(Language language) : before_(words::current()) {
        if (language != before_)
            words::use(language);
    }
    ~PageLanguage() {
        if (words::current() != before_)
            words::use(before_);
    }
    PageLanguage(const PageLanguage&) = delete;
    PageLanguage& operator=(const PageLanguage&) = delete;

private:
    Language before_;
};

// As report::write, report::drawPages and report::textBoxes, for any document.
int writeDocument(const Document& document, const std::string& path, const Placement& place);
int drawDocument(const Document& document, QPagedPaintDevice& device);
std::vector<std::vector<QRectF>> documentTextBoxes(const Document& document);

} // namespace report
