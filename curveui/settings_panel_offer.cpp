// Values from elsewhere in the settings panel: the offer of another file's run-wide values,
// applied only when taken, and what the file's own lines above its header say.
#include "settings_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt_text.h"
#include "settings_panel_parts.h"
#include "wheel_guard.h"

namespace curveui {

using curve::Quantity;
using namespace panel;

// Builds the offer bar hidden at the end of `layout`: a wrapping label for the offered values and
// two buttons. Taking the offer merges the offered values into the panel's settings, and either
// button closes the bar.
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
        // The offer is copied first because withdrawOffer resets offered_; read after that call,
        // it would give empty settings and nothing would be applied.
        const FileSettings values = offered_;
        withdrawOffer();
        // The merge starts from the panel's current settings, so only what the offer gives
        // replaces them. Conditions the offer leaves unset keep their current values, and columns
        // are never touched.
        FileSettings now = fileSettings();
        if (values.settings.engine)
            now.settings.engine = values.settings.engine;
        // Only quantities whose role is condition and that hold a value are taken.
        for (const curve::QuantityInfo& info : curve::quantityTable())
            if (info.role == curve::Role::condition && values.settings.values[info.quantity])
                now.settings.values[info.quantity] = values.settings.values[info.quantity];
        // When the offer uses uncertainties, every uncertainty quantity is overwritten, unset ones
        // included. An uncertainty the offer leaves empty therefore clears the one the panel had.
        // The group is then marked in use.
        if (values.uncertaintiesInUse) {
            for (const curve::QuantityInfo& info : curve::quantityTable())
                if (info.role == curve::Role::uncertainty)
                    now.settings.values[info.quantity] = values.settings.values[info.quantity];
            now.uncertaintiesInUse = true;
        }
        // changed is emitted once here, after the whole merged set is in place.
        setFileSettings(now);
        emit changed();
    });
    connect(offerDismiss_, &QPushButton::clicked, this, &SettingsPanel::withdrawOffer);
}

// Only stores the values and describes them; nothing reaches the panel's settings until the apply
// button is clicked. For example, an offer with engine Diesel and a condition of symbol S valued
// 25 reads "Diesel, S = 25".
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
    // Set uncertainties are listed only when the offer uses them. Each is labelled with u() around
    // the symbol of the quantity it belongs to (info.of), matching the captions of the uncertainty
    // rows.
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

// Clears the stored offer as well as the bar. inform also empties the label's accessible
// description, so a screen reader announces nothing stale.
void SettingsPanel::withdrawOffer() {
    offered_ = {};
    offerBar_->hide();
    inform(offerText_, {});
}

// Equal hints return at once, so the placeholder, engine note and command are not refreshed.
// changed is emitted only when settings() differs from the snapshot taken before the hints were
// stored. Hints that alter only the placeholder or note therefore emit nothing.
void SettingsPanel::setFileHints(const FileHints& hints) {
    if (hints == hints_)
        return;
    const CurveSettings before = settings();
    hints_ = hints;
    // An empty Vh box shows the file's own displacement as its placeholder, or "none" when the
    // file gives none.
    QLineEdit* Vh = values_[at(Quantity::Vh)];
    Vh->setPlaceholderText(
        hints.displacement ? tr("%1, as the file says").arg(qs(*hints.displacement)) : tr("none"));
    showEngineNote();
    showCommand();
    if (settings() != before)
        emit changed();
}

// A note appears only while the engine box is on its first item, the "From the file" entry added
// first in buildQuantityRows. An empty note also hides the label, so no blank row is left.
void SettingsPanel::showEngineNote() {
    QString note;
    if (engine_->currentIndex() == 0)
        note = hints_.engine
                   ? tr("%1, as the file's own lines say.").arg(engineName(*hints_.engine))
                   : tr("From the file's engine column; the file names no engine.");
    inform(engineNote_, note);
    engineNote_->setVisible(!note.isEmpty());
}

} // namespace curveui
