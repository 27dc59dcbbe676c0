#pragma once
// What the window needs from the desktop: its dialogs, starting another
// program, ending the application and the locale's number format. Behind one
// interface so that tests can record instead of blocking on a modal box.

#include <QString>

#include <functional>

#include "calc/number_format.h"

class QWidget;

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Modal dialog captioned with the application title, no icon, one OK
    // (default and cancel at once), centred on the screen.
    virtual void showMessage(const QString& text) = 0;

    // Message box owned by `owner`, with its own caption, the text and one OK.
    virtual void showInformation(QWidget* owner, const QString& caption, const QString& text) = 0;

    // The application's report of a failure: title caption, stop icon, one OK.
    // `text` is shown as given (the full-stop rule is applied before).
    virtual void showError(const QString& text) = 0;

    // Starts `program` detached, with no arguments and no shell in between.
    virtual bool startProgram(const QString& program) = 0;

    // Ends the event loop, and with it the program.
    virtual void terminateApplication() = 0;

    // The decimal separator of the user's locale, taken once.
    virtual calc::NumberFormat numberFormat() const = 0;
};

// The real thing, on Qt.
DesktopServices& desktopServices();

// The calculator the menu starts: "calc.exe" on Windows, elsewhere the first
// of the usual desktop calculators that `isOnPath` finds (empty when none).
QString calculatorProgram(const std::function<bool(const QString&)>& isOnPath);
QString calculatorProgram();

// The application title, also the caption of the message dialog and error box.
inline const QString kApplicationTitle = QStringLiteral("Fenquar");
