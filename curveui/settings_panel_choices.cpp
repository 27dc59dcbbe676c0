// The settings panel's 列: a row for each column the run refuses (or that the user
// decided for), to pass it through (不使用) or take it for the quantity its name
// says; and the columns passed through so that nothing is refused beside a choice.
#include "settings_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "header_names.h"
#include "qt_text.h"
#include "settings_panel_parts.h"
#include "unit_conversion.h"

namespace curveui {

using curve::Quantity;
using namespace panel;

namespace {

// The quantity a column's name is about (its own, another unit's, a look-alike's, a
// word of it), whatever the run made of it under the user's choices.
std::optional<Quantity> quantityOfName(std::string_view name) {
    const curve::HeaderName h = curve::readHeaderName(name);
    if (h.kind == curve::HeaderName::Kind::Other || h.kind == curve::HeaderName::Kind::Result)
        return std::nullopt;
    return h.quantity;
}

// The unit a column is in that the run converts for its quantity, whether it
// does so now or refuses the column; empty for any other.
std::string_view unitConvertible(const curve::ColumnReading& reading) {
    if (reading.conversion)
        return reading.conversion->from;
    if (reading.kind == curve::ColumnReading::Kind::Refused &&
        reading.refusal == curve::ColumnReading::Refusal::WrongUnit)
        if (const curve::UnitConversion* conversion =
                curve::unitConversion(reading.quantity, reading.unit))
            return conversion->from;
    return {};
}

std::string trimmedName(const std::string& name) {
    return QString::fromStdString(name).trimmed().toStdString();
}

} // namespace

std::vector<std::string> SettingsPanel::passedThrough(const CurveSettings& chosen) const {
    std::vector<std::string> passed = notUsed_;
    if (!found_)
        return passed;
    const auto mapped = [&chosen](const std::string& header) {
        return std::any_of(chosen.columns.begin(), chosen.columns.end(),
                           [&](const auto& c) { return c.second == header; });
    };
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        const QString choice = columns_[q]->currentData().toString();
        if (choice == kAutomatic || choice.isEmpty())
            continue;
        // the quantity has the column chosen, or none: another of its name would be
        // refused beside it (a second t, a word of it, another unit), so it is passed on
        for (const std::string& field : found_->header) {
            const std::string header = trimmedName(field);
            if (qs(header) == choice || mapped(header) ||
                quantityOfName(header) != static_cast<Quantity>(q))
                continue;
            if (std::find(passed.begin(), passed.end(), header) == passed.end())
                passed.push_back(header);
        }
    }
    std::erase_if(passed, mapped);
    return passed;
}

QComboBox* SettingsPanel::columnChoice(const QString& header) const {
    for (QComboBox* box : columnGroup_->findChildren<QComboBox*>())
        if (box->property("header").toString() == header)
            return box;
    return nullptr;
}

void SettingsPanel::fillColumnChoices() {
    // a row keeps the focus through the run its choice started
    QString focused;
    if (QWidget* now = focusWidget(); now && columnGroup_->isAncestorOf(now))
        focused = now->property("header").toString();
    while (QLayoutItem* item = columnGrid_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setProperty("header", QVariant());
            widget->deleteLater(); // it may be the one whose choice is being made
        }
        delete item;
    }
    if (!found_) {
        columnGroup_->hide();
        return;
    }
    const curve::RunDescription& d = *found_;
    const CurveSettings now = settings();
    // in the Tab order where they are shown: after the offer's buttons, before the file's boxes
    QWidget* previous = offerDismiss_;
    int row = 0;
    for (std::size_t i = 0; i < d.header.size(); ++i) {
        const std::string header = trimmedName(d.header[i]);
        const bool refused =
            i < d.columns.size() && d.columns[i].kind == curve::ColumnReading::Kind::Refused;
        if (!refused && !decided_.contains(header))
            continue;
        const std::optional<Quantity> about =
            refused ? std::optional<Quantity>(d.columns[i].quantity) : quantityOfName(header);
        const std::string_view convertible =
            i < d.columns.size() ? unitConvertible(d.columns[i]) : std::string_view();
        auto* box = new QComboBox(columnGroup_);
        box->setProperty("header", qs(header));
        box->setAccessibleName(tr("Use of the column “%1”").arg(qs(header)));
        addItem(box, refused ? tr("Refused: choose") : tr("As its name says"), kAutomatic);
        addItem(box, tr("Not used"), kNoColumn);
        if (about)
            addItem(box, tr("Take for %1").arg(qs(curve::symbolOf(*about))),
                    qs(curve::symbolOf(*about)));
        if (about && !convertible.empty()) {
            addItem(box, tr("Convert from %1").arg(qs(convertible)),
                    kConvertFrom + qs(convertible));
            box->setProperty("converts", qs(curve::symbolOf(*about)));
        }
        // what the settings make of it now
        int current = 0;
        if (std::find(notUsed_.begin(), notUsed_.end(), header) != notUsed_.end())
            current = 1;
        else if (!convertible.empty() && d.columns[i].conversion)
            current = box->count() - 1;
        else if (std::any_of(now.columns.begin(), now.columns.end(),
                             [&](const auto& c) { return c.second == header; }))
            current = box->count() - 1;
        box->setCurrentIndex(current);
        connect(box, &QComboBox::activated, this,
                [this, box, header] { columnChoiceMade(box, header); });
        auto* label = new QLabel(QStringLiteral("“%1”").arg(qs(header)), columnGroup_);
        label->setBuddy(box);
        columnGrid_->addWidget(label, row, 0);
        columnGrid_->addWidget(box, row, 1);
        setTabOrder(previous, box);
        if (qs(header) == focused)
            box->setFocus();
        previous = box;
        ++row;
    }
    columnGroup_->setVisible(row > 0);
}

void SettingsPanel::releaseColumn(const std::string& header) {
    for (QComboBox* column : columns_)
        if (column->currentData().toString() == qs(header))
            column->setCurrentIndex(0);
}

void SettingsPanel::columnChoiceMade(QComboBox* box, const std::string& header) {
    decided_.insert(header);
    std::erase(notUsed_, header);
    const QString choice = box->currentData().toString();
    if (const QString converts = box->property("converts").toString(); !converts.isEmpty())
        std::erase_if(units_, [&](const auto& u) { return qs(u.first) == converts; });
    quiet_ = true;
    releaseColumn(header);
    if (choice == kNoColumn) {
        notUsed_.push_back(header);
    } else if (choice.startsWith(kConvertFrom)) {
        // taken as its name says, in its own unit converted
        units_.emplace_back(box->property("converts").toString().toStdString(),
                            choice.mid(kConvertFrom.size()).toStdString());
    } else if (choice != kAutomatic) {
        // taken for its quantity: that quantity's column box says so
        if (const std::optional<Quantity> q = curve::quantityNamed(choice.toStdString())) {
            QComboBox* column = columns_[at(*q)];
            int index = column->findData(qs(header));
            if (index < 0) {
                column->addItem(qs(header), qs(header));
                index = column->count() - 1;
            }
            column->setCurrentIndex(index);
        }
    }
    quiet_ = false;
    showCommand();
    typing_->stop();
    emit changed();
}

} // namespace curveui
