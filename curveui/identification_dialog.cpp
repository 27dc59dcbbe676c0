/*
 * Builds the form that edits a report::Identification and moves values between its widgets and a
 * record. The fields are walked by index, 0 to 8, in the order of kIdentificationMembers and
 * kIdentificationKeys. The first eight are line edits kept in fields_, and the ninth, the remarks,
 * is a plain-text box; field() hides that split from callers. setIdentification fills the widgets
 * from a record, and identification() builds a new, trimmed record from them; neither keeps the
 * record it is given or returns.
 */
#include "identification_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace curveui {

namespace {

// The caption for the field at `field`, in the form's order; any index past 7 gets the remarks'
// caption. The ampersand marks the letter whose mnemonic moves focus to the label's buddy edit.
QString captionOf(std::size_t field) {
    switch (field) {
    case 0:
        return IdentificationDialog::tr("&Title:");
    case 1:
        return IdentificationDialog::tr("Engine &model:");
    case 2:
        return IdentificationDialog::tr("&Serial number:");
    case 3:
        return IdentificationDialog::tr("Ma&ker:");
    case 4:
        return IdentificationDialog::tr("&Fuel:");
    case 5:
        return IdentificationDialog::tr("Test &bench:");
    case 6:
        return IdentificationDialog::tr("Test &date:");
    case 7:
        return IdentificationDialog::tr("O&perator:");
    default:
        return IdentificationDialog::tr("&Remarks:");
    }
}

// The same order as captionOf, without mnemonics, read out by assistive tools in place of the
// caption.
QString accessibleNameOf(std::size_t field) {
    switch (field) {
    case 0:
        return IdentificationDialog::tr("Title of the report");
    case 1:
        return IdentificationDialog::tr("Engine model");
    case 2:
        return IdentificationDialog::tr("Engine serial number");
    case 3:
        return IdentificationDialog::tr("Maker");
    case 4:
        return IdentificationDialog::tr("Fuel");
    case 5:
        return IdentificationDialog::tr("Test bench");
    case 6:
        return IdentificationDialog::tr("Test date");
    case 7:
        return IdentificationDialog::tr("Operator");
    default:
        return IdentificationDialog::tr("Remarks");
    }
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

IdentificationDialog::IdentificationDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("identificationDialog"));
    setWindowTitle(tr("The report's identification"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        tr("Printed in the report's header. A field left empty takes the file's own line "
           "above its header, when it has one."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    // One pass builds each row: its widget, its object name and accessible name, and a label whose
    // buddy is that widget.
    for (std::size_t i = 0; i < kIdentificationFields; ++i) {
        QWidget* edit = nullptr;
        if (i < kRemarks) {
            fields_[i] = new QLineEdit(this);
            edit = fields_[i];
        } else {
            // remarks run to a few lines; Tab still moves on
            remarks_ = new QPlainTextEdit(this);
            remarks_->setTabChangesFocus(true);
            // Four lines of the font's line spacing plus 10 pixels; with a spacing of 17 pixels,
            // for example, the box is 4 × 17 + 10 = 78 pixels high.
            remarks_->setFixedHeight(4 * remarks_->fontMetrics().lineSpacing() + 10);
            edit = remarks_;
        }
        // The object name is the field's key from kIdentificationKeys, so widget and settings key
        // share one word for each index.
        edit->setObjectName(QLatin1String(kIdentificationKeys[i]));
        edit->setAccessibleName(accessibleNameOf(i));
        edit->setMinimumWidth(320);
        auto* label = new QLabel(captionOf(i), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
    }
    // Index 6 is the test date in kIdentificationMembers' order; the placeholder is only a hint,
    // and nothing checks what is typed.
    fields_[6]->setPlaceholderText(tr("e.g. 2024-05-06"));
    layout->addLayout(form);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // the catalogue's words and mnemonics, not Qt's own
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    // Tab runs down the nine fields through field(), which yields the plain-text box at index 8,
    // and then on to the buttons; setTabChangesFocus above is what lets Tab leave the remarks box.
    for (std::size_t i = 0; i + 1 < kIdentificationFields; ++i)
        setTabOrder(field(i), field(i + 1));
    setTabOrder(remarks_, buttons_);
    // The title field has focus when the dialog opens.
    fields_.front()->setFocus();
}

QWidget* IdentificationDialog::field(std::size_t index) const {
    // Indices 0 to 7 are line edits; 8 or any larger index gives the remarks box, so no index
    // reads past fields_.
    return index < kRemarks ? static_cast<QWidget*>(fields_[index]) : remarks_;
}

void IdentificationDialog::setIdentification(const report::Identification& id) {
    for (std::size_t i = 0; i < kRemarks; ++i)
        fields_[i]->setText(qs(id.*kIdentificationMembers[i]));
    remarks_->setPlainText(qs(id.*kIdentificationMembers[kRemarks]));
}

report::Identification IdentificationDialog::identification() const {
    report::Identification id;
    for (std::size_t i = 0; i < kRemarks; ++i)
        id.*kIdentificationMembers[i] = fields_[i]->text().trimmed().toStdString();
    id.*kIdentificationMembers[kRemarks] = remarks_->toPlainText().trimmed().toStdString();
    return id;
}

} // namespace curveui
