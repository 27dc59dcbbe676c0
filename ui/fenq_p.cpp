/*
 * Implements the main window. The constructor sets up the form, fixes its size and places it, then
 * wires every signal through guarded, so that an exception from a handler goes to the error box
 * instead of the event loop. The correction-factor and vapour-pressure handlers pass the boxes'
 * raw texts and the locale's number format to the calc functions and write back the text those
 * functions return. The helper panel runs in three steps: a double click on Edit3 opens it with
 * Edit1's value, Button3 computes into Edit12, and Button4 closes it and copies the results back
 * into Edit3 and Edit1.
 */
#include "fenq_p.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <exception>
#include <utility>

#include "appearance.h"
#include "calc/correction.h"
#include "calc/faults.h"
#include "calc/vapour.h"
#include "events.h"

namespace {

// Where the vapour-pressure helper opens over the window.
constexpr int kHelperLeft = 240;
// These are window coordinates for Panel3. The panel's height is not set here; it keeps the height
// the layout gives it.
constexpr int kHelperTop = 108;
constexpr int kHelperWidth = 208;

// This warning is shown only when calc::correctionFactor calls the callback it is given.
const QString kBoostWarning =
    QStringLiteral("非增压柴油机r=1；增压柴油机r>1！双击\"增压比\"查看相关信息");
const QString kRecomputeHint = QStringLiteral("请重新计算输入进气温度t及水蒸汽分压Pw");
const QString kThanks = QStringLiteral("谢谢使用！多提宝贵意见！ Mirelto--2004/07");
const QStringList kFormulaLines = {QString(), QStringLiteral("主要公式:"),
                                   QStringLiteral("校正有效功率：Peo=X*Pe"),
                                   QStringLiteral("校正有效扭矩：Meo=X*Me")};

struct InformationBox {
    QString caption;
    QStringList lines;
};

const InformationBox kHelpBox{
    QStringLiteral("程序说明"),
    {QStringLiteral("根据QC/T524-1999及有关资料编写，采用等油量法对功率及扭矩进行修正!"),
     QStringLiteral("适用于发动机全负荷的工况。注：进气温度t应在10~40℃范围内，进气"),
     QStringLiteral("干空气压应在80~110kPa范围内，试验时应采取措施或选择适当的时间。"),
     QStringLiteral("默认为四冲程发动机，如为二冲程，则耗油量Gf的值输入一半。")}};

const InformationBox kFactorBox{QStringLiteral("修正系数说明"),
                                {QStringLiteral("修正系数X应在0.9~1.1的范围内，如果超出，"),
                                 QStringLiteral("应在试验报告及试验曲线上注明实际进气状态。")}};

const InformationBox kBoostBox{
    QStringLiteral("增压比r说明"),
    {QStringLiteral("增压比r=Pb/Pa,即压气机出口压力Pb与进口压力Pa之比。"),
     QStringLiteral("非增压柴油机r=1；涡轮增压柴油机r>1"), QString(),
     QStringLiteral("通常，Pb≤0.17MPa的增压称为低增压；"),
     QStringLiteral("0.17Mpa<Pb≤0.25MPa的增压称为中增压："),
     QStringLiteral("0.25Mpa<Pb≤0.35MPa的增压称为高增压："),
     QStringLiteral("Pb>0.35MPa的增压称为超高增压：")}};

// Each line ends with a line break, the last one included.
QString boxText(const InformationBox& box) {
    // For example, lines {"a", "b"} give "a\nb\n".
    return box.lines.join(u'\n') + u'\n';
}

// A handler's figure is shown from its first digit, as a freshly filled box
// shows it; QLineEdit::setText alone leaves the cursor, and so the view, at
// the end, and a 15-digit Pw in its 70-pixel box would lose its leading digits.
void writeText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Delegates to the main constructor with the process-wide Qt services.
Tfenq_f::Tfenq_f(QWidget* parent) : Tfenq_f(desktopServices(), parent) {}

Tfenq_f::Tfenq_f(DesktopServices& desktop, QWidget* parent)
    : QWidget(parent), desktop_(desktop), numberFormat_(desktop.numberFormat()) {
    // The substitution is installed only once per process, however many windows are built, because
    // of the static guard inside installFontSubstitutes.
    installFontSubstitutes();
    setupUi(this);
    // a fixed window: system menu, minimise and close, no maximise
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Freezes the size the form gave the window in setupUi. This must come before placeAsDesigned,
    // which keeps a rectangle of this size on screen.
    setFixedSize(size());
    // At this point there is no native window yet, so no frame is counted. showEvent places the
    // window a second time once the frame is known.
    placeAsDesigned(this);
    applyFormAppearance(this);
    tabStopOnCheckedRadio(Panel1);
    // Runs last, so that the appearance and focus policies set above are already in place before
    // any handler can fire.
    bindEvents();
}

void Tfenq_f::showEvent(QShowEvent* event) {
    // again now that the native window knows its frame; later shows keep
    // wherever the user has moved the window
    if (!shownOnce_) {
        shownOnce_ = true;
        placeAsDesigned(this);
    }
    QWidget::showEvent(event);
}

template <typename Body> void Tfenq_f::guarded(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        // The message of the exception is assumed to be UTF-8. calc::errorBoxText shapes it before
        // it reaches the error box.
        desktop_.showError(fromUtf8(::calc::errorBoxText(e.what())));
    } catch (...) {
        desktop_.showError(fromUtf8(::calc::errorBoxText("Unknown failure")));
    }
}

