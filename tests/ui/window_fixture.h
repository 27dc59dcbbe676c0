#pragma once
// Shared set-up for the window tests: a shown, active main window on the
// recording desktop, and small helpers that act as a user would.

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

#include "fenq_p.h"
#include "recording_desktop.h"

struct WindowFixture {
    RecordingDesktop desktop;
    std::unique_ptr<Tfenq_f> window;

    void open() {
        desktop = RecordingDesktop{};
        window = std::make_unique<Tfenq_f>(desktop);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void close() { window.reset(); }
};

// Replaces the box's text by typing, as a user does.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline QStringList lines(const QPlainTextEdit* memo) {
    return memo->toPlainText().split(u'\n');
}

inline QString focusName() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// What the focus object answers to the query an input context sends before it
// composes: whether it takes an input method (unanswered counts as no).
inline bool focusTakesInputMethod() {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
}
