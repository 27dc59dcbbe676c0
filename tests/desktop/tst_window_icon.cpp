// The window's icon: the program's 32 x 32 picture of at most 16 colours, which
// reaches the window from the resources linked in with the window library.

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTest>

#include "fenq_p.h"

class WindowIcon : public QObject {
    Q_OBJECT

private slots:
    // Checks that the icon holds exactly one size, 32 x 32, and that asking for that size gives a
    // pixmap of that size.
    void isOnePictureOf32By32() {
        const Tfenq_f window;
        const QIcon icon = window.windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    }

    void isADialOfAtMostSixteenColoursOnATransparentGround() {
        const Tfenq_f window;
        // Converting to ARGB32 lets qAlpha read every pixel's alpha, whatever format the pixmap
        // came in.
        const QImage picture = window.windowIcon()
                                   .pixmap(QSize(32, 32))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        // Each distinct ARGB value counts as one colour, so transparent pixels with different
        // colour bits count apart.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        // On failure the message is the count found.
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
        QVERIFY2(colours.size() >= 4, "a drawing, not a flat square");
        // All four corners must be fully transparent.
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);
        // The centre pixel must be fully opaque.
        QCOMPARE(qAlpha(picture.pixel(16, 16)), 255);
    }
};

// QTEST_MAIN supplies main and the application object the widget needs.
QTEST_MAIN(WindowIcon)
#include "tst_window_icon.moc"
