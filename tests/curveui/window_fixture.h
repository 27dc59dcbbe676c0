#pragma once
// What the curve window's suites share: a folder of their own files, settings kept
// in it (fresh for each window unless asked), prompts that answer without a modal
// box, and a wait until every change the window has taken has run.

#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "curve_window.h"
#include "prompts.h"
#include "settings_panel.h"

namespace curveui::testing {

// Prompts that say nothing: errors are kept, unsaved results let go, the file
// dialogs answer what the test put in openNames / saveName.
class QuietPrompts final : public Prompts {
public:
    QStringList errors;
    QStringList openNames; // 添加运行… picks all of them, 打开… the first
    QString saveName;
    void showError(QWidget*, const QString& text) override { errors << text; }
    Unsaved askUnsaved(QWidget*, const QString&) override { return Unsaved::Discard; }
    QString openFileName(QWidget*, const QString&) override {
        return openNames.isEmpty() ? QString() : openNames.first();
    }
    QStringList openFileNames(QWidget*, const QString&) override { return openNames; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return saveName;
    }
    bool askIdentification(QWidget*, report::Identification&) override { return true; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    void preview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A suite's base beside QObject: `PromptsType` is what its windows ask.
template <class PromptsType> class WindowFixture {
protected:
    QTemporaryDir folder_;
    std::unique_ptr<QSettings> settings_;
    PromptsType prompts_;

    QString path(const QString& name) const { return folder_.filePath(name); }
    // A shown window over the settings kept so far (`fresh`: none).
    std::unique_ptr<CurveWindow> makeWindow(bool fresh = true) {
        settings_ =
            std::make_unique<QSettings>(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
        if (fresh)
            settings_->clear();
        prompts_ = PromptsType();
        auto window = std::make_unique<CurveWindow>(prompts_, *settings_);
        window->show();
        return window;
    }
    // Until the pause after typing is over and every run has ended. The pause is
    // waited for by its timer, not by the clock: on a loaded machine a fixed wait
    // could end before the timer fired, and the test read the run before.
    static void settle(CurveWindow& window) {
        QTest::qWait(50); // the window's own deferred steps (a drop, an open)
        for (int waited = 0; window.settingsPanel()->changePending() && waited < 30000;
             waited += 20)
            QTest::qWait(20);
        window.waitForRuns();
    }
};

} // namespace curveui::testing
