/*
 * Keeps a mouse wheel turned over a box without focus from changing the box: one event filter,
 * shared by every guarded box, swallows the wheel event and resends a copy to the viewport of the
 * nearest enclosing scroll area. guardWheel installs that filter on a box and gives it strong
 * focus.
 */
#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QObject>
#include <QWheelEvent>
#include <QWidget>

namespace curveui {

namespace {

class WheelGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* box = qobject_cast<QWidget*>(watched);
        // Non-widgets and focused boxes get the wheel as usual: returning false passes the event
        // on.
        if (!box || box->hasFocus())
            return false;
        // the scroll area round the box gets the turn of the wheel instead
        QWidget* around = box->parentWidget();
        while (around && !qobject_cast<QAbstractScrollArea*>(around))
            around = around->parentWidget();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(around)) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            QWidget* viewport = area->viewport();
            // The copy's position is relative to the viewport, which is the widget that receives
            // it.
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(),
                               wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source());
            QApplication::sendEvent(viewport, &passed);
        }
        // True is returned even when no scroll area encloses the box, so the wheel then does
        // nothing at all.
        return true;
    }
};

} // namespace

void guardWheel(QWidget* box) {
    // Created on the first call with no parent and never deleted, so every later box shares the
    // same filter.
    static WheelGuard* guard = nullptr;
    if (!guard)
        guard = new WheelGuard; // one for every box; lives as long as the program
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(guard);
}

} // namespace curveui
