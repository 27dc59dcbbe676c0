// One concept, the settings panel: its parts in their order, and the settings it shows
// read from and written to its boxes; the rows, the columns found and the offer are beside it.
#include "settings_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "qt_text.h"
#include "settings_panel_parts.h"
#include "wheel_guard.h"

namespace curveui {

using curve::Quantity;
using namespace panel;

// The panel's parts in their order, top to bottom, and the Tab order that follows them.
SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // Its timeout emits changed; choiceChanged and resetToDefaults stop it before emitting changed
    // themselves, so a pending timeout does not send a second one, and changePending reports
    // whether it is still counting.
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(300);
    connect(typing_, &QTimer::timeout, this, &SettingsPanel::changed);
    // The build steps below append their boxes here in row order; they are chained into the Tab
    // order after the last row is built.
    std::vector<QWidget*> tabOrder; // the boxes in the order of their rows

    foundText_ = new QLabel(this);
    foundText_->setWordWrap(true);
    foundText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    foundText_->setAccessibleName(tr("What was found"));
    layout->addWidget(foundText_);
    // the message line keeps its height, whatever it says: the boxes below never move
    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problem_->setStyleSheet(QStringLiteral("color: #a00000"));
    problem_->setAccessibleName(tr("Problem"));
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problemArea_ = new QScrollArea(this);
    problemArea_->setWidget(problem_);
    problemArea_->setWidgetResizable(true);
    problemArea_->setFrameShape(QFrame::NoFrame);
    // With no horizontal scroll bar, word wrap takes the width, and long text scrolls only
    // vertically.
    problemArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    problemArea_->setFocusPolicy(Qt::NoFocus);
    // Two text lines plus a margin: a longer message scrolls inside this fixed area.
    problemArea_->setFixedHeight(2 * fontMetrics().lineSpacing() + 6);
    layout->addWidget(problemArea_);
    buildOffer(layout);
    // under the message line, what it asks to resolve: the columns the run refuses or
    // the user passed through, each with its choice
    columnGroup_ = new QGroupBox(tr("Columns"), this);
    columnGrid_ = new QGridLayout(columnGroup_);
    columnGrid_->setColumnStretch(1, 1);
    // Hidden until there are columns to resolve.
    columnGroup_->hide();
    layout->addWidget(columnGroup_);
    buildFileGroup(layout, tabOrder);
    buildQuantityRows(layout, tabOrder);
    buildUncertainties(layout, tabOrder);

    reset_ = new QPushButton(tr("Restore defaults"), this);
    reset_->setToolTip(tr("Every setting of this file back to what the file itself says and the "
                          "program's defaults."));
    reset_->setAccessibleName(tr("Restore defaults"));
    connect(reset_, &QPushButton::clicked, this, &SettingsPanel::resetToDefaults);
    layout->addWidget(reset_, 0, Qt::AlignLeft);
    tabOrder.push_back(reset_);

    auto* commandCaption = new QLabel(tr("The same run on the command line:"), this);
    layout->addWidget(commandCaption);
    command_ = new QLabel(this);
    command_->setWordWrap(true);
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    command_->setAccessibleName(tr("The same run on the command line"));
    layout->addWidget(command_);
    tabOrder.push_back(command_);
    layout->addStretch(1);

    // Chains each widget to the next; for widgets A, B, C this calls setTabOrder(A, B), then
    // setTabOrder(B, C).
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Filled before the command is shown, so that the first command reflects the boxes' starting
    // choices.
    fillColumnBoxes();
    showCommand();
    showEngineNote();
}

QComboBox* SettingsPanel::choiceBox(const QString& accessible) {
    auto* combo = new QComboBox(this);
    combo->setAccessibleName(accessible);
    guardWheel(combo);
    // activated comes from user choices only, so the setCurrentIndex calls in setSettings and the
    // resets do not reach choiceChanged.
    connect(combo, &QComboBox::activated, this, &SettingsPanel::choiceChanged);
    return combo;
}

QLabel* SettingsPanel::labelFor(const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(buddy);
    return label;
}

void SettingsPanel::resetToDefaults() {
    // While the boxes are cleared, their own signals are ignored; exactly one changed is emitted
    // at the end, after the file choices are reset as well.
    quiet_ = true;
    engine_->setCurrentIndex(0);
    for (QLineEdit* value : values_)
        if (value)
            value->clear();
    uncertaintyToggle_->setChecked(false);
    quiet_ = false;
    withdrawOffer();
    resetFileChoices();
    showEngineNote();
    typing_->stop();
    emit changed();
}

