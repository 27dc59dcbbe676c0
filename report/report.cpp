#include "report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "output.h"
#if FENQUAR_REPORT_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "document.h"
#include "page.h"
#include "page_file.h"

namespace report {

using namespace draw;

namespace {

// zlib level 1: a page is mostly white, so the fastest level makes files barely larger
constexpr int kPngQuality = 80;
constexpr int kPdfDotsPerInch = 1200;

QString numberedPath(const QString& path, int page) {
    return qs(output::pageName(path.toStdString(), page));
}

// Each file is written where the placement says, and left for its caller to name.
PageFile* openFile(std::vector<std::unique_ptr<PageFile>>& files, const QString& path,
                   const Placement& place) {
    const std::string name = path.toStdString();
    files.push_back(std::make_unique<PageFile>(place(name), name));
    files.back()->openForWriting();
    return files.back().get();
}

// Draws the pages onto a device with pages, `scale` device units to a point, `left` in from
// its left edge; false when the device fails.
bool drawOnto(QPagedPaintDevice& device, const Document& document, int pageCount, qreal scale,
              qreal left) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(left, 0);
    painter.scale(scale, scale);
    Canvas canvas(&painter);
    document.layOut(canvas, pageCount, [&device] { device.newPage(); });
    return painter.end();
}

} // namespace

namespace {

std::string englishOf(Error::Kind kind, const std::string& path, const std::string& reason) {
    switch (kind) {
    case Error::Kind::NotAReportFile:
        return "the report must be a .pdf, .svg or .png file: '" + path + "'";
    case Error::Kind::NoSvg:
        return "this build writes the report as .pdf or .png, not .svg: '" + path + "'";
    case Error::Kind::CannotWrite:
        break;
    }
    return "cannot write '" + path + "'" + (reason.empty() ? "" : ": " + reason);
}

} // namespace

Error::Error(Kind kind, std::string path, std::string reason)
    : std::runtime_error(englishOf(kind, path, reason)), kind_(kind), path_(std::move(path)),
      reason_(std::move(reason)) {}

std::optional<Format> formatOf(const std::string& path) {
    const QString suffix = QFileInfo(qs(path)).suffix().toLower();
    if (suffix == QStringLiteral("pdf"))
        return Format::Pdf;
    if (suffix == QStringLiteral("svg"))
        return Format::Svg;
    if (suffix == QStringLiteral("png"))
        return Format::Png;
    return std::nullopt;
}

namespace {

// The single run's pages as a document.
Document documentOf(const Run& run, const Model& model) {
    Document document;
    document.language = run.language;
    document.program = run.program;
    document.version = run.version;
    document.inputs = {run.inputName};
    document.dotsPerInch = run.layout.dotsPerInch;
    document.layOut = [&model](Canvas& canvas, int pageCount,
                               const std::function<void()>& newPage) {
        Pages pages(model, canvas, pageCount);
        pages.onNewPage = newPage;
        return pages.run();
    };
    return document;
}

} // namespace

std::vector<std::vector<QRectF>> documentTextBoxes(const Document& document) {
    const PageLanguage language(document.language);
    Canvas measure(nullptr);
    const int pageCount = document.layOut(measure, 0, {});
    Canvas boxes(nullptr);
    document.layOut(boxes, pageCount, {});
    return std::move(boxes.boxes());
}

int drawDocument(const Document& document, QPagedPaintDevice& device) {
    const PageLanguage language(document.language);
    Canvas measure(nullptr);
    const int pageCount = document.layOut(measure, 0, {});
    const qreal perPoint = qreal(device.logicalDpiX()) / 72;
    const qreal scale =
        std::min({perPoint, device.width() / kPageWidth, device.height() / kPageHeight});
    // centred across where the paper is wider than the page
    const qreal left = std::max<qreal>(0, (device.width() - kPageWidth * scale) / 2);
    return drawOnto(device, document, pageCount, scale, left) ? pageCount : 0;
}

std::vector<std::vector<QRectF>> textBoxes(const Run& run) {
    const PageLanguage language(run.language);
    const Model model(run);
    return documentTextBoxes(documentOf(run, model));
}

int drawPages(const Run& run, QPagedPaintDevice& device) {
    const PageLanguage language(run.language);
    const Model model(run);
    return drawDocument(documentOf(run, model), device);
}

