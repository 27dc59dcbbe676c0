// The program: the application object, its title, the main window, the event loop.

#include <QApplication>

#include "fenq_p.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // ties the window to its launcher entry where the desktop asks (Wayland)
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.fenquar.Fenquar"));
    Tfenq_f fenq_f;
    fenq_f.show();
    return QApplication::exec();
}
