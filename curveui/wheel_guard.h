#pragma once
// A spin box or combo box in a scrolled panel changes its value under the
// wheel only when it has the focus; otherwise the wheel scrolls the panel, as
// the user meant. The box takes the focus by click or Tab, not by the wheel.

class QWidget;

namespace curveui {

void guardWheel(QWidget* box);

} // namespace curveui
