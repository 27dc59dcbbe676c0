#pragma once
// How the form's layout data turns into Qt looks: the named system colours,
// labels that size themselves to their text, and the font substitute.

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// The system colours the layout names; each maps to a role of the running
// style's palette, so the window follows the desktop's theme.
enum class SystemColor { Menu, ButtonFace, Window };

// Gives `widget` the background of `color` (for edit boxes and memos, the
// background behind their text).
void setSystemColor(QWidget* widget, SystemColor color);

// Applies the "systemColor" and "autoSize" properties that the form sets on
// its widgets, to `root` and everything below it.
void applyFormAppearance(QWidget* root);

// "MS Sans Serif" is not found on Linux: let a CJK-capable sans stand in, so
// that the Chinese captions render in one face.
void installFontSubstitutes();

// Where a window of `window`'s size opens: at `window`'s top left where
// `available` (a screen's available area) holds it, else moved just enough to
// be whole on it; a window larger than the area keeps its top left corner on it.
QPoint keptOnScreen(const QRect& window, const QRect& available);

// Moves the top-level `window` to the place the form gives it (its
// "designedPosition" property), kept on the screen there by keptOnScreen.
void placeAsDesigned(QWidget* window);
