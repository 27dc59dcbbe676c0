#pragma once
// Desktop services that show nothing: benchmarks measure the window, not dialogs.

#include "desktop_services.h"

class QuietDesktop final : public DesktopServices {
public:
    void showMessage(const QString&) override {}
    void showInformation(QWidget*, const QString&, const QString&) override {}
    void showError(const QString&) override {}
    bool startProgram(const QString&) override { return false; }
    void terminateApplication() override {}
    calc::NumberFormat numberFormat() const override { return {}; }
};