void SettingsPanel::choiceChanged() {
    // Stopping the timer lets this one changed also cover any text typed just before, with no
    // second signal from the timeout.
    if (quiet_)
        return;
    showEngineNote();
    showCommand();
    typing_->stop();
    emit changed();
}

QComboBox* SettingsPanel::columnBox(Quantity quantity) const {
    return columns_[at(quantity)];
}
QLineEdit* SettingsPanel::valueBox(Quantity quantity) const {
    return values_[at(quantity)];
}

namespace {
// An entry without item data gives nullopt; any other entry gives its data as an int cast to T, so
// the boxes must store enum and char values as ints.
template <typename T> std::optional<T> chosen(const QComboBox* box) {
    const QVariant data = box->currentData();
    if (!data.isValid())
        return std::nullopt;
    return static_cast<T>(data.toInt());
}
void choose(QComboBox* box, const std::optional<int>& value) {
    // A value the box lacks gives findData -1, which max turns into index 0, the same entry as no
    // value.
    box->setCurrentIndex(value ? std::max(0, box->findData(*value)) : 0);
}
} // namespace

CurveSettings SettingsPanel::settings() const {
    CurveSettings s;
    s.encoding = chosen<text::Encoding>(encoding_);
    // One entry of the output box stands for UTF-8 with a byte order mark, so it is split into two
    // settings; setSettings joins them back.
    if (outputEncoding_->currentData() == kMarkedUtf8) {
        s.outputEncoding = text::Encoding::Utf8;
        s.outputByteOrderMark = true;
    } else {
        s.outputEncoding = chosen<text::Encoding>(outputEncoding_);
    }
    s.separator = chosen<char>(separator_);
    s.decimalMark = chosen<char>(decimal_);
    // The header line is set only once the user has chosen one; otherwise the file decides it.
    if (headerChosen_)
        s.headerLine = static_cast<std::size_t>(headerLine_->value());
    if (const QVariant sheet = sheet_->currentData(); sheet.isValid())
        s.sheet = sheet.toString().toStdString();
    s.engine = chosen<calc::Engine>(engine_);
    s.pwRule = chosen<curve::PwRule>(pwRule_).value_or(curve::PwRule::Psychrometer);
    // An engine left open in the box falls back to the file's hint; fileSettings undoes this for
    // what is saved.
    if (!s.engine)
        s.engine = hints_.engine;
    const auto valueOf = [this](Quantity q) -> std::optional<std::string> {
        const QString text = values_[at(q)]->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return text.toStdString();
    };
    // Only quantities with a run option are set, and uncertainty quantities only while the toggle
    // is on; an empty box stores nullopt explicitly.
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity) &&
            (info.role != curve::Role::uncertainty || uncertaintyToggle_->isChecked()))
            s.values[info.quantity] = valueOf(info.quantity);
    if (!s.values[Quantity::Vh])
        s.values[Quantity::Vh] = hints_.displacement; // where the user leaves it to the file
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        const QComboBox* column = columns_[q];
        const QString choice = column->currentData().toString();
        const std::string symbol(curve::symbolOf(static_cast<Quantity>(q)));
        // For the no-column choice, the header the run would have taken, kept in the box's "taken"
        // property, is passed through; an automatic or empty choice records nothing.
        if (choice == kNoColumn) {
            // the column the run would take is passed through instead
            if (const QString taken = column->property("taken").toString(); !taken.isEmpty())
                s.ignored.push_back(taken.toStdString());
        } else if (choice != kAutomatic && !choice.isEmpty()) {
            s.columns.emplace_back(symbol, choice.toStdString());
        }
    }
    // Adds each passed-through header not already listed, so that no header appears twice.
    for (std::string& header : passedThrough(s))
        if (std::find(s.ignored.begin(), s.ignored.end(), header) == s.ignored.end())
            s.ignored.push_back(std::move(header));
    return s;
}

FileSettings SettingsPanel::fileSettings() const {
    FileSettings f;
    // Starts from settings(), then replaces what came from the file or the toggle: the engine
    // without its hint, Vh as typed, and the uncertainties as typed even while the toggle is off,
    // so that they are kept.
    f.settings = settings();
    // the file's own lines are no setting
    f.settings.engine = chosen<calc::Engine>(engine_);
    const QString Vh = values_[at(Quantity::Vh)]->text().trimmed();
    f.settings.values[Quantity::Vh] =
        Vh.isEmpty() ? std::nullopt : std::optional<std::string>(Vh.toStdString());
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (info.role != curve::Role::uncertainty)
            continue;
        const QString text = values_[at(info.quantity)]->text().trimmed();
        f.settings.values[info.quantity] =
            text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    }
    f.uncertaintiesInUse = uncertaintyToggle_->isChecked();
    return f;
}

