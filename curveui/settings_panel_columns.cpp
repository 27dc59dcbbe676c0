// What the run found, shown in the settings panel: the format, the header line, the columns
// offered to each quantity (refused ones marked), and where each quantity comes from.
#include "settings_panel.h"

#include <QComboBox>
#include <QFile>
#include <QSpinBox>

#include <algorithm>

#include "qt_text.h"
#include "settings_panel_parts.h"
#include "wheel_guard.h"

namespace curveui {

using curve::Quantity;
using namespace panel;

namespace {

// Why the run refuses a column, or what it does with it.
QString readingOf(const curve::ColumnReading& reading, const std::vector<std::string>& header) {
    using Kind = curve::ColumnReading::Kind;
    using Refusal = curve::ColumnReading::Refusal;
    const QString symbol = qs(curve::symbolOf(reading.quantity));
    switch (reading.kind) {
    case Kind::Replaced:
        return SettingsPanel::tr("a result of an earlier run: replaced");
    case Kind::Ignored:
        return SettingsPanel::tr("passed through unread");
    case Kind::Quantity:
        if (reading.conversion)
            return SettingsPanel::tr("taken for %1, converted from %2 to %3 (%4)")
                .arg(symbol, qs(reading.conversion->from), qs(reading.conversion->to),
                     qs(reading.conversion->factorText));
        return {};
    case Kind::Refused:
        switch (reading.refusal) {
        case Refusal::WrongUnit:
            return SettingsPanel::tr("the name of %1 with the unit %2, not its own: refused")
                .arg(symbol, qs(reading.unit));
        case Refusal::CaseVariant:
            return SettingsPanel::tr("looks like %1 in the other case: refused; choose it for %1 "
                                     "or set %1 to another column")
                .arg(symbol);
        case Refusal::ExpandedUncertainty:
            return SettingsPanel::tr("an expanded uncertainty where %1 takes a standard one: "
                                     "refused")
                .arg(symbol);
        case Refusal::Duplicate:
            return SettingsPanel::tr("%1 a second time, beside “%2”: refused")
                .arg(symbol, reading.other < header.size() ? qs(header[reading.other]) : QString());
        case Refusal::Stem:
            return SettingsPanel::tr("the word for %1 in another name, while %1 comes from %2: "
                                     "refused; choose it for %1 or pass it through with —")
                .arg(symbol, reading.other < header.size()
                                 ? QStringLiteral("“%1”").arg(qs(header[reading.other]))
                                 : SettingsPanel::tr("its value for the whole run"));
        case Refusal::None:
            break;
        }
        return SettingsPanel::tr("refused");
    default:
        return {};
    }
}

} // namespace

// The order matters: header_ is rebuilt before fillColumnBoxes, which offers its names; the ⚠
// marks come after it, since it clears the boxes' items; fillColumnChoices comes last, since it
// reads found_ and settings().
void SettingsPanel::setFound(const std::optional<curve::RunDescription>& found) {
    found_ = found;
    header_.clear();
    // With nothing found, the column boxes keep only their fixed items and any explicit choice,
    // the found text and refusals are cleared, and a header line the user did not choose goes back
    // to 0.
    if (!found) {
        fillColumnBoxes();
        inform(foundText_, {});
        if (!headerChosen_) {
            // quiet_ is held around the panel's own change to the header-line box, as in
            // fillColumnBoxes.
            quiet_ = true;
            showHeaderLine(0, false);
            quiet_ = false;
        }
        refused_->hide();
        fillColumnChoices();
        return;
    }
    const curve::RunDescription& d = *found;
    // the input's columns; the results of an earlier run, which the new ones replace, are no choice
    QStringList marked;
    // Replaced columns stay out of header_, so no quantity box offers them, and out of the list;
    // any other column with a reading is listed, e.g. “t2”: t a second time, beside “t”: refused.
    for (std::size_t i = 0; i < d.header.size(); ++i) {
        // A header field past the end of d.columns gets a default-constructed reading.
        const curve::ColumnReading reading =
            i < d.columns.size() ? d.columns[i] : curve::ColumnReading();
        if (reading.kind != curve::ColumnReading::Kind::Replaced)
            header_.push_back(d.header[i]);
        const QString text = readingOf(reading, d.header);
        if (!text.isEmpty() && reading.kind != curve::ColumnReading::Kind::Replaced)
            marked << tr("“%1”: %2").arg(qs(d.header[i]), text);
    }
    inform(refused_, marked.join(QLatin1Char('\n')));
    refused_->setVisible(!marked.isEmpty());
    fillColumnBoxes();
    // This runs after fillColumnBoxes has rebuilt the item texts; the ⚠ changes only the text, so
    // findData by name still finds the item.
    for (std::size_t i = 0; i < d.header.size() && i < d.columns.size(); ++i) {
        if (d.columns[i].kind != curve::ColumnReading::Kind::Refused)
            continue;
        // a refused column is marked where it is offered
        for (QComboBox* column : columns_) {
            const int index = column ? column->findData(qs(d.header[i])) : -1;
            if (index >= 0)
                column->setItemText(index, qs(d.header[i]) + QStringLiteral(" ⚠"));
        }
    }

    // A tab is named in words; any other separator is shown quoted as its character.
    const QString separator =
        d.separator == '\t' ? tr("tab") : QStringLiteral("“%1”").arg(QChar(d.separator));
    QString text = d.container == curve::RunDescription::Container::Workbook
                       ? tr("Found: a workbook, sheet “%1”, header on line %2.")
                             .arg(qs(d.sheet))
                             .arg(d.headerLine)
                       : tr("Found: %1, separator %2, decimal mark %3, header on line %4.")
                             .arg(qs(text::encodingName(d.encoding)), separator,
                                  QStringLiteral("“%1”").arg(QChar(d.decimalMark)))
                             .arg(d.headerLine);
    // A unitsLine of 0 means no units line, and nothing is added.
    if (d.unitsLine != 0)
        text += QLatin1Char(' ') + tr("Units on line %1.").arg(d.unitsLine);
    inform(foundText_, text);
    const bool workbook = d.container == curve::RunDescription::Container::Workbook;
    // Only a workbook's sheets refill the sheet box; the empty `chosen` keeps the box's current
    // sheet where it is still listed.
    if (workbook && !d.sheets.empty())
        setSheets(d.sheets, {});
    // the saved workbook's sheet: the one read, or a text's file name (as fenquar-batch names it)
    const QString outputSheet =
        workbook ? qs(d.sheet)
                 : qs(BackgroundRun::outputSheetOf(QFile::encodeName(input_).toStdString()));
    // An empty sheet name clears the label.
    inform(
        outputSheet_,
        outputSheet.isEmpty()
            ? QString()
            : tr("Saved as a workbook (.xlsx), the data goes to the sheet “%1”.").arg(outputSheet));
    if (!headerChosen_) {
        quiet_ = true;
        showHeaderLine(d.headerLine, false);
        quiet_ = false;
    }
    // For each quantity, sources_ says where the run takes it; only a column source is remembered
    // as "taken".
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        const curve::QuantitySource& source = d.sources[q];
        QString where;
        QString taken;
        switch (source.kind) {
        case curve::QuantitySource::Kind::Column:
            // A column index past the header leaves both texts empty.
            if (source.column < d.header.size()) {
                taken = qs(d.header[source.column]);
                where = tr("column “%1”").arg(taken);
            }
            break;
        case curve::QuantitySource::Kind::Option:
            where = tr("the value for the whole run, %1").arg(qs(source.option));
            break;
        case curve::QuantitySource::Kind::Psychrometer:
            where = d.pwRule == curve::PwRule::Window ? tr("from td, tw and phi, the calculator "
                                                           "window's rule")
                                                      : tr("from td and tw (or phi), the "
                                                           "psychrometer rule");
            break;
        case curve::QuantitySource::Kind::Computed:
            where = tr("computed from the other and n");
            break;
        case curve::QuantitySource::Kind::Absent:
            where = tr("absent");
            break;
        }
        inform(sources_[q], where);
        // kept while 不使用 is chosen, when the run no longer names it
        if (!taken.isEmpty())
            columns_[q]->setProperty("taken", taken);
    }
    // The rows under 列 are built last, from the final found_ and the boxes as they now stand.
    fillColumnChoices();
}

