/*
 * Adapts Qt events to the window's handler signatures by installing event filters, each parented
 * to the widget it watches so that it is deleted with that widget. The key filter reduces a key
 * press to one character and hands it to the handler by reference. The handler may leave the
 * character alone, clear it to swallow the press, or change it so that a new key event replaces
 * the typed one. The double-click filter only observes and lets the event through. The radio
 * helper re-runs the tab-stop rule on every toggle.
 */
#include "events.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWidget>

namespace {

class KeyPressFilter final : public QObject {
public:
    KeyPressFilter(QWidget* widget, KeyPressHandler handler)
        : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        QChar typed;
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            // Ctrl+Enter and Alt+Enter are other keys than Enter: not the handler's
            const Qt::KeyboardModifiers others =
                keyEvent->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            // Only Shift and the keypad flag are masked out, so the keypad's Enter (which carries
            // KeypadModifier) still counts as Enter, while Ctrl+Enter or Alt+Enter goes to the
            // widget untouched.
            if (others != Qt::NoModifier)
                return false;
            typed = QChar(kEnterCharacter);
        } else if (keyEvent->text().size() == 1)
            typed = keyEvent->text().front();
        else
            return false;

        QChar key = typed;
        handler_(watched, key);
        if (key.isNull())
            return true;
        if (key != typed) {
            // The replacement has key code 0 and the new character as its text. Because it is sent
            // to the watched object, it passes through this filter again, and the handler sees the
            // replacement character.
            QKeyEvent replaced(QEvent::KeyPress, 0, keyEvent->modifiers(), QString(key));
            QCoreApplication::sendEvent(watched, &replaced);
            return true;
        }
        return false;
    }

private:
    KeyPressHandler handler_;
};

class DoubleClickFilter final : public QObject {
public:
    DoubleClickFilter(QWidget* widget, NotifyHandler handler)
        : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            handler_(watched);
        // Returning false means the widget still handles the double click itself.
        return false;
    }

private:
    NotifyHandler handler_;
};

void updateRadioTabStops(QWidget* parent) {
    // A checked button gets StrongFocus and the others only ClickFocus, so Tab enters the group at
    // the checked button while a mouse click can still focus any of them.
    for (QRadioButton* radio : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void onKeyPress(QWidget* widget, KeyPressHandler handler) {
    widget->installEventFilter(new KeyPressFilter(widget, std::move(handler)));
}

void onDoubleClick(QWidget* widget, NotifyHandler handler) {
    widget->installEventFilter(new DoubleClickFilter(widget, std::move(handler)));
}

void tabStopOnCheckedRadio(QWidget* parent) {
    for (QRadioButton* radio : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        QObject::connect(radio, &QAbstractButton::toggled, parent,
                         [parent] { updateRadioTabStops(parent); });
    // Run once now so that the policies are right before any button has toggled.
    updateRadioTabStops(parent);
}
