#include "appearance.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

QPalette::ColorRole roleOf(SystemColor color) {
    switch (color) {
    case SystemColor::Menu:
        return QPalette::Window;
    case SystemColor::ButtonFace:
        return QPalette::Button;
    case SystemColor::Window:
        break;
    }
    return QPalette::Base;
}

bool parseSystemColor(const QString& name, SystemColor& color) {
    if (name == QLatin1String("clMenu"))
        color = SystemColor::Menu;
    else if (name == QLatin1String("clBtnFace"))
        color = SystemColor::ButtonFace;
    else if (name == QLatin1String("clWindow"))
        color = SystemColor::Window;
    else
        return false;
    return true;
}

} // namespace

void setSystemColor(QWidget* widget, SystemColor color) {
    const QPalette::ColorRole role = roleOf(color);
    const QPalette theme = QApplication::palette(widget);
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget)) {
        // text boxes paint their background with the Base role
        QPalette p = widget->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setBrush(group, QPalette::Base, theme.brush(group, role));
        widget->setPalette(p);
        return;
    }
    // The colour goes into the Window role rather than becoming the background
    // role: a Button background role would make Qt draw the text of the widget
    // and its children with ButtonText, over a red font such as Label18's.
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, QPalette::Window, theme.brush(group, role));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void applyFormAppearance(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        SystemColor color{};
        if (parseSystemColor(w->property("systemColor").toString(), color))
            setSystemColor(w, color);
        if (auto* label = qobject_cast<QLabel*>(w); label && label->property("autoSize").toBool())
            label->adjustSize();
    }
}

void installFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("WenQuanYi Zen Hei"),
                                    QStringLiteral("Noto Sans CJK SC"),
                                    QStringLiteral("Droid Sans Fallback"),
                                    QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")});
        return true;
    }();
    Q_UNUSED(installed);
}

QPoint keptOnScreen(const QRect& window, const QRect& available) {
    const auto fitted = [](int start, int length, int areaStart, int areaLength) {
        // past the far edge first, so that a window too large for the area
        // ends with its near edge on it
        start = qMin(start, areaStart + areaLength - length);
        return qMax(start, areaStart);
    };
    return {fitted(window.x(), window.width(), available.x(), available.width()),
            fitted(window.y(), window.height(), available.y(), available.height())};
}

void placeAsDesigned(QWidget* window) {
    const QPoint designed = window->property("designedPosition").toPoint();
    const QScreen* screen = QGuiApplication::screenAt(designed);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // the frame counts where the platform knows it (not before the native
    // window exists, nor on X11 before the window manager has framed it)
    const QWindow* native = window->windowHandle();
    const QRect outer(designed,
                      window->size().grownBy(native ? native->frameMargins() : QMargins()));
    window->move(screen ? keptOnScreen(outer, screen->availableGeometry()) : designed);
}
