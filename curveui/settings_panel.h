#pragma once
// The settings of a run, shown beside what the run found and changeable: the
// file's encoding, separator and decimal mark, the header line, the column of
// each quantity (with the columns the run refuses or takes for look-alikes
// marked), the engine and site conditions for the whole run, and the standard
// uncertainties in a group that starts closed.

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "background_run.h"
#include "quantities.h"
#include "curve_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;

namespace curveui {

class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    CurveSettings settings() const;
    // Shows `settings` without telling anyone.
    void setSettings(const CurveSettings& settings);
    // A new file: its format and columns found again, the run's conditions kept.
    void resetFileChoices();

    // What the run found, or nothing (no file, or none readable).
    void setFound(const std::optional<curve::RunDescription>& found);
    // A run that could not start, or nothing.
    void setProblem(const QString& problem);

    // The boxes by quantity, for tests and the accessibility tree.
    QComboBox* columnBox(curve::Quantity quantity) const;
    QLineEdit* valueBox(curve::Quantity quantity) const; // the conditions' and u's, else null
    QComboBox* encodingBox() const { return encoding_; }
    QComboBox* outputEncodingBox() const { return outputEncoding_; }
    QComboBox* separatorBox() const { return separator_; }
    QComboBox* decimalBox() const { return decimal_; }
    QSpinBox* headerLineBox() const { return headerLine_; }
    QComboBox* engineBox() const { return engine_; }
    QToolButton* uncertaintyToggle() const { return uncertaintyToggle_; }
    QWidget* uncertaintyGroup() const { return uncertaintyGroup_; }
    QLabel* foundLabel() const { return foundText_; }
    QLabel* commandLabel() const { return command_; }

signals:
    // A setting changed: at once for a choice, a moment after typing stops.
    void changed();

private:
    void choiceChanged();
    void fillColumnBoxes();
    void showCommand();
    void showHeaderLine(std::size_t line, bool chosen);

    std::vector<std::string> header_;
    std::optional<curve::RunDescription> found_;
    QComboBox* encoding_ = nullptr;
    QComboBox* outputEncoding_ = nullptr;
    QComboBox* separator_ = nullptr;
    QComboBox* decimal_ = nullptr;
    QSpinBox* headerLine_ = nullptr;
    bool headerChosen_ = false; // else the line shown is the one the run found
    QComboBox* engine_ = nullptr;
    QComboBox* pwRule_ = nullptr; // how td, tw, phi give Pw
    std::array<QComboBox*, curve::kQuantities> columns_{};
    std::array<QLineEdit*, curve::kQuantities> values_{};
    std::array<QLabel*, curve::kQuantities> sources_{};
    QLabel* refused_ = nullptr;
    QToolButton* uncertaintyToggle_ = nullptr;
    QWidget* uncertaintyGroup_ = nullptr;
    QLabel* foundText_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* command_ = nullptr;
    QTimer* typing_ = nullptr;
    bool quiet_ = false;
};

} // namespace curveui