void Tfenq_f::bindEvents() {
    using Handler = void (Tfenq_f::*)(QObject*);
    using KeyHandler = void (Tfenq_f::*)(QObject*, QChar&);

    const std::pair<QAbstractButton*, Handler> clicks[] = {
        {Button1, &Tfenq_f::Button1Click},
        {Button3, &Tfenq_f::Button3Click},
        {Button4, &Tfenq_f::Button4Click},
    };
    // The member pointer is captured by value, the clicked signal's bool is ignored, and the
    // handler receives the button as its sender.
    for (auto [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this,
                [this, button, handler] { guarded([&] { (this->*handler)(button); }); });

    // runs when a radio button becomes checked, not when the checked one is clicked again
    for (QAbstractButton* radio :
         {static_cast<QAbstractButton*>(RadioButton1), static_cast<QAbstractButton*>(RadioButton2)})
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool checked) {
            // A change of selection emits toggled on both radio buttons, on one with false and on
            // the other with true. Filtering on true runs the handler once for each change.
            if (checked)
                guarded([&] { RadioButton1Click(radio); });
        });

    const std::pair<QAction*, Handler> actions[] = {
        {N1, &Tfenq_f::N1Click},
        {N5, &Tfenq_f::N5Click},
        {calc, &Tfenq_f::calcExecute},
        {exit1, &Tfenq_f::exit1Execute},
    };
    for (auto [action, handler] : actions)
        connect(action, &QAction::triggered, this,
                [this, action, handler] { guarded([&] { (this->*handler)(action); }); });

    // menu entries and the button linked to an action run the action
    const std::pair<QAction*, QAction*> linkedEntries[] = {{N2, calc}, {N4, exit1}, {N6, exit1}};
    // These entries re-trigger the target action, so the calculator and exit logic is connected in
    // one place only.
    for (auto [entry, action] : linkedEntries)
        connect(entry, &QAction::triggered, action, &QAction::trigger);
    connect(Button2, &QAbstractButton::clicked, exit1, &QAction::trigger);

    // Edit1KeyPress swallows Enter after moving focus. Edit9KeyPress moves focus and still lets
    // the Enter through.
    const std::pair<QWidget*, KeyHandler> keyPresses[] = {
        {Edit1, &Tfenq_f::Edit1KeyPress},   {Edit2, &Tfenq_f::Edit1KeyPress},
        {Edit3, &Tfenq_f::Edit1KeyPress},   {Edit4, &Tfenq_f::Edit1KeyPress},
        {Edit5, &Tfenq_f::Edit1KeyPress},   {Edit6, &Tfenq_f::Edit1KeyPress},
        {Edit7, &Tfenq_f::Edit1KeyPress},   {Edit9, &Tfenq_f::Edit9KeyPress},
        {Edit10, &Tfenq_f::Edit9KeyPress},  {Edit11, &Tfenq_f::Edit9KeyPress},
        {Button3, &Tfenq_f::Edit9KeyPress},
    };
    for (auto [widget, handler] : keyPresses)
        onKeyPress(widget, [this, handler](QObject* sender, QChar& key) {
            guarded([&] { (this->*handler)(sender, key); });
        });

    const std::pair<QWidget*, Handler> doubleClicks[] = {
        {Edit3, &Tfenq_f::Edit3DblClick},
        {Label4, &Tfenq_f::Label4DblClick},
    };
    for (auto [widget, handler] : doubleClicks)
        onDoubleClick(widget, [this, handler](QObject* sender) {
            guarded([&] { (this->*handler)(sender); });
        });

    const std::pair<QWidget*, QMenu*> contextMenus[] = {{Panel2, PopupMenu1}, {Memo1, PopupMenu2}};
    for (auto [widget, menu] : contextMenus) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, menu,
                [widget, menu](const QPoint& pos) {
                    const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
                    const QWidget* origin = area ? area->viewport() : widget;
                    // For a scroll area such as a memo, the position arrives in viewport
                    // coordinates, so it is mapped from the viewport. Mapping from the frame would
                    // offset the menu by the frame's border.
                    menu->popup(origin->mapToGlobal(pos));
                });
    }
}

void Tfenq_f::moveFocusForward() {
    focusNextChild();
}

// ---- the correction factor ----

