// One concept, the settings panel: every row of the quantity table with its column
// and value boxes, the file format choices, and the offer of another file's values.
#include "settings_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

#include "wheel_guard.h"

namespace curveui {

namespace {

using curve::Quantity;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::size_t at(Quantity q) {
    return static_cast<std::size_t>(q);
}

// The texts of a combo box's item data that are no header's name.
const QString kAutomatic = QStringLiteral("\x01"
                                          "auto");
const QString kNoColumn = QStringLiteral("\x01"
                                         "none");
// the output encoding's item for UTF-8 with its mark
constexpr int kMarkedUtf8 = 100;

// A quantity's caption from its row of the table; an uncertainty's from its quantity.
QString captionOf(Quantity q) {
    const curve::QuantityInfo& info = curve::infoOf(q);
    if (info.role == curve::Role::uncertainty)
        return SettingsPanel::tr("u(%1), standard uncertainty").arg(qs(curve::symbolOf(info.of)));
    return QCoreApplication::translate("curveui::SettingsPanel", info.caption);
}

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

void addItem(QComboBox* box, const QString& text, const QVariant& data) {
    box->addItem(text, data);
}

// An informative label: its text is what a screen reader reads, not only its name.
void inform(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

QString engineName(calc::Engine engine) {
    return engine == calc::Engine::Diesel ? SettingsPanel::tr("Diesel")
                                          : SettingsPanel::tr("Gasoline");
}

} // namespace

// The panel's rows in their order, each a few lines; one function, as the form reads.
SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(300);
    connect(typing_, &QTimer::timeout, this, &SettingsPanel::changed);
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
    problemArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    problemArea_->setFocusPolicy(Qt::NoFocus);
    problemArea_->setFixedHeight(2 * fontMetrics().lineSpacing() + 6);
    layout->addWidget(problemArea_);
    buildOffer(layout);

    const auto box = [this](const QString& accessible) {
        auto* combo = new QComboBox(this);
        combo->setAccessibleName(accessible);
        guardWheel(combo);
        connect(combo, &QComboBox::activated, this, &SettingsPanel::choiceChanged);
        return combo;
    };
    const auto labelFor = [this](const QString& caption, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(buddy);
        return label;
    };

    auto* file = new QGroupBox(tr("File"), this);
    auto* fileForm = new QFormLayout(file);
    encoding_ = box(tr("Encoding"));
    addItem(encoding_, tr("Found in the file"), QVariant());
    outputEncoding_ = box(tr("Encoding of the saved file"));
    addItem(outputEncoding_, tr("As the input"), QVariant());
    for (text::Encoding e : {text::Encoding::Utf8, text::Encoding::Gb18030, text::Encoding::Utf16le,
                             text::Encoding::Utf16be}) {
        addItem(encoding_, qs(text::encodingName(e)), static_cast<int>(e));
        addItem(outputEncoding_, qs(text::encodingName(e)), static_cast<int>(e));
    }
    addItem(outputEncoding_, tr("UTF-8 with byte-order mark"), kMarkedUtf8);
    separator_ = box(tr("Separator"));
    addItem(separator_, tr("Found in the file"), QVariant());
    addItem(separator_, tr("Comma"), int(','));
    addItem(separator_, tr("Semicolon"), int(';'));
    addItem(separator_, tr("Tab"), int('\t'));
    decimal_ = box(tr("Decimal mark"));
    addItem(decimal_, tr("Found in the file"), QVariant());
    addItem(decimal_, tr("Point"), int('.'));
    addItem(decimal_, tr("Comma"), int(','));
    headerLine_ = new QSpinBox(this);
    headerLine_->setAccessibleName(tr("Header line"));
    headerLine_->setRange(0, 9999999);
    guardWheel(headerLine_);
    // 0 asks the run to find the line again
    headerLine_->setSpecialValueText(tr("Found in the file"));
    headerLine_->setToolTip(tr("The line that names the columns; the lines above it are copied. "
                               "Set to the lowest value to find it again."));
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
    layout->addWidget(file);
    tabOrder.insert(tabOrder.end(),
                    {encoding_, outputEncoding_, separator_, decimal_, headerLine_});

