#pragma once
// The small form the report's identification is entered in before the report
// is exported or printed: what was tested, on which bench, when and by whom.

#include <QDialog>

#include <array>
#include <cstddef>
#include <string>

#include "report_settings.h"

class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

namespace curveui {

// The fields in the form's order, as the report's identification holds them.
inline constexpr std::size_t kIdentificationFields = 9;
inline constexpr std::string report::Identification::*
    kIdentificationMembers[kIdentificationFields] = {
        &report::Identification::title,        &report::Identification::engineModel,
        &report::Identification::engineSerial, &report::Identification::maker,
        &report::Identification::fuel,         &report::Identification::bench,
        &report::Identification::testDate,     &report::Identification::operatorName,
        &report::Identification::remarks};
// Their keys in the settings, in the same order.
inline constexpr const char* kIdentificationKeys[kIdentificationFields] = {
    "title", "engineModel", "engineSerial", "maker",  "fuel",
    "bench", "testDate",    "operator",     "remarks"};

class IdentificationDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdentificationDialog(QWidget* parent = nullptr);

    void setIdentification(const report::Identification& id);
    // The fields as entered, without the spaces at their ends.
    report::Identification identification() const;

    // The field in the form's order; the last, the remarks, takes several lines.
    QWidget* field(std::size_t index) const;
    QLineEdit* lineField(std::size_t index) const {
        return index < kRemarks ? fields_[index] : nullptr;
    }
    QPlainTextEdit* remarksBox() const { return remarks_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    static constexpr std::size_t kRemarks = kIdentificationFields - 1;
    std::array<QLineEdit*, kRemarks> fields_{};
    QPlainTextEdit* remarks_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace curveui
