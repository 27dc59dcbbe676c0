// The settings panel's rows: the file's format, a row per quantity of the curve core's table
// (caption, column, value for the whole run, where it comes from), and the uncertainties.
#include "settings_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "qt_text.h"
#include "settings_panel_parts.h"
#include "wheel_guard.h"

namespace curveui {

using curve::Quantity;
using namespace panel;

namespace {

// A quantity's caption from its row of the table; an uncertainty's from its quantity.
QString captionOf(Quantity q) {
    // An uncertainty's caption is built from the symbol of the quantity it belongs to. Any other
    // caption is translated under SettingsPanel's context, so one translation set serves both
    // these captions and the panel's tr texts.
    const curve::QuantityInfo& info = curve::infoOf(q);
    if (info.role == curve::Role::uncertainty)
        return SettingsPanel::tr("u(%1), standard uncertainty").arg(qs(curve::symbolOf(info.of)));
    return QCoreApplication::translate("curveui::SettingsPanel", info.caption);
}

} // namespace

// Each combo box opens with an item whose data is a null QVariant, meaning "found in the file" or
// "as the input". Later items carry int data: the encoding enum's value, or the character's code
// for separator and decimal mark, so Comma carries 44 and Tab 9.
void SettingsPanel::buildFileGroup(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder) {
    auto* file = new QGroupBox(tr("File"), this);
    auto* fileForm = new QFormLayout(file);
    encoding_ = choiceBox(tr("Encoding"));
    addItem(encoding_, tr("Found in the file"), QVariant());
    outputEncoding_ = choiceBox(tr("Encoding of the saved file"));
    addItem(outputEncoding_, tr("As the input"), QVariant());
    // The same four encodings are added to both boxes in the same order, so after their first item
    // the two boxes line up item for item.
    for (text::Encoding e : {text::Encoding::Utf8, text::Encoding::Gb18030, text::Encoding::Utf16le,
                             text::Encoding::Utf16be}) {
        addItem(encoding_, qs(text::encodingName(e)), static_cast<int>(e));
        addItem(outputEncoding_, qs(text::encodingName(e)), static_cast<int>(e));
    }
    // Added only to the output box, after the four encodings, with kMarkedUtf8 as its data instead
    // of an encoding's enum value.
    addItem(outputEncoding_, tr("UTF-8 with byte-order mark"), kMarkedUtf8);
    separator_ = choiceBox(tr("Separator"));
    addItem(separator_, tr("Found in the file"), QVariant());
    addItem(separator_, tr("Comma"), int(','));
    addItem(separator_, tr("Semicolon"), int(';'));
    addItem(separator_, tr("Tab"), int('\t'));
    decimal_ = choiceBox(tr("Decimal mark"));
    addItem(decimal_, tr("Found in the file"), QVariant());
    addItem(decimal_, tr("Point"), int('.'));
    addItem(decimal_, tr("Comma"), int(','));
    headerLine_ = new QSpinBox(this);
    headerLine_->setAccessibleName(tr("Header line"));
    // The minimum, 0, displays the special text instead of a number.
    headerLine_->setRange(0, 9999999);
    guardWheel(headerLine_);
    // 0 asks the run to find the line again
    headerLine_->setSpecialValueText(tr("Found in the file"));
    headerLine_->setToolTip(tr("The line that names the columns; the lines above it are copied. "
                               "Set to the lowest value to find it again."));
    // While quiet_ is set, changes are ignored. Otherwise showHeaderLine gets the line and whether
    // it was given (above 0), the command is redrawn, and typing_ is restarted as the value boxes
    // do.
    connect(headerLine_, &QSpinBox::valueChanged, this, [this](int line) {
        if (quiet_)
            return;
        showHeaderLine(static_cast<std::size_t>(line), line > 0);
        showCommand();
        typing_->start();
    });
    fileForm->addRow(labelFor(tr("En&coding:"), encoding_), encoding_);
    fileForm->addRow(labelFor(tr("Sa&ved as:"), outputEncoding_), outputEncoding_);
    fileForm->addRow(labelFor(tr("Sep&arator:"), separator_), separator_);
    fileForm->addRow(labelFor(tr("&Decimal mark:"), decimal_), decimal_);
    fileForm->addRow(labelFor(tr("Header l&ine:"), headerLine_), headerLine_);
    // a workbook's sheet, shown when it has several; and where the saved workbook's data goes
    sheet_ = choiceBox(tr("Sheet"));
    addItem(sheet_, tr("Found in the file"), QVariant());
    sheetLabel_ = labelFor(tr("Sheet (&X):"), sheet_);
    fileForm->addRow(sheetLabel_, sheet_);
    outputSheet_ = new QLabel(this);
    outputSheet_->setWordWrap(true);
    outputSheet_->setAccessibleName(tr("Sheet of the saved workbook"));
    fileForm->addRow(outputSheet_);
    sheet_->hide();
    sheetLabel_->hide();
    layout->addWidget(file);
    // The file controls are appended in their visual order.
    tabOrder.insert(tabOrder.end(),
                    {encoding_, outputEncoding_, separator_, decimal_, headerLine_, sheet_});
}

// The box is registered in values_ at the quantity's index. textEdited fires only for the user's
// edits, not setText, so filling the panel from code does not restart typing_.
QLineEdit* SettingsPanel::makeValueBox(Quantity q) {
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(tr("Value of %1 for the whole run").arg(qs(curve::symbolOf(q))));
    edit->setPlaceholderText(tr("none"));
    connect(edit, &QLineEdit::textEdited, this, [this] {
        showCommand();
        typing_->start();
    });
    values_[at(q)] = edit;
    return edit;
}

// a row per quantity: caption, column, value for the whole run, where it comes from
void SettingsPanel::addQuantityRow(QGridLayout* grid, int row, Quantity q, bool value,
                                   std::vector<QWidget*>& tabOrder) {
    // A quantity takes two grid rows: caption, column and optional value box on `row`, and the
    // source label spanning columns 1–2 on `row + 1`. Callers therefore advance by 2.
    QComboBox* column = choiceBox(tr("Column of %1").arg(qs(curve::symbolOf(q))));
    columns_[at(q)] = column;
    grid->addWidget(labelFor(captionOf(q), column), row, 0);
    grid->addWidget(column, row, 1);
    tabOrder.push_back(column);
    if (value) {
        grid->addWidget(makeValueBox(q), row, 2);
        tabOrder.push_back(values_[at(q)]);
    }
    auto* source = new QLabel(this);
    source->setAccessibleName(tr("Source of %1").arg(qs(curve::symbolOf(q))));
    source->setWordWrap(true);
    sources_[at(q)] = source;
    grid->addWidget(source, row + 1, 1, 1, 2);
}

// Row 0 holds the engine box and row 1 its note, so quantities start at row 2. Uncertainties are
// skipped here, and only conditions get a value box. The third quantity of the table, for example,
// lands on rows 6 and 7.
void SettingsPanel::buildQuantityRows(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder) {
    auto* run = new QGroupBox(tr("Quantities"), this);
    auto* grid = new QGridLayout(run);
    // the engine of the whole run first, with its own label; its column below it
    engine_ = choiceBox(tr("Engine of rows without an engine column"));
    addItem(engine_, tr("From the file"), QVariant());
    addItem(engine_, tr("Gasoline"), static_cast<int>(calc::Engine::Gasoline));
    addItem(engine_, tr("Diesel"), static_cast<int>(calc::Engine::Diesel));
    grid->addWidget(labelFor(tr("Engine (&K):"), engine_), 0, 0);
    grid->addWidget(engine_, 0, 1, 1, 2);
    tabOrder.push_back(engine_);
    engineNote_ = new QLabel(this);
    engineNote_->setWordWrap(true);
    engineNote_->setAccessibleName(tr("Where the engine comes from"));
    grid->addWidget(engineNote_, 1, 1, 1, 2);
    int row = 2;
    // the table's rows in its order: the engine's column, the conditions with
    // their values for the whole run, the data columns; the uncertainties below
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (info.role == curve::Role::uncertainty)
            continue;
        addQuantityRow(grid, row, info.quantity, info.role == curve::Role::condition, tabOrder);
        row += 2;
    }
    // The Pw rule takes the single row after the last quantity's pair.
    pwRule_ = choiceBox(tr("Pw from td, tw and phi"));
    addItem(pwRule_, tr("Psychrometer rule, the humidity counted once"),
            static_cast<int>(curve::PwRule::Psychrometer));
    addItem(pwRule_, tr("The calculator window's rule"), static_cast<int>(curve::PwRule::Window));
    grid->addWidget(labelFor(tr("Pw rule"), pwRule_), row, 0);
    grid->addWidget(pwRule_, row, 1, 1, 2);
    ++row;
    grid->setColumnStretch(1, 1);
    layout->addWidget(run);