    const auto valueBox = [this](Quantity q) {
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(tr("Value of %1 for the whole run").arg(qs(curve::symbolOf(q))));
        edit->setPlaceholderText(tr("none"));
        connect(edit, &QLineEdit::textEdited, this, [this] {
            showCommand();
            typing_->start();
        });
        values_[at(q)] = edit;
        return edit;
    };
    // a row per quantity: caption, column, value for the whole run, where it comes from
    const auto quantityRow = [&](QGridLayout* grid, int row, Quantity q, bool value) {
        QComboBox* column = box(tr("Column of %1").arg(qs(curve::symbolOf(q))));
        columns_[at(q)] = column;
        grid->addWidget(labelFor(captionOf(q), column), row, 0);
        grid->addWidget(column, row, 1);
        tabOrder.push_back(column);
        if (value) {
            grid->addWidget(valueBox(q), row, 2);
            tabOrder.push_back(values_[at(q)]);
        }
        auto* source = new QLabel(this);
        source->setAccessibleName(tr("Source of %1").arg(qs(curve::symbolOf(q))));
        source->setWordWrap(true);
        sources_[at(q)] = source;
        grid->addWidget(source, row + 1, 1, 1, 2);
    };

    auto* run = new QGroupBox(tr("Quantities"), this);
    auto* grid = new QGridLayout(run);
    // the engine of the whole run first, with its own label; its column below it
    engine_ = box(tr("Engine of rows without an engine column"));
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
        quantityRow(grid, row, info.quantity, info.role == curve::Role::condition);
        row += 2;
    }
    pwRule_ = box(tr("Pw from td, tw and phi"));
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
    row = 0;
    for (const curve::QuantityInfo& info : curve::quantityTable()) {
        if (info.role != curve::Role::uncertainty)
            continue;
        quantityRow(uGrid, row, info.quantity, true);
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

    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    fillColumnBoxes();
    showCommand();
    showEngineNote();
}

void SettingsPanel::buildOffer(QVBoxLayout* layout) {
    offerBar_ = new QFrame(this);
    static_cast<QFrame*>(offerBar_)->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(offerBar_);
    offerText_ = new QLabel(offerBar_);
    offerText_->setWordWrap(true);
    offerText_->setAccessibleName(tr("Settings from elsewhere"));
    bar->addWidget(offerText_);
    auto* buttons = new QHBoxLayout;
    offerApply_ = new QPushButton(tr("Use them for this file"), offerBar_);
    offerDismiss_ = new QPushButton(tr("Do not use them"), offerBar_);
    buttons->addWidget(offerApply_);
    buttons->addWidget(offerDismiss_);
    buttons->addStretch(1);
    bar->addLayout(buttons);
    offerBar_->hide();
    layout->addWidget(offerBar_);
    connect(offerApply_, &QPushButton::clicked, this, [this] {
        const FileSettings values = offered_;
        withdrawOffer();
        FileSettings now = fileSettings();
        if (values.settings.engine)
            now.settings.engine = values.settings.engine;
        for (const curve::QuantityInfo& info : curve::quantityTable())
            if (info.role == curve::Role::condition && values.settings.values[info.quantity])
                now.settings.values[info.quantity] = values.settings.values[info.quantity];
        if (values.uncertaintiesInUse) {
            for (const curve::QuantityInfo& info : curve::quantityTable())
                if (info.role == curve::Role::uncertainty)
                    now.settings.values[info.quantity] = values.settings.values[info.quantity];
            now.uncertaintiesInUse = true;
        }
        setFileSettings(now);
        emit changed();
    });
    connect(offerDismiss_, &QPushButton::clicked, this, &SettingsPanel::withdrawOffer);
}

void SettingsPanel::offer(const FileSettings& values, const QString& origin) {
    offered_ = values;
    QStringList said;
    const CurveSettings& c = values.settings;
    if (c.engine)
        said << engineName(*c.engine);
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (info.role == curve::Role::condition && c.values[info.quantity])
            said << QStringLiteral("%1 = %2").arg(qs(std::string(info.symbol)),
                                                  qs(*c.values[info.quantity]));
    if (values.uncertaintiesInUse)
        for (const curve::QuantityInfo& info : curve::quantityTable())
            if (info.role == curve::Role::uncertainty && c.values[info.quantity])
                said << QStringLiteral("u(%1) = %2")
                            .arg(qs(std::string(curve::symbolOf(info.of))),
                                 qs(*c.values[info.quantity]));
    inform(offerText_, tr("%1 used: %2. They are not applied to this file unless you take them.")
                           .arg(origin, said.join(tr(", "))));
    offerBar_->show();
}

void SettingsPanel::withdrawOffer() {
    offered_ = {};
    offerBar_->hide();
    inform(offerText_, {});
}

void SettingsPanel::setFileHints(const FileHints& hints) {
    if (hints == hints_)
        return;
    const CurveSettings before = settings();
    hints_ = hints;
    QLineEdit* Vh = values_[at(Quantity::Vh)];
    Vh->setPlaceholderText(
        hints.displacement ? tr("%1, as the file says").arg(qs(*hints.displacement)) : tr("none"));
    showEngineNote();
    showCommand();
    if (settings() != before)
        emit changed();
}

void SettingsPanel::showEngineNote() {
    QString note;
    if (engine_->currentIndex() == 0)
        note = hints_.engine
                   ? tr("%1, as the file's own lines say.").arg(engineName(*hints_.engine))
                   : tr("From the file's engine column; the file names no engine.");
    inform(engineNote_, note);
    engineNote_->setVisible(!note.isEmpty());
}

void SettingsPanel::resetToDefaults() {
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
template <typename T> std::optional<T> chosen(const QComboBox* box) {
    const QVariant data = box->currentData();
    if (!data.isValid())
        return std::nullopt;
    return static_cast<T>(data.toInt());
}
void choose(QComboBox* box, const std::optional<int>& value) {
    box->setCurrentIndex(value ? std::max(0, box->findData(*value)) : 0);
}
} // namespace

CurveSettings SettingsPanel::settings() const {
    CurveSettings s;
    s.encoding = chosen<text::Encoding>(encoding_);
    if (outputEncoding_->currentData() == kMarkedUtf8) {
        s.outputEncoding = text::Encoding::Utf8;
        s.outputByteOrderMark = true;
    } else {
        s.outputEncoding = chosen<text::Encoding>(outputEncoding_);
    }
    s.separator = chosen<char>(separator_);
    s.decimalMark = chosen<char>(decimal_);
    if (headerChosen_)
        s.headerLine = static_cast<std::size_t>(headerLine_->value());
    s.engine = chosen<calc::Engine>(engine_);
    s.pwRule = chosen<curve::PwRule>(pwRule_).value_or(curve::PwRule::Psychrometer);
    if (!s.engine)
        s.engine = hints_.engine;
    const auto valueOf = [this](Quantity q) -> std::optional<std::string> {
        const QString text = values_[at(q)]->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return text.toStdString();
    };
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
        if (choice == kNoColumn) {
            // the column the run would take is passed through instead
            if (const QString taken = column->property("taken").toString(); !taken.isEmpty())
                s.ignored.push_back(taken.toStdString());
        } else if (choice != kAutomatic && !choice.isEmpty()) {
            s.columns.emplace_back(symbol, choice.toStdString());
        }
    }
    return s;
}

