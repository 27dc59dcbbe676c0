#include "desktop_services.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// A message box with exactly one button labelled "OK" that both confirms and
// cancels.
void runBox(QMessageBox& box) {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

// Lets the word-wrapped `label` take the width of its text, wrapped at `limit`
// pixels only. Left to itself, QLabel guesses a width for wrapped text and
// then halves and quarters it for a short text, so a line that fits the limit
// still breaks.
void wrapAtMost(QLabel* label, int limit) {
    const QMargins m = label->contentsMargins();
    const int margins = m.left() + m.right() + 2 * label->margin();
    const QRect lines =
        label->fontMetrics().boundingRect(QRect(0, 0, qMax(limit - margins, 1), QWIDGETSIZE_MAX),
                                          Qt::AlignLeft | Qt::TextWordWrap, label->text());
    label->setMinimumWidth(qMin(lines.width() + margins, limit));
    label->setMaximumWidth(limit);
}

class QtDesktopServices final : public DesktopServices {
public:
    void showMessage(const QString& text) override {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("MessageDialog"));
        dialog.setWindowTitle(QCoreApplication::applicationName());
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto* label = new QLabel(text, &dialog);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            wrapAtMost(label, screen->availableGeometry().width() / 2);
        auto* buttons = new QDialogButtonBox(&dialog);
        QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        buttons->setCenterButtons(true);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // A dialog without a parent is centred on the screen by Qt; Escape rejects,
        // which here means the same as OK.
        dialog.exec();
    }

    void showInformation(QWidget* owner, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, owner);
        box.setObjectName(QStringLiteral("InformationBox"));
        box.setTextFormat(Qt::PlainText);
        runBox(box);
    }

    void showError(const QString& text) override {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                        QMessageBox::NoButton);
        box.setObjectName(QStringLiteral("ErrorBox"));
        box.setTextFormat(Qt::PlainText);
        runBox(box);
    }

    bool startProgram(const QString& program) override {
        return QProcess::startDetached(program, {});
    }

    void terminateApplication() override { QCoreApplication::quit(); }

    calc::NumberFormat numberFormat() const override {
        static const calc::NumberFormat format{QLocale::system().decimalPoint().toStdString()};
        return format;
    }
};

} // namespace

DesktopServices& desktopServices() {
    static QtDesktopServices services;
    return services;
}

QString calculatorProgram(const std::function<bool(const QString&)>& isOnPath) {
#ifdef Q_OS_WIN
    Q_UNUSED(isOnPath);
    return QStringLiteral("calc.exe");
#else
    static const char* const candidates[] = {"gnome-calculator", "kcalc",         "galculator",
                                             "mate-calc",        "qalculate-gtk", "xcalc"};
    for (const char* name : candidates) {
        const QString program = QString::fromLatin1(name);
        if (isOnPath(program))
            return program;
    }
    return {};
#endif
}

QString calculatorProgram() {
    return calculatorProgram(
        [](const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); });
}