void registerShippedFonts() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList files = fonts.entryList(
        {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files);
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

void checkWritable(Format format, const std::string& path) {
    if (format == Format::Svg && !FENQUAR_REPORT_SVG)
        throw Error(Error::Kind::NoSvg, path);
}

namespace {

int writeFiles(const Document& document, const std::string& path, Format format,
               const Placement& place);

} // namespace

int writeDocument(const Document& document, const std::string& path, const Placement& place) {
    const auto format = formatOf(path);
    if (!format)
        throw Error(Error::Kind::NotAReportFile, path);
    checkWritable(*format, path);
    if (place)
        return writeFiles(document, path, *format, place);
    // written alone, its files are outputs as a run's are: never an input
    // nor each other, each given its name once all are written
    const std::string first = document.inputs.empty() ? std::string() : document.inputs.front();
    const auto statusOf = [](const std::string& input) -> std::optional<platform::FileStatus> {
        try {
            if (!input.empty() && input != "-")
                return platform::statusOf(input);
        } catch (const platform::Failure&) {
        }
        return std::nullopt;
    };
    output::Outputs outputs(first, statusOf(first));
    // the other inputs are claimed first, so that no page may replace one
    for (std::size_t i = 1; i < document.inputs.size(); ++i)
        if (statusOf(document.inputs[i]))
            outputs.claim(document.inputs[i]);
    outputs.claim(path);
    if (*format != Format::Pdf)
        outputs.claimPagesOf(path);
    const int pages = writeFiles(document, path, *format, [&outputs](const std::string& file) {
        return outputs.stage(file);
    });
    outputs.commit(nullptr);
    return pages;
}

int write(const Run& run, const std::string& path, const Placement& place) {
    const PageLanguage language(run.language);
    const Model model(run);
    return writeDocument(documentOf(run, model), path, place);
}

namespace {

int writeFiles(const Document& document, const std::string& path, Format format,
               const Placement& place) {
    const PageLanguage language(document.language);
    int pageCount = 0;
    {
        Canvas measure(nullptr);
        pageCount = document.layOut(measure, 0, {});
    }
    const QString target = qs(path);
    const QString title = document.title.isEmpty() ? defaultTitle() : document.title;
    const int pngDotsPerInch = std::clamp(document.dotsPerInch, 72, 600);

    if (format == Format::Pdf) {
        std::vector<std::unique_ptr<PageFile>> files;
        PageFile* file = openFile(files, target, place);
        {
            QPdfWriter pdf(file);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
            pdf.setResolution(kPdfDotsPerInch);
            // archival: PDF/A-1b, every font embedded as a subset
            pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            pdf.setTitle(title);
            pdf.setCreator(qs(document.program) + QLatin1Char(' ') + qs(document.version));
            const bool drawn = drawOnto(pdf, document, pageCount, qreal(kPdfDotsPerInch) / 72, 0);
            if (!drawn) {
                file->finish(); // the reason, where the file said one
                throw Error(Error::Kind::CannotWrite, path);
            }
        }
        file->finish();
        return pageCount;
    }

    // SVG and PNG: one file per page, each opened when the layout reaches it
    std::vector<std::unique_ptr<PageFile>> files;
#if FENQUAR_REPORT_SVG
    std::unique_ptr<QSvgGenerator> svg;
#endif
    QImage image;
    QPainter painter;
    int page = 0;
    QString pagePath;
    const auto begin = [&] {
        ++page;
        pagePath = numberedPath(target, page);
        [[maybe_unused]] PageFile* file = openFile(files, pagePath, place); // SVG writes into it
#if FENQUAR_REPORT_SVG
        if (format == Format::Svg) {
            svg = std::make_unique<QSvgGenerator>();
            svg->setOutputDevice(file);
            // at 720 dpi the whole-pixel size is A4 to the hundredth of a millimetre
            svg->setResolution(720);
            svg->setSize(
                QSize(int(std::lround(kPageWidth * 10)), int(std::lround(kPageHeight * 10))));
            svg->setViewBox(QRectF(0, 0, kPageWidth, kPageHeight));
            svg->setTitle(title);
            svg->setDescription(qs(document.program) + QLatin1Char(' ') + qs(document.version));
            painter.begin(svg.get());
        } else
#endif
        {
            image =
                QImage(int(std::lround(kPageWidth / 72 * pngDotsPerInch)),
                       int(std::lround(kPageHeight / 72 * pngDotsPerInch)), QImage::Format_RGB32);
            image.setDotsPerMeterX(int(std::lround(pngDotsPerInch / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(pngDotsPerInch / 0.0254)));
            image.fill(Qt::white);
            painter.begin(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            const qreal scale = qreal(pngDotsPerInch) / 72;
            painter.scale(scale, scale);
        }
        painter.setRenderHint(QPainter::Antialiasing);
    };
    // The PNG encoder is most of a page's time, so each page is encoded on a
    // thread of the report's own pool while the next one is drawn; two at most
    // are in hand. Qt's own threads, not std::async: a thread Qt only adopts
    // keeps Qt's per-thread data past its end, and on Windows that crashed
    // when the thread ended. The pool's threads end before this returns.
    QThreadPool encoders;
    encoders.setMaxThreadCount(2);
    struct Encoding {
        QFuture<bool> saved;
        PageFile* file;
        QString path;
    };
    std::deque<Encoding> encodings;
    const auto finishOldest = [&] {
        Encoding oldest = std::move(encodings.front());
        encodings.pop_front();
        const bool saved = oldest.saved.result();
        oldest.file->finish(); // a failed write says its reason
        if (!saved)
            throw Error(Error::Kind::CannotWrite, oldest.path.toStdString());
    };
    const auto end = [&] {
        painter.end();
#if FENQUAR_REPORT_SVG
        if (format == Format::Svg) {
            svg.reset();
            files.back()->finish(); // a short write of the page is an error
            return;
        }
#endif
        const bool grey = page > 1; // only the first page has colour (the chart)
        PageFile* file = files.back().get();
        encodings.push_back({QtConcurrent::run(&encoders,
                                               [drawn = std::move(image), grey, file] {
                                                   // grey pages make a third of the data
                                                   const QImage written =
                                                       grey ? drawn.convertToFormat(
                                                                  QImage::Format_Grayscale8)
                                                            : drawn;
                                                   return written.save(file, "PNG", kPngQuality);
                                               }),
                             file, pagePath});
        image = QImage();
        while (encodings.size() > 2)
            finishOldest();
    };
    try {
        begin();
        Canvas canvas(&painter);
        document.layOut(canvas, pageCount, [&] {
            end();
            begin();
        });
        end();
        while (!encodings.empty())
            finishOldest();
    } catch (...) {
        // no thread may still write into a file that is going away
        encoders.waitForDone();
        throw;
    }
    return pageCount;
}

} // namespace

} // namespace report