FileSettings SettingsPanel::fileSettings() const {
    FileSettings f;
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
    showHeaderLine(s.headerLine.value_or(found_ ? found_->headerLine : 0),
                   s.headerLine.has_value());
    choose(engine_, optionalInt(s.engine));
    choose(pwRule_, static_cast<int>(s.pwRule));
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity))
            values_[at(info.quantity)]->setText(
                qs(s.values[info.quantity].value_or(std::string())));
    for (QComboBox* column : columns_)
        column->setCurrentIndex(0);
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
    quiet_ = false;
    showEngineNote();
    showCommand();
}

void SettingsPanel::resetFileChoices() {
    quiet_ = true;
    for (QComboBox* box : {encoding_, outputEncoding_, separator_, decimal_})
        box->setCurrentIndex(0);
    for (QComboBox* column : columns_) {
        column->setCurrentIndex(0);
        column->setProperty("taken", QString());
    }
    showHeaderLine(0, false);
    quiet_ = false;
    header_.clear();
    found_.reset();
    quiet_ = true; // the new file's lines say their own
    const bool wasQuiet = signalsBlocked();
    blockSignals(true);
    setFileHints({});
    blockSignals(wasQuiet);
    quiet_ = false;
    fillColumnBoxes();
    showCommand();
}

