#include "wheel_guard.h"

#include <QEvent>
#include <QObject>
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
        const auto* box = qobject_cast<QWidget*>(watched);
        if (box && box->hasFocus())
            return false;
        // not taken here: Qt hands an ignored wheel event on to the parents, the scroll area
        event->ignore();
        return true;
    }
};

} // namespace

void guardWheel(QWidget* box) {
    static WheelGuard* guard = nullptr;
    if (!guard)
        guard = new WheelGuard; // one for every box; lives as long as the program
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(guard);
}

} // namespace curveui
