#pragma once
// A platform that shows nothing: benchmarks measure the window, not dialogs.

#include "platform.h"

class QuietPlatform final : public Platform {
public:
    void showMessage(const QString&) override {}
    void showInformation(QWidget*, const QString&, const QString&) override {}
    void showError(const QString&) override {}
    bool startProgram(const QString&) override { return false; }
    void terminateApplication() override {}
    calc::NumberFormat numberFormat() const override { return {}; }
};
