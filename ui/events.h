#pragma once
// Small event adapters that give widgets the events the window's handlers are
// written against: a key press whose character the handler may replace or
// swallow, and a double click on any widget (labels included).

#include <QChar>
#include <QObject>

#include <functional>

class QWidget;

// The character a key press hands over for Enter (Return or the keypad's Enter,
// Shift allowed; with Ctrl or Alt it is no Enter).
inline constexpr char16_t kEnterCharacter = u'\r';

using KeyPressHandler = std::function<void(QObject* sender, QChar& key)>;
using NotifyHandler = std::function<void(QObject* sender)>;

// Calls `handler` for every typed character of `widget` (Enter as '\r'). A key
// set to 0 is swallowed; another character is delivered instead of the typed one.
void onKeyPress(QWidget* widget, KeyPressHandler handler);

// Calls `handler` on a double click with the left button; the widget still
// sees the click.
void onDoubleClick(QWidget* widget, NotifyHandler handler);

// Of radio buttons sharing a parent, only the checked one is a tab stop.
void tabStopOnCheckedRadio(QWidget* parent);
