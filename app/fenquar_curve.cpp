// fenquar-curve: the curve window, on a file given or none; several files given are runs
// side by side, the first the base.

#include <QApplication>
#include <QSettings>

#include "background_run.h"
#include "curve_window.h"
#include "prompts.h"
#include "qt_translations.h"
#include "report.h"
#include "words.h"
#include "xls_reading.h"

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // Qt's default GDI engine garbles small Chinese glyphs; DirectWrite draws them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
#endif
    QApplication application(argc, argv);
    // the chart's and the report's face, where the system lacks it (Windows)
    report::registerShippedFonts();
    QApplication::setOrganizationName(QStringLiteral("Fenquar"));
    QApplication::setApplicationName(QStringLiteral("fenquar-curve"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fenquar.FenquarCurve"));
    QSettings settings;
    // the language chosen in the window, else the desktop's; after the application, so that
    // the catalogue reaches Qt's tr() too
    const std::optional<words::Language> chosen =
        words::languageNamed(settings.value(QStringLiteral("language")).toString().toStdString());
    words::use(chosen.value_or(words::languageOfDesktop()));
    // Qt's own dialogs and buttons in the same language
    curveui::useQtTranslations(words::current());
    curveui::BackgroundRun::useXlsReader(xlsx::installedXlsReader());
    curveui::CurveWindow window(curveui::desktopPrompts(), settings);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.addRuns(arguments.mid(1));
    return QApplication::exec();
}
