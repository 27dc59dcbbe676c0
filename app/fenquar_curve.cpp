// fenquar-curve: the curve window, on a file given or none.

#include <QApplication>
#include <QSettings>

#include "curve_window.h"
#include "prompts.h"
#include "words.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Fenquar"));
    QApplication::setApplicationName(QStringLiteral("fenquar-curve"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fenquar.FenquarCurve"));
    QSettings settings;
    // the language chosen in the window, else the desktop's; after the application, so that
    // the catalogue reaches Qt's tr() too
    const std::optional<words::Language> chosen =
        words::languageNamed(settings.value(QStringLiteral("language")).toString().toStdString());
    words::use(chosen.value_or(words::languageOfDesktop()));
    curveui::CurveWindow window(curveui::desktopPrompts(), settings);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.open(arguments.at(1));
    return QApplication::exec();
}
