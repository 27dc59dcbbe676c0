// The window on a screen too small for its designed place: a scale factor of 2
// on a 1400 x 1050 screen (run with QT_SCALE_FACTOR=2 and that screen).

#include <QScreen>
#include <QTest>

#include "window_fixture.h"

class WindowPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void movedJustEnoughToBeWhole() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.width(), 700); // the screen this test is run on
        WindowFixture f;
        f.open();
        const QRect outer = f.window->frameGeometry();
        QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())));
        QCOMPARE(outer.right(), available.right()); // no further left than needed
        QCOMPARE(f.window->pos().y(), 119);         // the height fits: the top stays
    }
};

QTEST_MAIN(WindowPlaceTest)
#include "tst_window_place.moc"