void SettingsPanel::showHeaderLine(std::size_t line, bool chosen) {
    headerChosen_ = chosen;
    headerLine_->setValue(static_cast<int>(std::min<std::size_t>(line, 9999999)));
    // the line the run found says so, a chosen one does not
    headerLine_->setSuffix(chosen || line == 0 ? QString() : tr(" (found)"));
}

// Each box is rebuilt from header_ but keeps its choice by data: "As found" and "Not used" are
// found again at 0 and 1. A column named in a box but missing from the new header, e.g. "T2", gets
// no index from findData, so it is appended and stays chosen.
void SettingsPanel::fillColumnBoxes() {
    quiet_ = true;
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        QComboBox* column = columns_[q];
        if (!column)
            continue;
        const QVariant current = column->currentData();
        column->clear();
        // After clear() the first item added becomes current, so a box with no earlier choice ends
        // on "As found".
        column->addItem(tr("As found"), kAutomatic);
        column->addItem(tr("Not used"), kNoColumn);
        for (const std::string& name : header_) {
            column->addItem(qs(name), qs(name));
        }
        const int index = column->findData(current);
        if (index >= 0)
            column->setCurrentIndex(index);
        else if (current.isValid() && current.toString() != kAutomatic) {
            column->addItem(current.toString(), current);
            column->setCurrentIndex(column->count() - 1);
        }
    }
    quiet_ = false;
}

// quiet_ is restored to the caller's value rather than cleared, so this can be called inside
// another quiet section.
void SettingsPanel::setSheets(const std::vector<std::string>& sheets, const std::string& chosen) {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    // An empty `chosen` keeps what the box shows now.
    const QString current = chosen.empty() ? sheet_->currentData().toString() : qs(chosen);
    if (!sheets.empty()) {
        // Item 0 is kept; the sheets after it are replaced only when a list is given, so an empty
        // list leaves the listed sheets as they are.
        while (sheet_->count() > 1)
            sheet_->removeItem(1);
        for (const std::string& name : sheets)
            addItem(sheet_, qs(name), qs(name));
    }
    int index = current.isEmpty() ? 0 : sheet_->findData(current);
    // A chosen sheet not in the list is appended, so the choice is kept even when the workbook
    // lacks it.
    if (index < 0) {
        addItem(sheet_, current, current);
        index = sheet_->count() - 1;
    }
    // With neither a choice nor a list, the box goes back to item 0.
    sheet_->setCurrentIndex(chosen.empty() && sheets.empty() ? 0 : index);
    // The first item counts toward the total, so the box shows only with two or more sheets; e.g.
    // one sheet gives a count of 2 and the box stays hidden.
    const bool several = sheet_->count() > 2;
    sheet_->setVisible(several);
    sheetLabel_->setVisible(several);
    quiet_ = wasQuiet;
}

} // namespace curveui
