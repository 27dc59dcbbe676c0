// The window's own words for a run that cannot start: the refused columns and the
// missing quantities, each with the control that resolves it.
#include "settings_problem.h"

#include <QRegularExpression>
#include <QStringList>

#include "qt_text.h"
#include "quantities.h"
#include "settings_panel.h"

namespace curveui {

namespace {

using curve::Quantity;
using Refusal = curve::ColumnReading::Refusal;

QString symbol(Quantity q) {
    return qs(curve::symbolOf(q));
}

QString quotedName(const std::vector<std::string>& header, std::size_t column) {
    return column < header.size() ? QStringLiteral("“%1”").arg(qs(header[column])) : QString();
}

// Why the column is refused, and which choice under 列 resolves it.
QString refusalText(const curve::RunDescription& d, std::size_t column) {
    const curve::ColumnReading& reading = d.columns[column];
    const QString name = quotedName(d.header, column);
    const QString q = symbol(reading.quantity);
    switch (reading.refusal) {
    case Refusal::WrongUnit: {
        const std::string_view unit = curve::unitOf(reading.quantity);
        if (unit.empty())
            return SettingsPanel::tr(
                       "%1 names %2, which has no unit, with the unit %3; nothing is converted: "
                       "under Columns choose “Not used” for it, or “Take for %2” if its values "
                       "are right after all.")
                .arg(name, q, qs(reading.unit));
        return SettingsPanel::tr(
                   "%1 names %2 in %3, not in %4; nothing is converted: under Columns choose "
                   "“Not used” for it, or “Take for %2” if its values are in %4 after all.")
            .arg(name, q, qs(reading.unit), qs(unit));
    }
    case Refusal::CaseVariant:
        return SettingsPanel::tr(
                   "%1 looks like %2 in the other case: under Columns choose “Take for %2” or "
                   "“Not used” for it.")
            .arg(name, q);
    case Refusal::ExpandedUncertainty:
        return SettingsPanel::tr(
                   "%1 looks like an expanded uncertainty, where standard ones are taken "
                   "(U / k): under Columns choose “Not used” for it, and give the standard "
                   "uncertainty under Standard uncertainties.")
            .arg(name);
    case Refusal::Duplicate:
        if (reading.other < d.header.size() && d.header[reading.other] == d.header[column])
            return SettingsPanel::tr("The column %1 appears twice: rename one of them in the file.")
                .arg(name);
        return SettingsPanel::tr(
                   "%1 and %2 both give %3: under Columns choose “Not used” for one of them, or "
                   "choose the column of %3 in its box.")
            .arg(quotedName(d.header, reading.other), name, q);
    case Refusal::Stem:
        return SettingsPanel::tr(
                   "%1 has the word for %2 in its name, while %2 comes from %3: under Columns "
                   "choose “Take for %2” to use this column instead, or “Not used”.")
            .arg(name, q,
                 reading.other < d.header.size()
                     ? quotedName(d.header, reading.other)
                     : SettingsPanel::tr("its value for the whole run"));
    case Refusal::None:
        break;
    }
    return {};
}

bool given(const curve::RunDescription& d, Quantity q) {
    return d.sources[static_cast<std::size_t>(q)].kind != curve::QuantitySource::Kind::Absent;
}

// What the run still needs, as the corrector asks for it: a gasoline run only the
// engine and the site conditions, the engine's kind first when it is unknown.
QStringList missingTexts(const curve::RunDescription& d, const CurveSettings& used) {
    QStringList missing;
    const bool engineColumn = d.sources[static_cast<std::size_t>(Quantity::engine)].kind ==
                              curve::QuantitySource::Kind::Column;
    if (!given(d, Quantity::engine))
        missing << SettingsPanel::tr("Choose the engine, gasoline or diesel, under “Engine”.");
    for (Quantity q : {Quantity::t, Quantity::P})
        if (!given(d, q))
            missing << SettingsPanel::tr(
                           "Choose the column of %1, or type its value for the whole run beside "
                           "it.")
                           .arg(symbol(q));
    if (!given(d, Quantity::Pw))
        missing << SettingsPanel::tr(
            "Choose the column of Pw, or type its value for the whole run beside it, "
            "or choose the columns of td with tw or phi.");
    // r, Vh, n and Gf only where a diesel may be among the rows
    const bool dieselPossible = engineColumn || used.engine == calc::Engine::Diesel;
    if (!dieselPossible)
        return missing;
    for (Quantity q : {Quantity::r, Quantity::Vh})
        if (!given(d, q))
            missing << SettingsPanel::tr(
                           "A diesel needs %1: choose its column, or type its value for the whole "
                           "run beside it.")
                           .arg(symbol(q));
    for (Quantity q : {Quantity::n, Quantity::Gf})
        if (!given(d, q))
            missing << SettingsPanel::tr("A diesel needs %1: choose its column.").arg(symbol(q));
    return missing;
}

} // namespace

QString problemText(const std::optional<curve::RunDescription>& found, const CurveSettings& used,
                    const QString& failure) {
    if (found) {
        QStringList refused;
        for (std::size_t i = 0; i < found->columns.size() && i < found->header.size(); ++i)
            if (found->columns[i].kind == curve::ColumnReading::Kind::Refused)
                refused << refusalText(*found, i);
        refused.removeAll(QString());
        if (!refused.isEmpty())
            return refused.join(QLatin1Char('\n'));
        const QStringList missing = missingTexts(*found, used);
        if (!missing.isEmpty())
            return missing.join(QLatin1Char('\n'));
    }
    return inWindowWords(failure);
}

QString inWindowWords(const QString& message) {
    static const QRegularExpression option(QStringLiteral("--([A-Za-z][A-Za-z_-]*)"));
    const auto control = [](const QString& name) -> QString {
        if (name == QLatin1String("sheet"))
            return SettingsPanel::tr("“Sheet”");
        if (name == QLatin1String("encoding"))
            return SettingsPanel::tr("“Encoding”");
        if (name == QLatin1String("output-encoding"))
            return SettingsPanel::tr("“Saved as”");
        if (name == QLatin1String("delimiter"))
            return SettingsPanel::tr("“Separator”");
        if (name == QLatin1String("decimal"))
            return SettingsPanel::tr("“Decimal mark”");
        if (name == QLatin1String("header-line"))
            return SettingsPanel::tr("“Header line”");
        if (name == QLatin1String("engine"))
            return SettingsPanel::tr("“Engine”");
        if (name == QLatin1String("pw-rule"))
            return SettingsPanel::tr("“Pw rule”");
        if (name == QLatin1String("column"))
            return SettingsPanel::tr("the column boxes");
        if (name == QLatin1String("ignore"))
            return SettingsPanel::tr("“Not used” under Columns");
        for (const curve::QuantityInfo& info : curve::quantityTable())
            if (curve::hasRunOption(info.quantity) &&
                qs(curve::optionName(info.quantity)).mid(2) == name)
                return SettingsPanel::tr("the value of %1 for the whole run").arg(qs(info.symbol));
        return SettingsPanel::tr("the panel");
    };
    QString said;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : option.globalMatch(message)) {
        said += message.mid(from, m.capturedStart() - from) + control(m.captured(1));
        from = m.capturedEnd();
    }
    return said + message.mid(from);
}

} // namespace curveui
