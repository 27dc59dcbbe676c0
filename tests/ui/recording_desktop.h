#pragma once
// Desktop services that record every dialog instead of showing it, so that tests
// can drive the window without blocking on modal boxes.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "desktop_services.h"

struct RecordedBox {
    QPointer<QWidget> owner;
    QString caption;
    QString text;
};

class RecordingDesktop final : public DesktopServices {
public:
    QStringList messages;
    QList<RecordedBox> information;
    QStringList errors;
    QStringList startedPrograms;
    int terminations = 0;
    QStringList log; // every call, in order
    calc::NumberFormat format;

    void showMessage(const QString& text) override {
        messages << text;
        log << "message: " + text;
    }
    void showInformation(QWidget* owner, const QString& caption, const QString& text) override {
        information << RecordedBox{owner, caption, text};
        log << "information: " + caption;
    }
    void showError(const QString& text) override {
        errors << text;
        log << "error: " + text;
    }
    bool startProgram(const QString& program) override {
        startedPrograms << program;
        log << "start: " + program;
        return true;
    }
    void terminateApplication() override {
        ++terminations;
        log << QStringLiteral("terminate");
    }
    calc::NumberFormat numberFormat() const override { return format; }
};
