#pragma once
// What the curve window asks of the desktop: its message boxes and file
// dialogs, and the print dialogs. Behind one interface so that tests record
// them instead of blocking on a modal box.

#include <QString>
#include <QStringList>

#include <functional>

#include "report_settings.h"

class QPrinter;
class QWidget;

namespace curveui {

class Prompts {
public:
    enum class Unsaved { Save, Discard, Cancel };

    virtual ~Prompts() = default;

    // A failure: the window's caption, a warning icon, the reason, one OK.
    virtual void showError(QWidget* owner, const QString& text) = 0;
    // Unsaved results: save them, let them go, or stay.
    virtual Unsaved askUnsaved(QWidget* owner, const QString& text) = 0;
    // A file to open or to save to; empty when the user cancels.
    virtual QString openFileName(QWidget* owner, const QString& folder) = 0;
    // Files to add as runs, as many as the user picks; empty when the user cancels.
    virtual QStringList openFileNames(QWidget* owner, const QString& folder) = 0;
    virtual QString saveFileName(QWidget* owner, const QString& caption, const QString& suggested,
                                 const QString& filters) = 0;
    // The report's identification in its form, prefilled with `id`; false
    // when the user cancels, else `id` is what was entered.
    virtual bool askIdentification(QWidget* owner, report::Identification& id) = 0;
    // Qt's print dialog for `printer`; false when the user cancels.
    virtual bool choosePrinter(QWidget* owner, QPrinter& printer) = 0;
    // Qt's print preview, drawing the pages with `paint`.
    virtual void preview(QWidget* owner, QPrinter& printer,
                         const std::function<void(QPrinter*)>& paint) = 0;
};

// The real dialogs.
Prompts& desktopPrompts();

} // namespace curveui
