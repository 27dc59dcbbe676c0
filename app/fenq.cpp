// The program: the application object, its title, the main window, the event loop.

#include <QApplication>

#include "fenq_p.h"

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // Qt's default GDI engine garbles small Chinese glyphs; DirectWrite draws them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // ties the window to its launcher entry where the desktop asks (Wayland)
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fenquar.Fenquar"));
    Tfenq_f fenq_f;
    fenq_f.show();
    return QApplication::exec();
}
