// The vapour-pressure helper panel: opening, computing, handing Pw back.

#include <QTest>

#include "window_fixture.h"

class VapourHelperTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    // A double click on Edit3 opens the helper panel.
    void openHelper() { QTest::mouseDClick(f.window->Edit3, Qt::LeftButton); }
    // Types the three helper inputs and presses Button3 to compute Pw into Edit12.
    void compute(const QString& td, const QString& tw, const QString& phi) {
        typeInto(f.window->Edit9, td);
        typeInto(f.window->Edit10, tw);
        typeInto(f.window->Edit11, phi);
        QTest::mouseClick(f.window->Button3, Qt::LeftButton);
    }
    // Button4 closes the helper and hands its values back to the main boxes.
    void closeHelper() { QTest::mouseClick(f.window->Button4, Qt::LeftButton); }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void opensOverTheRightHalfWithTheIntakeTemperature() {
        Tfenq_f& w = *f.window;
        typeInto(w.Edit1, "25");
        typeInto(w.Edit9, "old");
        w.Edit2->setFocus();
        openHelper();
        QVERIFY(w.Panel3->isVisible());
        // Shown at 240,108, not at its hidden layout place 240,4, so it covers the lower right of
        // the window.
        QCOMPARE(w.Panel3->geometry(), QRect(240, 108, 208, 160));
        QCOMPARE(w.Edit9->text(), QStringLiteral("25"));
        QCOMPARE(focusName(), QStringLiteral("Edit3")); // the double click's own focus, not moved
        // it lies above the controls it covers
        for (QWidget* covered : {static_cast<QWidget*>(w.Memo2), static_cast<QWidget*>(w.Button1),
                                 static_cast<QWidget*>(w.Button2), static_cast<QWidget*>(w.Label8),
                                 static_cast<QWidget*>(w.Edit8)}) {
            // childAt gives the topmost child at that point, so the covered control's centre must
            // land on Panel3 or something inside it.
            QWidget* top = w.Panel2->childAt(covered->geometry().center());
            QVERIFY2(top == w.Panel3 || w.Panel3->isAncestorOf(top),
                     qPrintable(covered->objectName()));
        }
    }

    void emptyIntakeTemperatureEmptiesTheDryBulb() {
        typeInto(f.window->Edit9, "30");
        openHelper();
        // An empty intake box empties the dry-bulb box instead of leaving the old "30".
        QCOMPARE(f.window->Edit9->text(), QString());
    }

    void worked_data() {
        QTest::addColumn<QString>("td");
        QTest::addColumn<QString>("tw");
        QTest::addColumn<QString>("phi");
        QTest::addColumn<QString>("Pw");
        QTest::addColumn<QString>("transferred");
        // Pw comes with up to 15 significant digits and is handed back rounded to two decimals:
        // 1.0038... becomes 1.00.
        QTest::newRow("25/20/50") << "25"
                                  << "20"
                                  << "50"
                                  << "1.00381402683258"
                                  << "1.00";
        // A wet bulb below zero can give a negative Pw, -1.2679... rounded to -1.27.
        QTest::newRow("wet bulb below zero") << "30"
                                             << "-2"
                                             << "80"
                                             << "-1.26795050498962"
                                             << "-1.27";
        // With no humidity Pw is shown as a bare 0 but handed back as 0.00.
        QTest::newRow("dry air") << "25"
                                 << "20"
                                 << "0"
                                 << "0"
                                 << "0.00";
    }

    void worked() {
        QFETCH(QString, td);
        QFETCH(QString, tw);
        QFETCH(QString, phi);
        QFETCH(QString, Pw);
        QFETCH(QString, transferred);
        Tfenq_f& w = *f.window;
        // Edit1 is typed first so that the helper opens with the same dry bulb that compute then
        // types again.
        typeInto(w.Edit1, td);
        openHelper();
        compute(td, tw, phi);
        QCOMPARE(w.Edit12->text(), Pw);
        // shown from its first digit: the 15 digits do not fit the box
        QCOMPARE(w.Edit12->cursorPosition(), 0);
        closeHelper();
        QVERIFY(!w.Panel3->isVisible());
        QCOMPARE(w.Edit3->text(), transferred);
        QCOMPARE(w.Edit3->cursorPosition(), 0);
        // Closing writes the dry bulb back into Edit1, unchanged here.
        QCOMPARE(w.Edit1->text(), td);
        QVERIFY(f.desktop.messages.isEmpty());
    }

    void closingHandsBackTheDryBulbAndTheEditedPw() {
        Tfenq_f& w = *f.window;
        openHelper();
        typeInto(w.Edit9, "31");
        // A hand-edited Pw is what gets handed back, not the last computed one.
        typeInto(w.Edit12, "1.005");
        closeHelper();
        QCOMPARE(w.Edit3->text(), QStringLiteral("1.01")); // half up on the parsed value
        QCOMPARE(w.Edit1->text(), QStringLiteral("31"));
    }

    void closingWithoutAResultAsksToRecompute() {
        Tfenq_f& w = *f.window;
        typeInto(w.Edit1, "22");
        openHelper();
        typeInto(w.Edit9, "");
        closeHelper();
        QCOMPARE(f.desktop.messages,
                 QStringList{QStringLiteral("请重新计算输入进气温度t及水蒸汽分压Pw")});
        // A missing result leaves Pw at 1, which is handed back as 1.00.
        QCOMPARE(w.Edit12->text(), QStringLiteral("1"));
        QCOMPARE(w.Edit3->text(), QStringLiteral("1.00"));
        QCOMPARE(w.Edit1->text(), QString()); // whatever the dry bulb held, even nothing
    }

    void aBadResultBoxLeavesTheMainBoxes() {
        Tfenq_f& w = *f.window;
        typeInto(w.Edit1, "20");
        typeInto(w.Edit3, "1.5");
        openHelper();
        typeInto(w.Edit9, "40");
        typeInto(w.Edit12, "1.0.0");
        closeHelper();
        // The panel is already hidden when the error for Edit12 comes, yet Edit3 and Edit1 keep
        // their old texts.
        QVERIFY(!w.Panel3->isVisible()); // hidden before the failure
        QCOMPARE(f.desktop.errors, QStringList{"'1.0.0' is not a valid floating point value."});
        QCOMPARE(w.Edit3->text(), QStringLiteral("1.5"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("20"));
    }

    void computeFailuresLeaveTheResult() {
        Tfenq_f& w = *f.window;
        openHelper();
        compute("25", "20", "50");
        compute("25", "x", "50");
        QCOMPARE(f.desktop.errors, QStringList{"'x' is not a valid floating point value."});
        // 1e12 as wet bulb overflows instead of failing to parse.
        compute("25", "1e12", "50");
        QCOMPARE(f.desktop.errors.last(), QStringLiteral("Floating point overflow."));
        // Neither failure touches the first result.
        QCOMPARE(w.Edit12->text(), QStringLiteral("1.00381402683258"));
    }

    void textsStayBetweenOpenings() {
        Tfenq_f& w = *f.window;
        typeInto(w.Edit1, "25");
        openHelper();
        compute("25", "20", "50");
        closeHelper();
        typeInto(w.Edit1, "27");
        openHelper();
        QCOMPARE(w.Edit9->text(), QStringLiteral("27")); // refreshed from the intake box
        // Wet bulb, humidity and Pw keep their texts across openings, while only the dry bulb is
        // refreshed.
        QCOMPARE(w.Edit10->text(), QStringLiteral("20"));
        QCOMPARE(w.Edit11->text(), QStringLiteral("50"));
        QCOMPARE(w.Edit12->text(), QStringLiteral("1.00381402683258"));
        closeHelper(); // the same Pw again, without a new calculation
        QCOMPARE(w.Edit3->text(), QStringLiteral("1.00"));
    }

    void tabOrderTakesInThePanelOnlyWhileShown() {
        Tfenq_f& w = *f.window;
        auto walkFromMemo2 = [&] {
            w.Memo2->setFocus();
            QStringList walk;
            // Seven tabs from Memo2 are enough to go through the six helper controls and arrive
            // back at Edit1.
            for (int i = 0; i < 7; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walk << focusName();
            }
            return walk;
        };
        // While the panel is hidden the chain goes straight from Memo2 to Edit1.
        QCOMPARE(walkFromMemo2().first(), QStringLiteral("Edit1"));
        openHelper();
        QCOMPARE(walkFromMemo2(), (QStringList{"Edit9", "Edit10", "Edit11", "Button3", "Edit12",
                                               "Button4", "Edit1"}));
    }

    void roundTripGivesTheCorrectionFactor() {
        // 25/20/50 gives Pw 1.00, which with P = 100 and t = 25 is the reference state
        Tfenq_f& w = *f.window;
        typeInto(w.Edit1, "25");
        openHelper();
        compute("25", "20", "50");
        closeHelper();
        typeInto(w.Edit2, "100");
        typeInto(w.Edit4, "1.6");
        typeInto(w.Edit5, "6.5");
        typeInto(w.Edit6, "2200");
        typeInto(w.Edit7, "25");
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        // Closing wrote the dry bulb 25 back, so t and Pw are the ones computed in the helper.
        QCOMPARE(w.Edit1->text(), QStringLiteral("25"));
        QCOMPARE(w.Edit3->text(), QStringLiteral("1.00"));
        // The diesel factor at the reference state is exactly one with eight decimals.
        QCOMPARE(w.Edit8->text(), QStringLiteral("1.00000000"));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        // The same state as a gasoline engine gives a bare 1.
        QCOMPARE(w.Edit8->text(), QStringLiteral("1"));
        QVERIFY(f.desktop.errors.isEmpty());
    }
};

QTEST_MAIN(VapourHelperTest)
#include "tst_vapour_helper.moc"
