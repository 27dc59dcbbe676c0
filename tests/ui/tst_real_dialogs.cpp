// The real dialogs of the desktop services, and the real event loop: a watcher
// answers each modal box the way a user would, after recording what it showed.

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "fenq_p.h"

namespace {

// One modal dialog as the watcher saw it just before answering it.
struct SeenBox {
    QString kind; // the dialog's object name
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The dialog's parent widget; null for a top-level dialog.
    QWidget* owner = nullptr;
    // Centre of the dialog's geometry, which for a top-level dialog is in screen coordinates.
    QPoint centre;
    // textArea and font are filled only for dialogs that are not QMessageBox, and come from the
    // last QLabel found.
    QRect textArea; // the message dialog's label, as laid out
    QFont font;
};

// Polls every 10 ms; a modal dialog runs its own nested event loop, so the timer still fires while
// the desktop service call blocks, and that call returns only after the watcher has answered.
class ModalWatcher {
public:
    ModalWatcher() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    QList<SeenBox> seen;

private:
    void answer() {
        // Anything other than a visible QDialog is left alone and looked at again on the next
        // tick.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        SeenBox box;
        box.kind = dialog->objectName();
        box.caption = dialog->windowTitle();
        box.owner = dialog->parentWidget();
        box.centre = dialog->geometry().center();
        if (auto* m = qobject_cast<QMessageBox*>(dialog)) {
            box.text = m->text();
            box.icon = m->icon();
        } else {
            // Label texts are joined in findChildren order, while textArea and font keep the last
            // label's values, so they describe the dialog only when it has a single label.
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                box.text += label->text();
                box.textArea = label->contentsRect();
                box.font = label->font();
            }
        }
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        for (const QPushButton* b : buttons)
            box.buttons << b->text();
        seen << box;
        // The first button in findChildren order is clicked; a dialog with no push buttons is
        // rejected instead.
        if (!buttons.isEmpty())
            buttons.first()->click();
        else
            dialog->reject();
    }
    QTimer timer_;
};

} // namespace

class RealDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The captions below are compared with "Fenquar" once this name is set.
    void initTestCase() { QApplication::setApplicationName(kApplicationTitle); }

    void errorBox() {
        ModalWatcher watcher;
        desktopServices().showError("Floating point overflow.");
        // Exactly one record: the call blocked until its box was answered and opened no second
        // box.
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        QCOMPARE(box.caption, QStringLiteral("Fenquar"));
        QCOMPARE(box.text, QStringLiteral("Floating point overflow."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
    }

    void messageDialogIsCentredWithOneOk() {
        ModalWatcher watcher;
        desktopServices().showMessage("请重新计算输入进气温度t及水蒸汽分压Pw");
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        QCOMPARE(box.kind, QStringLiteral("MessageDialog"));
        QCOMPARE(box.caption, QStringLiteral("Fenquar"));
        QCOMPARE(box.text, QStringLiteral("请重新计算输入进气温度t及水蒸汽分压Pw"));
        QCOMPARE(box.buttons, QStringList{"OK"});
        // No owner: the message dialog is top-level and centres on the primary screen.
        QCOMPARE(box.owner, nullptr);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // A Manhattan distance up to 4 pixels allows for rounding when the dialog is centred.
        QVERIFY((box.centre - screenCentre).manhattanLength() <= 4);
    }

    // The message dialog wraps at half the screen's width, never narrower.
    void messageDialogWrapsAtHalfTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitsHalfTheScreen");
        QTest::newRow("thanks") << QStringLiteral("谢谢使用！多提宝贵意见！ Mirelto--2004/07")
                                << true;
        QTest::newRow("boost warning")
            << QStringLiteral("非增压柴油机r=1；增压柴油机r>1！双击\"增压比\"查看相关信息") << true;
        QTest::newRow("longer than half the screen")
            << QStringLiteral("请重新计算输入进气温度t及水蒸汽分压Pw").repeated(4) << false;
    }

    void messageDialogWrapsAtHalfTheScreen() {
        QFETCH(QString, text);
        QFETCH(bool, fitsHalfTheScreen);
        ModalWatcher watcher;
        desktopServices().showMessage(text);
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        const QFontMetrics metrics(box.font);
        // Half the available width of the primary screen is the wrap limit.
        const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
        const int oneLine = metrics.horizontalAdvance(text);
        QCOMPARE(oneLine <= half, fitsHalfTheScreen); // the screen is as the case needs
        // The label holds one line when it is less than two line spacings tall.
        const bool onOneLine = box.textArea.height() < 2 * metrics.lineSpacing();
        QCOMPARE(onOneLine, fitsHalfTheScreen);
        if (fitsHalfTheScreen)
            QVERIFY2(box.textArea.width() >= oneLine,
                     qPrintable(QStringLiteral("%1 < %2").arg(box.textArea.width()).arg(oneLine)));
        else
            QVERIFY(box.textArea.width() <= half);
    }

    void informationBoxIsOwnedByTheWindow() {
        Tfenq_f window;
        window.show();
        ModalWatcher watcher;
        window.N5->trigger();
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        QCOMPARE(box.caption, QStringLiteral("修正系数说明"));
        // owner is the dialog's parent widget, so this box is tied to the window and not
        // top-level.
        QCOMPARE(box.owner, &window);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(box.text.startsWith(QStringLiteral("修正系数X应在0.9~1.1的范围内")));
    }

    void aFailureShowsTheErrorBoxAndTheWindowGoesOn() {
        Tfenq_f window;
        window.show();
        ModalWatcher watcher;
        window.Edit8->setText("earlier");
        // With every box still empty the first value fails to parse and the error box appears.
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].kind, QStringLiteral("ErrorBox"));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("'' is not a valid floating point value."));
        QCOMPARE(window.Edit8->text(), QStringLiteral("earlier"));

        const QStringList values{"35", "97", "2.5", "1.8", "6.5", "2200", "25"};
        QLineEdit* boxes[] = {window.Edit1, window.Edit2, window.Edit3, window.Edit4,
                              window.Edit5, window.Edit6, window.Edit7};
        for (int i = 0; i < 7; ++i)
            boxes[i]->setText(values[i]);
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        QCOMPARE(window.Edit8->text(), QStringLiteral("1.02492762"));
        // Still one record: the second, valid calculation opened no dialog.
        QCOMPARE(watcher.seen.size(), 1);
    }

    void exitThanksThenEndsTheEventLoop() {
        Tfenq_f window;
        window.show();
        ModalWatcher watcher;
        // Queued so the click happens after exec below has started the loop.
        QTimer::singleShot(0, window.Button2, [&] { window.Button2->click(); });
        QTimer::singleShot(20000, [] { QApplication::exit(99); }); // a hang fails, not blocks
        // 0 rather than 99 means the window ended the loop itself after the thanks box was
        // answered.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, QStringLiteral("谢谢使用！多提宝贵意见！ Mirelto--2004/07"));
    }

    void closeBoxEndsTheEventLoopSilently() {
        auto* window = new Tfenq_f;
        // WA_DeleteOnClose frees the heap window on close, so no delete follows.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        ModalWatcher watcher;
        QTimer::singleShot(0, window, [window] { window->close(); });
        QTimer::singleShot(20000, [] { QApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        // Closing by the close box shows no dialog at all.
        QVERIFY(watcher.seen.isEmpty());
    }
};

QTEST_MAIN(RealDialogsTest)
#include "tst_real_dialogs.moc"
