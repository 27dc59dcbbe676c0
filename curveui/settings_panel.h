#pragma once
// The settings of a run, shown beside what the run found and changeable: the
// file's encoding, separator and decimal mark, the header line, the column of
// each quantity (with the columns the run refuses or takes for look-alikes
// marked), the engine and site conditions for the whole run, and the standard
// uncertainties in a group that starts closed (their values count only while
// it is open). Values taken from elsewhere (the last file) are offered in a
// bar above the boxes and apply only when the user takes them.

#include <QWidget>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "background_run.h"
#include "curve_settings.h"
#include "file_hints.h"
#include "file_settings.h"
#include "quantities.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace curveui {

class SettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    // What the run uses: the boxes, the engine the file's lines say where the
    // engine is left to the file, the uncertainties only while their group is open.
    CurveSettings settings() const;
    // What the user set, as kept with the file.
    FileSettings fileSettings() const;
    // Shows `settings` without telling anyone.
    void setSettings(const CurveSettings& settings);
    void setFileSettings(const FileSettings& settings);
    // A new file: its format and columns found again, the run's conditions kept.
    void resetFileChoices();
    // Everything back to the program's defaults, and changed() said.
    void resetToDefaults();

    // What the lines above the file's header say (the engine, Vh), used where the
    // user leaves it to the file; changed() when it changes what the run uses.
    void setFileHints(const FileHints& hints);
    // Run-wide values from elsewhere, shown with where they come from (`origin`),
    // applied only through the bar's button; withdrawn by another file.
    void offer(const FileSettings& values, const QString& origin);
    void withdrawOffer();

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
    QComboBox* sheetBox() const { return sheet_; }
    QLabel* outputSheetLabel() const { return outputSheet_; }
    // The input's path, for the name of a text's output sheet.
    void setInputName(const QString& path) { input_ = path; }
    // A workbook's sheets, `chosen` among them (empty: as the run finds it); the box
    // shows while there are two or more.
    void setSheets(const std::vector<std::string>& sheets, const std::string& chosen);
    QComboBox* engineBox() const { return engine_; }
    QToolButton* uncertaintyToggle() const { return uncertaintyToggle_; }
    QWidget* uncertaintyGroup() const { return uncertaintyGroup_; }
    QLabel* foundLabel() const { return foundText_; }
    QLabel* commandLabel() const { return command_; }
    QLabel* problemLabel() const { return problem_; }
    QScrollArea* problemArea() const { return problemArea_; }
    QLabel* engineNote() const { return engineNote_; }
    QPushButton* resetButton() const { return reset_; }
    QWidget* offerBar() const { return offerBar_; }
    QLabel* offerLabel() const { return offerText_; }
    QPushButton* offerApplyButton() const { return offerApply_; }
    QPushButton* offerDismissButton() const { return offerDismiss_; }
    // Under 列: the choice for the column `header` (refused, or passed through by the
    // user), or null; the group holding them.
    QComboBox* columnChoice(const QString& header) const;
    QGroupBox* columnChoices() const { return columnGroup_; }
    // Typed into a box, and the pause after typing not yet over: changed() is to come.
    bool changePending() const;

signals:
    // A setting changed: at once for a choice, a moment after typing stops.
    void changed();

private:
    // the parts, built in their order; each adds its boxes to the Tab order
    void buildFileGroup(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder);
    void buildQuantityRows(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder);
    void buildUncertainties(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder);
    void addQuantityRow(QGridLayout* grid, int row, curve::Quantity q, bool value,
                        std::vector<QWidget*>& tabOrder);
    QLineEdit* makeValueBox(curve::Quantity q);
    QComboBox* choiceBox(const QString& accessible);
    QLabel* labelFor(const QString& caption, QWidget* buddy);
    void buildOffer(QVBoxLayout* layout);
    void choiceChanged();
    void showEngineNote();
    void fillColumnBoxes();
    void showCommand();
    void showHeaderLine(std::size_t line, bool chosen);
    // the rows under 列, one for each column refused or decided by the user
    void fillColumnChoices();
    void columnChoiceMade(QComboBox* box, const std::string& header);
    // a column box's explicit choice of `header` back to what the run finds
    void releaseColumn(const std::string& header);
    // The columns passed through so that none refuses beside what the user chose: the
    // others of the name of a quantity given its column or none, and those set to 不使用.
    std::vector<std::string> passedThrough(const CurveSettings& chosen) const;

    std::vector<std::string> header_;
    std::optional<curve::RunDescription> found_;
    QComboBox* encoding_ = nullptr;
    QComboBox* outputEncoding_ = nullptr;
    QComboBox* separator_ = nullptr;
    QComboBox* decimal_ = nullptr;
    QSpinBox* headerLine_ = nullptr;
    QComboBox* sheet_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
    QLabel* outputSheet_ = nullptr;
    QString input_;
    bool headerChosen_ = false; // else the line shown is the one the run found
    QComboBox* engine_ = nullptr;
    QComboBox* pwRule_ = nullptr; // how td, tw, phi give Pw
    std::array<QComboBox*, curve::kQuantities> columns_{};
    std::array<QLineEdit*, curve::kQuantities> values_{};
    std::array<QLabel*, curve::kQuantities> sources_{};
    QLabel* refused_ = nullptr;
    QGroupBox* columnGroup_ = nullptr;
    QGridLayout* columnGrid_ = nullptr;
    std::vector<std::string> notUsed_; // the columns the user set to 不使用 under 列
    std::set<std::string> decided_;    // the columns the user chose for under 列
    QToolButton* uncertaintyToggle_ = nullptr;
    QWidget* uncertaintyGroup_ = nullptr;
    QLabel* foundText_ = nullptr;
    QLabel* problem_ = nullptr;
    QScrollArea* problemArea_ = nullptr;
    QLabel* command_ = nullptr;
    QLabel* engineNote_ = nullptr;
    QPushButton* reset_ = nullptr;
    QWidget* offerBar_ = nullptr;
    QLabel* offerText_ = nullptr;
    QPushButton* offerApply_ = nullptr;
    QPushButton* offerDismiss_ = nullptr;
    FileSettings offered_;
    FileHints hints_;
    QTimer* typing_ = nullptr;
    bool quiet_ = false;
};

} // namespace curveui
