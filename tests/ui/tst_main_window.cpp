// The main window: its state at start, the tab order and the calculate button.

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "appearance.h"

#include "window_fixture.h"

// init opens the window through the fixture before every slot and cleanup closes it after, so the
// dialogs and messages a slot records, and what it types, start afresh for each slot.
class MainWindowTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    // Types values[i] into the i-th box in the order the trailing comment names;
    // QStringList::value gives an empty string for an index past the list's end, so a short list
    // still types something into all seven boxes.
    void fill(const QStringList& values) { // t, P, Pw, r, Vh, n, Gf
        QLineEdit* boxes[] = {f.window->Edit1, f.window->Edit2, f.window->Edit3, f.window->Edit4,
                              f.window->Edit5, f.window->Edit6, f.window->Edit7};
        // The count is tied to the seven-box array, not to the list's length.
        for (int i = 0; i < 7; ++i)
            typeInto(boxes[i], values.value(i));
    }
    // true clicks RadioButton1 and false clicks RadioButton2; the slots below treat RadioButton1
    // as the gasoline engine and RadioButton2, checked at start, as the diesel engine.
    void chooseGasoline(bool gasoline) {
        QTest::mouseClick(gasoline ? f.window->RadioButton1 : f.window->RadioButton2,
                          Qt::LeftButton);
    }
    void calculate() { QTest::mouseClick(f.window->Button1, Qt::LeftButton); }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void startsInTheDesignedState() {
        Tfenq_f& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Fenquar"));
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(!w.RadioButton1->isChecked());
        QVERIFY(!w.Panel3->isVisible());
        QVERIFY(w.Edit4->isEnabled());
        // The same 462 by 273 that Panel2 fills in the layout check below.
        QCOMPARE(w.size(), QSize(462, 273));
        // where the screen holds it, the window opens at the place the form gives
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
        // Here the position is checked exactly, because the check above ruled out the cases where
        // keptOnScreen would move the window.
        QCOMPARE(w.pos(), QPoint(259, 119));
        // Equal minimum and maximum sizes make the window fixed in size, and the next check keeps
        // the maximize button away as well.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        // findChildren also reaches the hidden helper panel's boxes, so every line edit in the
        // window must start empty and writable.
        for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QVERIFY(!e->isReadOnly());
        }
        QCOMPARE(lines(w.Memo1), (QStringList{"标准进气状态：", "进气温度：To=298k（25℃）；",
                                              "进气压力：Po=100kPa；", "干空气压：Pso=99kPa；",
                                              "水蒸气分压：Pwo=1kPa；", "相对湿度：φo=30%"}));
        QCOMPARE(lines(w.Memo2), (QStringList{"", "根据QC/T524-1999及有关资料编写", "",
                                              "采用等油量法对功率及扭矩进行修正", ""}));
        QCOMPARE(w.Edit1->toolTip(), QStringLiteral("现场进气温度"));
        QCOMPARE(w.Panel1->toolTip(), QStringLiteral("请选择汽油机还是柴油机"));
        QCOMPARE(w.Button1->text(), QStringLiteral("计算&C"));
        QCOMPARE(w.Button2->text(), QStringLiteral("退出&X"));
        QCOMPARE(w.Edit8->property("imeName").toString(), QStringLiteral("王码五笔型输入法86版"));
    }

    void controlsSitWhereTheLayoutPutsThem() {
        Tfenq_f& w = *f.window;
        // Geometries are relative to each widget's parent, which is why RadioButton1 and
        // RadioButton2 sit near 8,8 and Panel3 keeps its layout place 240,4 while hidden.
        const struct {
            QWidget* widget;
            QRect geometry;
        } places[] = {
            {w.Panel2, {0, 0, 462, 273}},      {w.Panel1, {24, 32, 185, 33}},
            {w.Edit1, {118, 72, 80, 21}},      {w.Edit2, {118, 96, 80, 21}},
            {w.Edit3, {118, 124, 80, 21}},     {w.Edit4, {118, 151, 80, 21}},
            {w.Edit5, {118, 177, 80, 21}},     {w.Edit6, {118, 203, 80, 21}},
            {w.Edit7, {118, 230, 80, 21}},     {w.Edit8, {328, 230, 100, 21}},
            {w.Button1, {256, 184, 75, 25}},   {w.Button2, {352, 184, 75, 25}},
            {w.Memo1, {240, 8, 217, 97}},      {w.Memo2, {248, 112, 201, 65}},
            {w.Panel3, {240, 4, 208, 160}},    {w.RadioButton1, {8, 8, 65, 17}},
            {w.RadioButton2, {96, 8, 73, 17}}, {w.label1, {25, 76, 88, 16}},
            {w.Label7, {25, 233, 80, 16}},     {w.Label13, {16, 110, 169, 13}},
        };
        // QCOMPARE stops at the first widget whose rectangle differs and reports both rectangles.
        for (const auto& p : places)
            QCOMPARE(p.widget->geometry(), p.geometry);
        // auto-sized labels keep their place, whatever width the font gives them
        QCOMPARE(w.Label8->pos(), QPoint(248, 233));
        QCOMPARE(w.Label4->pos(), QPoint(25, 154));
        QCOMPARE(w.Label9->pos(), QPoint(16, 8));
    }

    void keptOnScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("position");
        const QPoint designed(259, 119);
        // The window spans 259..721 across and 119..392 down, so a 1024 by 768 area holds it
        // unmoved.
        QTest::newRow("fits") << QRect(0, 0, 1024, 768) << designed;
        // This area ends exactly at the window's far edges, 259+462 = 721 and 119+273 = 392, so no
        // shift is needed.
        QTest::newRow("fits to the pixel") << QRect(0, 0, 721, 392) << designed;
        // Only 700 wide: the right edge would be 721, so x becomes 700 - 462 = 238 while y stays
        // at 119.
        QTest::newRow("scale 2 on 1400 x 1050") << QRect(0, 0, 700, 525) << QPoint(238, 119);
        // Only 300 high: y becomes 300 - 273 = 27.
        QTest::newRow("low screen") << QRect(0, 0, 1024, 300) << QPoint(259, 27);
        // The area starts at x = 300, so the window is pushed right to the area's left edge.
        QTest::newRow("panel on the left") << QRect(300, 0, 724, 768) << QPoint(300, 119);
        QTest::newRow("panel at the top") << QRect(0, 150, 1024, 618) << QPoint(259, 150);
        // Too small in both directions: the window goes to the area's top-left corner, 0,24.
        QTest::newRow("smaller than the window") << QRect(0, 24, 400, 200) << QPoint(0, 24);
    }

    void keptOnScreen() {
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        // The frame passed in is the designed one, at 259,119 with the fixed size 462 by 273.
        QCOMPARE(::keptOnScreen(QRect(259, 119, 462, 273), available), position);
    }

    void labelsAnnounceTheirBoxes() {
        Tfenq_f& w = *f.window;
        // A buddy makes the label's mnemonic move focus to its box; Label18 pairs with Edit12 in
        // the helper panel.
        QCOMPARE(w.label1->buddy(), w.Edit1);
        QCOMPARE(w.Label4->buddy(), w.Edit4);
        QCOMPARE(w.Label8->buddy(), w.Edit8);
        QCOMPARE(w.Label18->buddy(), w.Edit12);
    }

    void editBoxesTakeNoInputMethod() {
        Tfenq_f& w = *f.window;
        QTest::mouseDClick(w.Edit3, Qt::LeftButton); // the helper's four boxes too
        const QList<QLineEdit*> boxes = w.findChildren<QLineEdit*>();
        // Twelve boxes: Edit1 to Edit8 on the main panel and the helper's Edit9 to Edit12; pinning
        // the count means a new box cannot slip past the loop.
        QCOMPARE(boxes.size(), 12);
        for (QLineEdit* box : boxes) {
            box->setFocus();
            // Focus is confirmed first so the input-method check below is about this box and not
            // the one focused before.
            QCOMPARE(QGuiApplication::focusObject(), box);
            QVERIFY2(!focusTakesInputMethod(), qPrintable(box->objectName()));
        }
        // the boost box made editable again after gasoline
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton);
        // Edit4 is checked again after its enabled state has gone through the gasoline and diesel
        // clicks.
        w.Edit4->setFocus();
        QVERIFY(!focusTakesInputMethod());
    }

    // The texts the layout gives a red font are drawn in red, and only they.
    void redFontsAreDrawnRed_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("red");
        QTest::newRow("Label8 修正系数 X：") << "Label8" << true;
        QTest::newRow("Label18 Pw =") << "Label18" << true;
        QTest::newRow("Edit8") << "Edit8" << true;
        QTest::newRow("Edit12") << "Edit12" << true;
        QTest::newRow("Label16 kPa, beside Pw =") << "Label16" << false;
        QTest::newRow("Label9") << "Label9" << false;
        QTest::newRow("Edit9") << "Edit9" << false;
    }

    void redFontsAreDrawnRed() {
        QFETCH(QString, control);
        QFETCH(bool, red);
        Tfenq_f& w = *f.window;
        // The double click opens the helper panel so that Label18, Edit9 and Edit12 are visible
        // and can be grabbed.
        QTest::mouseDClick(w.Edit3, Qt::LeftButton);
        // A long number gives each of these boxes enough drawn text to count pixels in.
        for (QLineEdit* box : {static_cast<QLineEdit*>(w.Edit8), static_cast<QLineEdit*>(w.Edit9),
                               static_cast<QLineEdit*>(w.Edit12)})
            box->setText("1.00381402683258");
        auto* widget = w.findChild<QWidget*>(control);
        // A hidden widget grabs without its text, so visibility is required before counting.
        QVERIFY(widget && widget->isVisible());
        const QImage image = widget->grab().toImage();
        int redPixels = 0, textPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red means the red channel beats the larger of green and blue by more than 100,
                // e.g. 200,40,40 gives 160 and counts; a dark grey 50,50,50 gives 0 and counts as
                // text instead.
                if (c.red() - qMax(c.green(), c.blue()) > 100)
                    ++redPixels;
                else if (c.lightness() < 110)
                    ++textPixels; // dark, not red: black text (or a dark frame line)
            }
        if (red) {
            // At least ten red pixels, with the count printed on failure.
            QVERIFY2(redPixels >= 10, qPrintable(QString::number(redPixels)));
            // A label must draw no dark pixels at all, so its whole text is red; line edits are
            // let off this rule because their frame lines are dark.
            if (qobject_cast<QLabel*>(widget))
                QCOMPARE(textPixels, 0);
        } else {
            QCOMPARE(redPixels, 0);
        }
    }

    void menusHoldTheirEntries() {
        Tfenq_f& w = *f.window;
        // Compared as ordered lists, so both the entries and their order in each menu are fixed.
        QCOMPARE(w.PopupMenu1->actions(), (QList<QAction*>{w.N1, w.N2, w.N3, w.N4}));
        QCOMPARE(w.PopupMenu2->actions(), (QList<QAction*>{w.N5, w.N6}));
        QVERIFY(w.N3->isSeparator());
        QCOMPARE(w.N2->text(), QStringLiteral("计算器"));
        QCOMPARE(w.N4->text(), QStringLiteral("退出"));
        // With Qt::CustomContextMenu a right click emits customContextMenuRequested instead of
        // showing a default menu.
        QCOMPARE(w.Panel2->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(w.Memo1->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // N3 draws exactly what a bare separator draws in the same menu: a line, no "-".
    void separatorIsABareLine() {
        Tfenq_f& w = *f.window;
        // The reference menu carries the same texts, so it is as wide as PopupMenu1 and the two
        // separator rows get the same size.
        QMenu bare(&w);
        bare.addAction(w.N1->text());
        bare.addAction(w.N2->text());
        QAction* line = bare.addSeparator();
        bare.addAction(w.N4->text());
        // Pops the menu at 0,0, waits until it is exposed, grabs it and crops to the entry's
        // rectangle; an unexposed menu yields a null image.
        const auto picture = [](QMenu* menu, QAction* entry) {
            menu->popup(QPoint(0, 0));
            if (!QTest::qWaitForWindowExposed(menu))
                return QImage();
            const QImage all = menu->grab().toImage();
            const QImage part = all.copy(menu->actionGeometry(entry));
            menu->close();
            return part;
        };
        const QImage n3 = picture(w.PopupMenu1, w.N3);
        const QImage reference = picture(&bare, line);
        // Only the reference is checked for null; a null image for N3 fails the size comparison
        // that follows.
        QVERIFY(!reference.isNull());
        QCOMPARE(n3.size(), reference.size());
        QVERIFY(n3 == reference);
    }

    void tabWalksTheLayoutOrder() {
        Tfenq_f& w = *f.window;
        w.Edit1->setFocus();
        QStringList walk{focusName()};
        // Thirteen tabs from Edit1 must arrive back at Edit1, which shows the chain is closed; the
        // hidden helper boxes are not in it, and only the checked RadioButton2 of the radio pair
        // takes a stop.
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << focusName();
        }
        QCOMPARE(walk, (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
                                    "Button1", "Button2", "Edit8", "RadioButton2", "Memo1", "Memo2",
                                    "Edit1"}));
    }

    void calculates_data() {
        QTest::addColumn<bool>("gasoline");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("X");
        // Indices follow fill: t, P, Pw, r, Vh, n, Gf.
        const QStringList worked{"35", "97", "2.5", "1", "6.5", "2200", "25"};
        QStringList charged = worked;
        // Only the boost ratio r changes, 1 to 1.8.
        charged[3] = "1.8";
        // Diesel factors are expected with eight decimals, while gasoline ones appear in a shorter
        // general form, as 1.07856106758118 or a bare 1 at the reference state.
        QTest::newRow("diesel, naturally aspirated") << false << worked << "1.06896603";
        QTest::newRow("diesel, charged") << false << charged << "1.02492762";
        QTest::newRow("gasoline") << true << worked << "1.07856106758118";
        const QStringList reference{"25", "100", "1", "1", "2", "3000", "20"};
        QTest::newRow("diesel at reference") << false << reference << "1.00000000";
        QTest::newRow("gasoline at reference") << true << reference << "1";
        QStringList absoluteZero = worked;
        absoluteZero[0] = "-273";
        // t = -273 drives the diesel factor to 0.00000000 without raising an error.
        QTest::newRow("diesel, zero factor") << false << absoluteZero << "0.00000000";
        // Surrounding blanks, a leading plus, a trailing point and an exponent must all parse to
        // the worked values and give the same factor.
        QTest::newRow("blanks and signs")
            << false << QStringList{" +35 ", "97.", "2.5e0", "1", "6.5", "2200", "25"}
            << "1.06896603";
    }

    void calculates() {
        QFETCH(bool, gasoline);
        QFETCH(QStringList, values);
        QFETCH(QString, X);
        fill(values); // the r box is typed while enabled, as for a diesel engine
        chooseGasoline(gasoline);
        calculate();
        QCOMPARE(f.window->Edit8->text(), X);
        // mid(5) skips the five lines Memo2 starts with; a calculation appends four lines after
        // them.
        QCOMPARE(
            lines(f.window->Memo2).mid(5),
            (QStringList{"", "主要公式:", "校正有效功率：Peo=X*Pe", "校正有效扭矩：Meo=X*Me"}));
        QVERIFY(f.desktop.errors.isEmpty());
        QVERIFY(f.desktop.messages.isEmpty());
    }

    void twoPressesAppendEightLines() {
        fill({"35", "97", "2.5", "1", "6.5", "2200", "25"});
        calculate();
        calculate();
        // The five starting blocks plus four per press.
        QCOMPARE(f.window->Memo2->blockCount(), 5 + 8);
    }

    void failures_data() {
        QTest::addColumn<bool>("gasoline");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("error");
        const QStringList ok{"35", "97", "2.5", "1", "6.5", "2200", "25"};
        // Copies the valid row and replaces the value at index i, so each row breaks exactly one
        // input.
        auto with = [&](int i, const QString& v) {
            QStringList l = ok;
            l[i] = v;
            return l;
        };
        // With every box empty the first value parsed fails, and its text in the message is ''.
        QTest::newRow("all empty")
            << false << QStringList(7) << "'' is not a valid floating point value.";
        QTest::newRow("P = Pw") << false << with(2, "97") << "Floating point division by zero.";
        QTest::newRow("P < Pw, gasoline")
            << true << with(2, "98") << "Invalid floating point operation.";
        QTest::newRow("Vh = 0") << false << with(4, "0") << "Floating point division by zero.";
        QTest::newRow("P too large") << false << with(1, "1e39") << "Floating point overflow.";
        QTest::newRow("t below absolute zero")
            << false << with(0, "-300") << "Invalid floating point operation.";
        QTest::newRow("bad speed")
            << false << with(5, "2,200") << "'2,200' is not a valid floating point value.";
        QTest::newRow("gasoline, empty r")
            << true << with(3, "") << "'' is not a valid floating point value.";
    }

    void failures() {
        QFETCH(bool, gasoline);
        QFETCH(QStringList, values);
        QFETCH(QString, error);
        Tfenq_f& w = *f.window;
        // A marker text in Edit8 shows whether a failed calculation wrote any factor.
        typeInto(w.Edit8, "earlier");
        fill(values);
        chooseGasoline(gasoline);
        calculate();
        QCOMPARE(f.desktop.errors, QStringList{error});
        QCOMPARE(w.Edit8->text(), QStringLiteral("earlier"));
        // No lines are appended to Memo2 when the calculation fails.
        QCOMPARE(w.Memo2->blockCount(), 5);

        // the window goes on working
        chooseGasoline(false);
        fill({"35", "97", "2.5", "1", "6.5", "2200", "25"});
        calculate();
        QCOMPARE(w.Edit8->text(), QStringLiteral("1.06896603"));
        // Still exactly one error: the recovery run reports nothing.
        QCOMPARE(f.desktop.errors.size(), 1);
    }

    void boostBelowOneWarnsForEitherEngine() {
        Tfenq_f& w = *f.window;
        const QString warning =
            QStringLiteral("非增压柴油机r=1；增压柴油机r>1！双击\"增压比\"查看相关信息");
        fill({"35", "97", "2.5", "0.5", "6.5", "2200", "25"});
        chooseGasoline(true);
        calculate();
        QCOMPARE(f.desktop.messages, QStringList{warning});
        // The warning does not stop the gasoline calculation, and r = 0.5 gives the same factor as
        // r = 1 in the gasoline row above.
        QCOMPARE(w.Edit8->text(), QStringLiteral("1.07856106758118"));

        // a diesel engine below unity boost gets no factor at all
        chooseGasoline(false);
        typeInto(w.Edit8, "earlier");
        const int before = w.Memo2->blockCount();
        calculate();
        // Messages accumulate over the slot, so the second warning comes on top of the first.
        QCOMPARE(f.desktop.messages, (QStringList{warning, warning}));
        QCOMPARE(w.Edit8->text(), QStringLiteral("earlier"));
        QCOMPARE(w.Memo2->blockCount(), before);
        QVERIFY(f.desktop.errors.isEmpty());
    }

    void badTemperatureIsReportedAfterTheWarning_data() {
        QTest::addColumn<bool>("gasoline");
        QTest::newRow("gasoline") << true;
        QTest::newRow("diesel") << false;
    }

    void badTemperatureIsReportedAfterTheWarning() {
        QFETCH(bool, gasoline);
        Tfenq_f& w = *f.window;
        typeInto(w.Edit8, "earlier");
        // r = 0.99 sets off the boost warning before the bad temperature text is parsed.
        fill({"hot", "97", "2.5", "0.99", "6.5", "2200", "25"});
        chooseGasoline(gasoline);
        calculate();
        // The log keeps both kinds of box in the order shown, each with a "message: " or "error: "
        // prefix.
        QCOMPARE(f.desktop.log.size(), 2);
        QVERIFY(f.desktop.log[0].startsWith("message: "));
        QCOMPARE(f.desktop.log[1],
                 QStringLiteral("error: 'hot' is not a valid floating point value."));
        QCOMPARE(w.Edit8->text(), QStringLiteral("earlier"));
        QCOMPARE(w.Memo2->blockCount(), 5);
    }

    void boostOfOneAfterRoundingBringsNoWarning() {
        // r just under one is taken as one: no warning and the naturally aspirated diesel factor.
        fill({"35", "97", "2.5", "0.99999999", "6.5", "2200", "25"});
        calculate();
        QVERIFY(f.desktop.messages.isEmpty());
        QCOMPARE(f.window->Edit8->text(), QStringLiteral("1.06896603"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
