/*
 * Implements Prompts with Qt's modal dialogs; each call blocks until the user answers and returns
 * that answer in the interface's terms. desktopPrompts() hands out one function-local instance,
 * created on its first call and shared by every caller after.
 */
#include "prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "identification_dialog.h"

namespace curveui {

namespace {

// One filter list for both open dialogs, translated under the same context as their captions.
QString curveFilters() {
    return QCoreApplication::translate(
        "curveui::Prompts", "Measured curves (*.csv *.txt *.xlsx *.ods *.xls);;All files (*)");
}

class DesktopPrompts final : public Prompts {
public:
    // The box takes its caption from the owner window, and has none without an owner.
    void showError(QWidget* owner, const QString& text) override {
        QMessageBox::warning(owner, owner ? owner->windowTitle() : QString(), text);
    }
    Unsaved askUnsaved(QWidget* owner, const QString& text) override {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            owner, owner ? owner->windowTitle() : QString(), text,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Save is the default button; any answer other than Save or Discard maps to Cancel.
        return answer == QMessageBox::Save      ? Unsaved::Save
               : answer == QMessageBox::Discard ? Unsaved::Discard
                                                : Unsaved::Cancel;
    }
    QString openFileName(QWidget* owner, const QString& folder) override {
        return QFileDialog::getOpenFileName(
            owner, QCoreApplication::translate("curveui::Prompts", "Open a measured curve"), folder,
            curveFilters());
    }
    QStringList openFileNames(QWidget* owner, const QString& folder) override {
        return QFileDialog::getOpenFileNames(
            owner, QCoreApplication::translate("curveui::Prompts", "Add measured curves as runs"),
            folder, curveFilters());
    }
    QString saveFileName(QWidget* owner, const QString& caption, const QString& suggested,
                         const QString& filters) override {
        return QFileDialog::getSaveFileName(owner, caption, suggested, filters);
    }
    bool askIdentification(QWidget* owner, report::Identification& id) override {
        IdentificationDialog dialog(owner);
        dialog.setIdentification(id);
        // On cancel `id` is left as it was; only an accepted form overwrites it.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        id = dialog.identification();
        return true;
    }
    bool choosePrinter(QWidget* owner, QPrinter& printer) override {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    void preview(QWidget* owner, QPrinter& printer,
                 const std::function<void(QPrinter*)>& paint) override {
        QPrintPreviewDialog dialog(&printer, owner);
        // The preview calls `paint` whenever it needs its pages drawn; the connection lasts only
        // as long as the dialog, which lives only for this call.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
    }
};

} // namespace

Prompts& desktopPrompts() {
    static DesktopPrompts prompts;
    return prompts;
}

} // namespace curveui
