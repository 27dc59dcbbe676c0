#include "figure_edit.h"

#include <QGuiApplication>
#include <QInputMethod>

FigureEdit::FigureEdit(QWidget* parent) : QLineEdit(parent) {}

QVariant FigureEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void FigureEdit::focusInEvent(QFocusEvent* event) {
    // a composition still open from the previous control ends here, uncommitted
    QGuiApplication::inputMethod()->reset();
    QLineEdit::focusInEvent(event);
}