void SettingsPanel::setFound(const std::optional<curve::RunDescription>& found) {
    found_ = found;
    header_.clear();
    if (!found) {
        fillColumnBoxes();
        inform(foundText_, {});
        if (!headerChosen_) {
            quiet_ = true;
            showHeaderLine(0, false);
            quiet_ = false;
        }
        refused_->hide();
        return;
    }
    const curve::RunDescription& d = *found;
    // the input's columns; the results of an earlier run, which the new ones replace, are no choice
    QStringList marked;
    for (std::size_t i = 0; i < d.header.size(); ++i) {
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
    if (d.unitsLine != 0)
        text += QLatin1Char(' ') + tr("Units on line %1.").arg(d.unitsLine);
    inform(foundText_, text);
    if (!headerChosen_) {
        quiet_ = true;
        showHeaderLine(d.headerLine, false);
        quiet_ = false;
    }
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        const curve::QuantitySource& source = d.sources[q];
        QString where;
        QString taken;
        switch (source.kind) {
        case curve::QuantitySource::Kind::Column:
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
        // kept while "—" is chosen, when the run no longer names it
        if (!taken.isEmpty())
            columns_[q]->setProperty("taken", taken);
    }
}

void SettingsPanel::showHeaderLine(std::size_t line, bool chosen) {
    headerChosen_ = chosen;
    headerLine_->setValue(static_cast<int>(std::min<std::size_t>(line, 9999999)));
    // the line the run found says so, a chosen one does not
    headerLine_->setSuffix(chosen || line == 0 ? QString() : tr(" (found)"));
}

void SettingsPanel::setProblem(const QString& problem) {
    inform(problem_, problem);
    problemArea_->verticalScrollBar()->setValue(0);
}

void SettingsPanel::fillColumnBoxes() {
    quiet_ = true;
    for (std::size_t q = 0; q < curve::kQuantities; ++q) {
        QComboBox* column = columns_[q];
        if (!column)
            continue;
        const QVariant current = column->currentData();
        column->clear();
        column->addItem(tr("As found"), kAutomatic);
        column->addItem(QStringLiteral("—"), kNoColumn);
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

void SettingsPanel::showCommand() {
    QStringList arguments{QStringLiteral("fenquar-batch")};
    for (const std::string& argument : settings().batchArguments()) {
        QString text = qs(argument);
        if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("[^\\w@%+=:,./-]"))))
            text = QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) +
                   QLatin1Char('\'');
        arguments << text;
    }
    arguments << tr("FILE") << QStringLiteral("-o") << tr("OUTPUT");
    inform(command_, arguments.join(QLatin1Char(' ')));
}

} // namespace curveui
