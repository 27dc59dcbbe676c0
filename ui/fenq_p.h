#pragma once
// The main window: the form's controls as members (by their layout names) and
// the handlers the layout binds to their events.

#include <QWidget>

#include "calc/number_format.h"
#include "desktop_services.h"
#include "ui_fenq_p.h"

class Tfenq_f : public QWidget, public Ui::Tfenq_f {
public:
    // With the real dialogs of the desktop.
    explicit Tfenq_f(QWidget* parent = nullptr);
    // With the given desktop services (tests record dialogs through them).
    explicit Tfenq_f(DesktopServices& desktop, QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);
    void RadioButton1Click(QObject* Sender);
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void calcExecute(QObject* Sender);
    void exit1Execute(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Edit9KeyPress(QObject* Sender, QChar& Key);
    void N1Click(QObject* Sender);
    void N5Click(QObject* Sender);
    void Edit3DblClick(QObject* Sender);
    void Label4DblClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindEvents();
    // Where Qt calls a handler: a failure leaving it goes to the error box and
    // never into the event loop.
    template <typename Body> void guarded(Body&& body);
    void moveFocusForward();
    // Enter typed while the window's active control is an edit box.
    bool isEnterInEditBox(QChar key) const;

    DesktopServices& desktop_;
    bool shownOnce_ = false;
    const ::calc::NumberFormat numberFormat_;
};
