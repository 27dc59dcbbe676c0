#pragma once
// What the settings panel's files share: the boxes' item data that is no header's name,
// the informative labels, the engine's name.

#include <QComboBox>
#include <QLabel>
#include <QString>

#include "quantities.h"
#include "settings_panel.h"

namespace curveui::panel {

inline std::size_t at(curve::Quantity q) {
    return static_cast<std::size_t>(q);
}

// The texts of a combo box's item data that are no header's name.
inline const QString kAutomatic = QStringLiteral("\x01"
                                                 "auto");
inline const QString kNoColumn = QStringLiteral("\x01"
                                                "none");
// before a unit: the column is converted from it (按 g/s 换算)
inline const QString kConvertFrom = QStringLiteral("\x01"
                                                   "unit:");
// the output encoding's item for UTF-8 with its mark
constexpr int kMarkedUtf8 = 100;

inline void addItem(QComboBox* box, const QString& text, const QVariant& data) {
    box->addItem(text, data);
}

// An informative label: its text is what a screen reader reads, not only its name.
inline void inform(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

inline QString engineName(calc::Engine engine) {
    return engine == calc::Engine::Diesel ? SettingsPanel::tr("Diesel")
                                          : SettingsPanel::tr("Gasoline");
}

} // namespace curveui::panel