void Tfenq_f::Button1Click(QObject* /*Sender*/) {
    // The seven texts are passed in the order Edit1 to Edit7, unparsed. All parsing and validation
    // happens in calc, using numberFormat_.
    const ::calc::CorrectionTexts texts{textOf(Edit1), textOf(Edit2), textOf(Edit3), textOf(Edit4),
                                        textOf(Edit5), textOf(Edit6), textOf(Edit7)};
    // When RadioButton1 is checked the engine is gasoline; in every other case it is diesel.
    const auto engine =
        RadioButton1->isChecked() ? ::calc::Engine::Gasoline : ::calc::Engine::Diesel;
    const ::calc::Correction result = ::calc::correctionFactor(
        engine, texts, numberFormat_, [this] { desktop_.showMessage(kBoostWarning); });
    // For any outcome other than Factor, Edit8 and Memo2 are left as they were. Any message about
    // the failure comes from calc through the desktop services.
    if (result.outcome != ::calc::Correction::Outcome::Factor)
        return;
    writeText(Edit8, fromUtf8(result.text));
    Memo2->appendPlainText(kFormulaLines.join(u'\n')); // four lines, one layout pass
}

// ---- the vapour-pressure helper ----

void Tfenq_f::Edit3DblClick(QObject* /*Sender*/) {
    Panel3->setVisible(true);
    // Puts the panel at the fixed helper position each time it opens. Only its left, top and width
    // are set.
    Panel3->setGeometry(kHelperLeft, kHelperTop, kHelperWidth, Panel3->height());
    // Starts the helper from the temperature currently in Edit1.
    writeText(Edit9, Edit1->text());
}

void Tfenq_f::Button3Click(QObject* /*Sender*/) {
    const ::calc::VapourPressure v =
        ::calc::vapourPressure({textOf(Edit9), textOf(Edit10), textOf(Edit11)}, numberFormat_);
    // Edit12 receives whatever text vapourPressure returns.
    writeText(Edit12, fromUtf8(v.text));
}

void Tfenq_f::Button4Click(QObject* /*Sender*/) {
    Panel3->setVisible(false);
    // With no computed result, Edit12 is set to "1" and the recompute hint is shown. The transfer
    // below then works from that "1".
    if (Edit12->text().isEmpty()) {
        writeText(Edit12, QStringLiteral("1"));
        desktop_.showMessage(kRecomputeHint);
    }
    writeText(Edit3, fromUtf8(::calc::transferText(textOf(Edit12), numberFormat_)));
    // The temperature goes back to Edit1 because it may have been edited in Edit9 while the helper
    // was open.
    writeText(Edit1, Edit9->text());
}

// ---- commands and input handling ----

bool Tfenq_f::isEnterInEditBox(QChar key) const {
    // This checks the window's focus widget rather than the sender. For example, an Enter
    // delivered to Button3 while Button3 has focus is not counted.
    return key == QChar(kEnterCharacter) && qobject_cast<QLineEdit*>(focusWidget());
}

void Tfenq_f::Edit1KeyPress(QObject* /*Sender*/, QChar& Key) {
    if (isEnterInEditBox(Key)) {
        // The null character tells the key filter to swallow the press, so the edit box never
        // receives the Enter.
        Key = QChar();
        moveFocusForward();
    }
}

void Tfenq_f::Edit9KeyPress(QObject* /*Sender*/, QChar& Key) {
    // unlike the main boxes, the Enter goes on to the box afterwards
    if (isEnterInEditBox(Key))
        moveFocusForward();
}

void Tfenq_f::RadioButton1Click(QObject* /*Sender*/) {
    // With RadioButton1 checked, Edit4 is shown in the Menu colour, read-only and disabled. With
    // RadioButton2 checked it becomes an ordinary editable box again. If neither is checked,
    // nothing changes.
    if (RadioButton1->isChecked()) {
        setSystemColor(Edit4, SystemColor::Menu);
        Edit4->setReadOnly(true);
        Edit4->setEnabled(false);
    } else if (RadioButton2->isChecked()) {
        setSystemColor(Edit4, SystemColor::Window);
        Edit4->setReadOnly(false);
        Edit4->setEnabled(true);
    }
}

void Tfenq_f::N1Click(QObject* /*Sender*/) {
    // The caption and the text, with its trailing line break, come from the same constant.
    desktop_.showInformation(this, kHelpBox.caption, boxText(kHelpBox));
}

void Tfenq_f::N5Click(QObject* /*Sender*/) {
    desktop_.showInformation(this, kFactorBox.caption, boxText(kFactorBox));
}

void Tfenq_f::Label4DblClick(QObject* /*Sender*/) {
    desktop_.showInformation(this, kBoostBox.caption, boxText(kBoostBox));
}

void Tfenq_f::calcExecute(QObject* /*Sender*/) {
    // nothing is reported when no calculator can be started
    const QString program = calculatorProgram();
    // An empty name means no calculator was found on the path.
    if (!program.isEmpty())
        desktop_.startProgram(program);
}

void Tfenq_f::exit1Execute(QObject* /*Sender*/) {
    // The thank-you message is modal, so quit is requested only after the user has dismissed it.
    desktop_.showMessage(kThanks);
    desktop_.terminateApplication();
}