    refused_ = new QLabel(this);
    refused_->setWordWrap(true);
    refused_->setAccessibleName(tr("Columns refused or passed through"));
    layout->addWidget(refused_);
}

// Uncertainty rows always have a value box and live in a group that starts hidden. The toggle
// shows or hides the group and sets the arrow even while quiet_ is set. The command and changed
// follow only when quiet_ is not set.
void SettingsPanel::buildUncertainties(QVBoxLayout* layout, std::vector<QWidget*>& tabOrder) {
    uncertaintyToggle_ = new QToolButton(this);
    uncertaintyToggle_->setText(tr("Standard &uncertainties"));
    uncertaintyToggle_->setCheckable(true);
    uncertaintyToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    uncertaintyToggle_->setArrowType(Qt::RightArrow);
    uncertaintyToggle_->setAccessibleName(tr("Standard uncertainties"));
    uncertaintyToggle_->setToolTip(tr("Open to give the inputs' standard uncertainties; the ± U "
                                      "bands and columns come only while the group is open."));
    uncertaintyToggle_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(uncertaintyToggle_);
    tabOrder.push_back(uncertaintyToggle_);
    uncertaintyGroup_ = new QWidget(this);
    auto* uGrid = new QGridLayout(uncertaintyGroup_);
    uGrid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (info.role != curve::Role::uncertainty)
            continue;
        addQuantityRow(uGrid, row, info.quantity, true, tabOrder);
        row += 2;
    }
    uGrid->setColumnStretch(1, 1);
    uncertaintyGroup_->hide();
    layout->addWidget(uncertaintyGroup_);
    connect(uncertaintyToggle_, &QToolButton::toggled, this, [this](bool open) {
        uncertaintyGroup_->setVisible(open);
        uncertaintyToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        if (quiet_)
            return;
        // the values count only while the group is open
        showCommand();
        emit changed();
    });
}

} // namespace curveui
