#pragma once
// The yardstick for the window's cost: a plain Qt window with a dozen line edits.

#include <QLineEdit>
#include <QWidget>

#include <memory>

inline std::unique_ptr<QWidget> makeBareWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(462, 273);
    for (int i = 0; i < 12; ++i)
        (new QLineEdit(window.get()))->setGeometry(118 + (i / 7) * 200, 20 + (i % 7) * 26, 80, 21);
    return window;
}
