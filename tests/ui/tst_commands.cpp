// Keyboard flow, engine type, context-menu commands, information boxes and exit.

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "window_fixture.h"

namespace {

// The thank-you text the exit paths must show through showMessage before terminateApplication; it
// is compared exactly, so any change to the window's wording must be copied here.
const QString kThanks = QStringLiteral("谢谢使用！多提宝贵意见！ Mirelto--2004/07");

// Sends the key to whichever widget has the focus at that moment, so each call follows focus moves
// made by the previous one.
void pressEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    // Types each value into the focused box and presses Enter after it.
    QStringList typeAndEnter(const QStringList& values) {
        // Records the focus before each value and once after the last, so N values give N+1 names,
        // and the last name shows where the final Enter sent the focus.
        QStringList visited;
        for (const QString& v : values) {
            visited << focusName();
            QTest::keyClicks(QApplication::focusWidget(), v);
            pressEnter();
        }
        visited << focusName();
        return visited;
    }

private slots:
    // QtTest runs init and cleanup around every test function and every data row, so each case
    // starts with a newly opened window and an empty desktop log.
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void keyboardOnlyDiesel() {
        Tfenq_f& w = *f.window;
        QCOMPARE(focusName(), QStringLiteral("Edit1")); // the first box has the focus at start
        // Seven values fill Edit1 to Edit7 in the diesel layout, where the boost box Edit4 is
        // enabled and takes part in the Enter chain.
        const QStringList visited = typeAndEnter({"35", "97", "2.5", "1", "6.5", "2200", "25"});
        QCOMPARE(visited, (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                                       "Edit7", "Button1"}));
        QCOMPARE(w.Edit1->text(), QStringLiteral("35")); // Enter never reached the box
        pressEnter();                                    // a focused button is pressed by Enter
        QCOMPARE(w.Edit8->text(), QStringLiteral("1.06896603"));
    }

    void keyboardOnlyGasoline() {
        Tfenq_f& w = *f.window;
        for (int i = 0; i < 10; ++i) // Edit1 ... Edit8, then the checked radio button
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("RadioButton2"));
        // Left arrow moves the check within the exclusive group to RadioButton1, which switches to
        // gasoline and disables Edit4.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(!w.Edit4->isEnabled());
        for (int i = 0; i < 3; ++i) // the memos, then round to the first box
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        typeInto(w.Edit4, "1"); // disabled: typing does nothing
        QCOMPARE(w.Edit4->text(), QString());
        // Setting the text directly gets past the disabled state that blocked typing, so the
        // gasoline run starts with the boost value that a diesel run would leave.
        w.Edit4->setText("1"); // the value a diesel run left behind
        // Only six values are typed: the Enter chain skips the disabled Edit4, and the expected
        // focus list below has no Edit4.
        const QStringList visited = typeAndEnter({"35", "97", "2.5", "6.5", "2200", "25"});
        QCOMPARE(visited,
                 (QStringList{"Edit1", "Edit2", "Edit3", "Edit5", "Edit6", "Edit7", "Button1"}));
        pressEnter();
        QCOMPARE(w.Edit8->text(), QStringLiteral("1.07856106758118"));
    }

    void enterIsSwallowedInTheMainBoxesButPassedOnInTheHelper() {
        Tfenq_f& w = *f.window;
        // The spy shows that a main box handles Enter itself: no returnPressed is emitted, but the
        // focus still moves to the next box.
        QSignalSpy mainBox(w.Edit2, &QLineEdit::returnPressed);
        w.Edit2->setFocus();
        pressEnter();
        QCOMPARE(mainBox.count(), 0);
        QCOMPARE(focusName(), QStringLiteral("Edit3"));

        // The double-click on Edit3 opens the helper boxes Edit9 to Edit11 used below.
        QTest::mouseDClick(w.Edit3, Qt::LeftButton);
        QSignalSpy helperBox(w.Edit9, &QLineEdit::returnPressed);
        w.Edit9->setFocus();
        const QStringList visited = typeAndEnter({"25", "20", "50"});
        QCOMPARE(visited, (QStringList{"Edit9", "Edit10", "Edit11", "Button3"}));
        // Only Edit9 is spied, and it emitted once, so the helper boxes let Enter reach the line
        // edit before moving the focus on.
        QCOMPARE(helperBox.count(), 1); // the box still processed its Enter
        pressEnter();                   // presses the helper's calculate button, the focus stays
        QCOMPARE(w.Edit12->text(), QStringLiteral("1.00381402683258"));
        QCOMPARE(focusName(), QStringLiteral("Button3"));
    }

    // Only a plain Enter (Shift allowed) is the Enter of the key-press handlers.
    void enterWithCtrlOrAltIsNoEnter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focusAfter");
        // Three presses move the focus: plain Return, keypad Enter and either one with Shift. Any
        // press with Ctrl or Alt counts as no Enter and leaves the focus where it was.
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
            bool moves;
        } presses[] = {
            {"Return", Qt::Key_Return, Qt::NoModifier, true},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
            {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true},
            {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, true},
            {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
            {"Alt+Return", Qt::Key_Return, Qt::AltModifier, false},
            {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false},
            {"Alt+keypad Enter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, false},
            {"Ctrl+Shift+Return", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, false},
        };
        // Each press is tried in a main box and in a helper box, so nine presses give eighteen
        // rows, each expecting either the next box or the same box.
        for (const auto& p : presses) {
            QTest::addRow("main box, %s", p.name)
                << "Edit2" << p.key << int(p.modifiers) << (p.moves ? "Edit3" : "Edit2");
            QTest::addRow("helper box, %s", p.name)
                << "Edit10" << p.key << int(p.modifiers) << (p.moves ? "Edit11" : "Edit10");
        }
    }

    void enterWithCtrlOrAltIsNoEnter() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusAfter);
        Tfenq_f& w = *f.window;
        // The helper boxes must be open, because half of the rows use Edit10.
        QTest::mouseDClick(w.Edit3, Qt::LeftButton);
        auto* edit = w.findChild<QLineEdit*>(box);
        edit->setFocus();
        // The data columns hold key and modifiers as int, so they are cast back to the Qt enum
        // types before the key is sent.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(focusName(), focusAfter);
        QCOMPARE(edit->text(), QString()); // no character reached the box either way
        // An empty log means no dialog, program start or exit was triggered by any of these
        // presses.
        QVERIFY(f.desktop.log.isEmpty());
    }

    void enterInBoxesWithoutHandlerStays() {
        Tfenq_f& w = *f.window;
        QTest::mouseDClick(w.Edit3, Qt::LeftButton);
        // These boxes have no Enter handler: Edit8 and Edit12 keep the focus after Enter, and the
        // memos get the key as normal text editing.
        for (QWidget* box : {static_cast<QWidget*>(w.Edit8), static_cast<QWidget*>(w.Edit12),
                             static_cast<QWidget*>(w.Memo1), static_cast<QWidget*>(w.Memo2)}) {
            box->setFocus();
            pressEnter();
            QCOMPARE(focusName(), box->objectName());
        }
        QVERIFY(f.desktop.log.isEmpty());
        // One Enter adds one block, so a count of seven means Memo1 held six blocks before the key
        // press.
        QCOMPARE(w.Memo1->blockCount(), 7); // the memo took the Enter as a line break
    }

    void engineTypeSwitchesTheBoostBox() {
        Tfenq_f& w = *f.window;
        typeInto(w.Edit4, "1.5");
        // The editable background is saved so it can be checked again after the box has been
        // disabled and enabled again.
        const QColor editable = w.Edit4->palette().color(QPalette::Active, QPalette::Base);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        QVERIFY(!w.Edit4->isEnabled());
        QVERIFY(w.Edit4->isReadOnly());
        // While disabled, the box's base colour must match the application palette's window colour
        // for that widget, and its text is kept.
        QCOMPARE(w.Edit4->palette().color(QPalette::Active, QPalette::Base),
                 QApplication::palette(w.Edit4).color(QPalette::Active, QPalette::Window));
        QCOMPARE(w.Edit4->text(), QStringLiteral("1.5"));
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton);
        QVERIFY(w.Edit4->isEnabled());
        QVERIFY(!w.Edit4->isReadOnly());
        QCOMPARE(w.Edit4->palette().color(QPalette::Active, QPalette::Base), editable);
        QCOMPARE(w.Edit4->text(), QStringLiteral("1.5"));
        w.Edit4->setFocus(); // editable again, and still without an input method
        QVERIFY(!focusTakesInputMethod());
    }

    void clickingTheCheckedButtonRunsNothing() {
        Tfenq_f& w = *f.window;
        // The test relies on the engine handler running only when the checked button changes;
        // clicking the already checked RadioButton2 leaves the manual change in place.
        w.Edit4->setEnabled(false); // would be undone if the handler ran
        QTest::mouseClick(w.RadioButton2, Qt::LeftButton);
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(!w.Edit4->isEnabled());
    }

    void onlyTheCheckedRadioButtonIsATabStop() {
        Tfenq_f& w = *f.window;
        // After the click RadioButton1 is the checked one, so Tab goes to it from Edit8, and the
        // next Tab leaves the group for Memo1 and skips RadioButton2.
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.Edit8->setFocus();
        QTest::keyClick(w.Edit8, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("RadioButton1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Memo1"));
    }

    void informationBoxes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // N1 and N5 are actions found by object name, and Label4 is opened by a double-click
        // instead. The texts are compared exactly, trailing newlines included.
        QTest::newRow("help")
            << "N1"
            << "程序说明"
            << "根据QC/T524-1999及有关资料编写，采用等油量法对功率及扭矩进行修正!\n"
               "适用于发动机全负荷的工况。注：进气温度t应在10~40℃范围内，进气\n"
               "干空气压应在80~110kPa范围内，试验时应采取措施或选择适当的时间。\n"
               "默认为四冲程发动机，如为二冲程，则耗油量Gf的值输入一半。\n";
        QTest::newRow("factor") << "N5"
                                << "修正系数说明"
                                << "修正系数X应在0.9~1.1的范围内，如果超出，\n"
                                   "应在试验报告及试验曲线上注明实际进气状态。\n";
        QTest::newRow("boost") << "Label4"
                               << "增压比r说明"
                               << "增压比r=Pb/Pa,即压气机出口压力Pb与进口压力Pa之比。\n"
                                  "非增压柴油机r=1；涡轮增压柴油机r>1\n"
                                  "\n"
                                  "通常，Pb≤0.17MPa的增压称为低增压；\n"
                                  "0.17Mpa<Pb≤0.25MPa的增压称为中增压：\n"
                                  "0.25Mpa<Pb≤0.35MPa的增压称为高增压：\n"
                                  "Pb>0.35MPa的增压称为超高增压：\n";
    }

    void informationBoxes() {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        Tfenq_f& w = *f.window;
        if (command == "Label4")
            QTest::mouseDClick(w.Label4, Qt::LeftButton);
        else
            w.findChild<QAction*>(command)->trigger();
        // Exactly one box must be recorded, owned by the main window, with the caption and text
        // from the data row.
        QCOMPARE(f.desktop.information.size(), 1);
        QCOMPARE(f.desktop.information[0].owner, &w);
        QCOMPARE(f.desktop.information[0].caption, caption);
        QCOMPARE(f.desktop.information[0].text, text);
    }

    void calculatorIsTheFirstOneFound() {
        // With both xcalc and kcalc available kcalc is returned, so kcalc is checked first. When
        // no candidate is found the result is an empty string.
        QCOMPARE(calculatorProgram([](const QString& p) { return p == "xcalc" || p == "kcalc"; }),
                 QStringLiteral("kcalc"));
        QCOMPARE(calculatorProgram([](const QString& p) { return p == "xcalc"; }),
                 QStringLiteral("xcalc"));
        QCOMPARE(calculatorProgram([](const QString&) { return false; }), QString());
    }

    void calculatorMenuEntryStartsIt() {
        f.window->N2->trigger();
        // With no arguments the result depends on the machine running the test, so the expected
        // list of started programs is worked out from it: one entry or none.
        const QString program = calculatorProgram();
        QCOMPARE(f.desktop.startedPrograms,
                 program.isEmpty() ? QStringList{} : QStringList{program});
        // When no calculator is found, the menu entry starts nothing and reports no error.
        QVERIFY(f.desktop.errors.isEmpty()); // and nothing is said when there is none
    }

    void exitPathsThankThenTerminate_data() {
        QTest::addColumn<QString>("path");
        // Four exit paths are checked: the button, two menu actions and the Alt+X mnemonic. Each
        // must log the thank-you message and then exactly one termination.
        QTest::newRow("button") << "Button2";
        QTest::newRow("main menu") << "N4";
        QTest::newRow("memo menu") << "N6";
        QTest::newRow("mnemonic") << "Alt+X";
    }

    void exitPathsThankThenTerminate() {
        QFETCH(QString, path);
        Tfenq_f& w = *f.window;
        if (path == "Button2")
            QTest::mouseClick(w.Button2, Qt::LeftButton);
        else if (path == "Alt+X")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        else
            w.findChild<QAction*>(path)->trigger();
        // a mnemonic animates the button press before it clicks
        QTRY_COMPARE(f.desktop.log, (QStringList{"message: " + kThanks, "terminate"}));
    }

    void closeBoxEndsWithoutThanks() {
        // Closing the window directly sends no message and makes no terminate call, so the log
        // stays empty.
        f.window->close();
        QVERIFY(f.desktop.log.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
