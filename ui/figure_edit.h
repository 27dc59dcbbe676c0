#pragma once
// The window's edit boxes: figures are typed directly, never through an input
// method. Qt's input contexts (ibus, fcitx) ask the focus object whether it
// takes one (Qt::ImEnabled) before they compose; a plain QLineEdit says yes
// whatever its WA_InputMethodEnabled attribute, so a Chinese input method
// would turn "." into "。". The form promotes every edit box to this class.

#include <QLineEdit>

class FigureEdit : public QLineEdit {
public:
    explicit FigureEdit(QWidget* parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