void SettingsPanel::setFileSettings(const FileSettings& f) {
    quiet_ = true;
    // Set under quiet_, so that flipping the toggle is not reported before the values it governs
    // are in their boxes.
    uncertaintyToggle_->setChecked(f.uncertaintiesInUse);
    quiet_ = false;
    setSettings(f.settings);
}

void SettingsPanel::setSettings(const CurveSettings& s) {
    quiet_ = true;
    const auto optionalInt = [](const auto& value) -> std::optional<int> {
        if (!value)
            return std::nullopt;
        return static_cast<int>(*value);
    };
    choose(encoding_, optionalInt(s.encoding));
    choose(outputEncoding_,
           s.outputByteOrderMark ? std::optional<int>(kMarkedUtf8) : optionalInt(s.outputEncoding));
    choose(separator_, optionalInt(s.separator));
    choose(decimal_, optionalInt(s.decimalMark));
    setSheets({}, s.sheet);
    // Shows the chosen header line, else the one found in the file, else 0; the flag says whether
    // it was chosen.
    showHeaderLine(s.headerLine.value_or(found_ ? found_->headerLine : 0),
                   s.headerLine.has_value());
    choose(engine_, optionalInt(s.engine));
    choose(pwRule_, static_cast<int>(s.pwRule));
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity))
            values_[at(info.quantity)]->setText(
                qs(s.values[info.quantity].value_or(std::string())));
    // Every column box goes back to entry 0 before the saved choices are applied; a saved header
    // that the box lacks is added as an entry of its own, so the choice is kept before the file's
    // columns are known.
    for (QComboBox* column : columns_)
        column->setCurrentIndex(0);
    // what was passed through shows as 不使用 under 列
    notUsed_ = s.ignored;
    // decided_ only grows here; resetFileChoices is what clears it.
    decided_.insert(s.ignored.begin(), s.ignored.end());
    for (const auto& [symbol, header] : s.columns) {
        if (const std::optional<Quantity> q = curve::quantityNamed(symbol)) {
            QComboBox* column = columns_[at(*q)];
            int index = column->findData(qs(header));
            if (index < 0) {
                column->addItem(qs(header), qs(header));
                index = column->count() - 1;
            }
            column->setCurrentIndex(index);
        }
    }
    // quiet_ is cleared before the refills below, which themselves run without it.
    quiet_ = false;
    fillColumnChoices();
    showEngineNote();
    showCommand();
}

void SettingsPanel::resetFileChoices() {
    quiet_ = true;
    for (QComboBox* box : {encoding_, outputEncoding_, separator_, decimal_})
        box->setCurrentIndex(0);
    // Keeps only the first entry.
    while (sheet_->count() > 1) // the last file's sheets are not this one's
        sheet_->removeItem(1);
    sheet_->hide();
    sheetLabel_->hide();
    inform(outputSheet_, {});
    for (QComboBox* column : columns_) {
        column->setCurrentIndex(0);
        column->setProperty("taken", QString());
    }
    showHeaderLine(0, false);
    quiet_ = false;
    notUsed_.clear();
    decided_.clear();
    header_.clear();
    found_.reset();
    // setFileHints runs with signals blocked and quiet_ raised, and the earlier blocking state is
    // restored afterwards, so that blocking set by a caller stays in force.
    quiet_ = true; // the new file's lines say their own
    const bool wasQuiet = signalsBlocked();
    blockSignals(true);
    setFileHints({});
    blockSignals(wasQuiet);
    quiet_ = false;
    fillColumnBoxes();
    showCommand();
}

void SettingsPanel::setProblem(const QString& problem) {
    inform(problem_, problem);
    problemArea_->verticalScrollBar()->setValue(0);
}

void SettingsPanel::showCommand() {
    QStringList arguments{QStringLiteral("fenquar-batch")};
    for (const std::string& argument : settings().batchArguments()) {
        QString text = qs(argument);
        // Quotes an argument for a POSIX shell when it is empty or has a character outside the
        // plain set; an inner single quote becomes '\'' , so it's becomes 'it'\''s'.
        if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("[^\\w@%+=:,./-]"))))
            text = QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) +
                   QLatin1Char('\'');
        arguments << text;
    }
    // The input and output file names are shown as placeholders.
    arguments << tr("FILE") << QStringLiteral("-o") << tr("OUTPUT");
    inform(command_, arguments.join(QLatin1Char(' ')));
}

// True while typed text has not yet been announced by changed.
bool SettingsPanel::changePending() const {
    return typing_->isActive();
}

} // namespace curveui
