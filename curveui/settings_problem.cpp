// The window's own words for a run that cannot start: the refused columns and the
// missing quantities, each with the control that resolves it.
#include "settings_problem.h"

#include <QStringList>

#include "curve_words.h"
#include "input_error.h"
#include "qt_text.h"
#include "quantities.h"
#include "run_refused.h"
#include "settings_panel.h"

namespace curveui {

namespace {

using curve::Quantity;
using Refusal = curve::ColumnReading::Refusal;

QString symbol(Quantity q) {
    return qs(curve::symbolOf(q));
}

// An index beyond the header gives an empty string, so a refused column with no clashing column
// gets an empty `other`.
QString quotedName(const std::vector<std::string>& header, std::size_t column) {
    return column < header.size() ? QStringLiteral("“%1”").arg(qs(header[column])) : QString();
}

QString quotedName(const std::string& name) {
    return QStringLiteral("“%1”").arg(qs(name));
}

// Why the column `name` is refused, and which choice under 列 resolves it; `other`
// is the column it clashes with, quoted, or empty.
QString refusalText(const curve::ColumnReading& reading, const QString& name,
                    const QString& other) {
    // Refusal::None gives an empty text; problemText removes those.
    const QString q = symbol(reading.quantity);
    switch (reading.refusal) {
    case Refusal::WrongUnit: {
        const std::string_view unit = curve::unitOf(reading.quantity);
        // The GB18030 misreading is checked before the general wrong-unit text, so an encoding
        // problem is named as such rather than as a wrong unit.
        if (curve::westernUnitReadAsGb18030(reading))
            return SettingsPanel::tr("%1 is in %2, which is how %3's unit %4 saved as "
                                     "Windows-1252 reads as GB18030: choose Windows-1252 under "
                                     "“Encoding”.")
                .arg(name, qs(reading.unit), q, qs(unit));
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
        // Equal quoted names mean one header text appearing twice, which no choice of column can
        // resolve.
        if (other == name)
            return SettingsPanel::tr("The column %1 appears twice: rename one of them in the file.")
                .arg(name);
        return SettingsPanel::tr(
                   "%1 and %2 both give %3: under Columns choose “Not used” for one of them, or "
                   "choose the column of %3 in its box.")
            .arg(other, name, q);
    case Refusal::Stem:
        return SettingsPanel::tr(
                   "%1 has the word for %2 in its name, while %2 comes from %3: under Columns "
                   "choose “Take for %2” to use this column instead, or “Not used”.")
            .arg(name, q,
                 !other.isEmpty() ? other : SettingsPanel::tr("its value for the whole run"));
    case Refusal::None:
        break;
    }
    return {};
}

// Any source other than Absent counts, whether a column, a value or a derived one.
bool given(const curve::RunDescription& d, Quantity q) {
    return d.sources[static_cast<std::size_t>(q)].kind != curve::QuantitySource::Kind::Absent;
}

// What resolves the quantity the run still needs.
QString missingText(Quantity q) {
    switch (q) {
    case Quantity::engine:
        return SettingsPanel::tr("Choose the engine, gasoline or diesel, under “Engine”.");
    case Quantity::t:
    case Quantity::P:
        return SettingsPanel::tr(
                   "Choose the column of %1, or type its value for the whole run beside it.")
            .arg(symbol(q));
    case Quantity::Pw:
        return SettingsPanel::tr(
            "Choose the column of Pw, or type its value for the whole run beside it, "
            "or choose the columns of td with tw or phi.");
    case Quantity::r:
    case Quantity::Vh:
        return SettingsPanel::tr(
                   "A diesel needs %1: choose its column, or type its value for the whole "
                   "run beside it.")
            .arg(symbol(q));
    default:
        return SettingsPanel::tr("A diesel needs %1: choose its column.").arg(symbol(q));
    }
}

// What the run still needs, as the corrector asks for it: a gasoline run only the
// engine and the site conditions, the engine's kind first when it is unknown.
QStringList missingTexts(const curve::RunDescription& d, const CurveSettings& used) {
    // Quantities are collected in a fixed order: engine, t, P, Pw, then the diesel ones. The
    // diesel ones are asked only when the engine comes from a column or Diesel is chosen. With the
    // engine absent, used.engine is not Diesel, so at most the first four are asked. A gasoline
    // run missing only t gives one text.
    std::vector<Quantity> missing;
    const bool engineColumn = d.sources[static_cast<std::size_t>(Quantity::engine)].kind ==
                              curve::QuantitySource::Kind::Column;
    for (Quantity q : {Quantity::engine, Quantity::t, Quantity::P, Quantity::Pw})
        if (!given(d, q))
            missing.push_back(q);
    // r, Vh, n and Gf only where a diesel may be among the rows
    if (engineColumn || used.engine == calc::Engine::Diesel)
        for (Quantity q : {Quantity::r, Quantity::Vh, Quantity::n, Quantity::Gf})
            if (!given(d, q))
                missing.push_back(q);
    QStringList texts;
    for (Quantity q : missing)
        texts << missingText(q);
    return texts;
}

QString refusedRunText(const curve::RunRefused& refused) {
    using Kind = curve::RunRefused::Kind;
    switch (refused.kind()) {
    case Kind::RefusedColumn:
        return refusalText(refused.reading(), quotedName(refused.column()),
                           refused.otherColumn().empty() ? QString()
                                                         : quotedName(refused.otherColumn()));
    case Kind::NoSuchColumn:
        if (refused.quantity())
            return SettingsPanel::tr("The column %1 chosen for %2 is not in the header: choose "
                                     "another in its box.")
                .arg(quotedName(refused.column()), symbol(*refused.quantity()));
        return SettingsPanel::tr("The column %1 set to “Not used” under Columns is not in the "
                                 "header.")
            .arg(quotedName(refused.column()));
    case Kind::NoSuchQuantity:
        return SettingsPanel::tr("The column %1 is chosen for %2, which is no quantity of the "
                                 "run: choose one in its box.")
            .arg(quotedName(refused.column()), qs(refused.symbol()));
    case Kind::BadValue: {
        // the core's reason, with its quantity said as the box it was typed in
        std::vector<std::string> arguments = refused.arguments();
        // The first argument is replaced with the value box's description, so the core's sentence
        // names the control and not an option.
        arguments[0] = SettingsPanel::tr("the value of %1 for the whole run")
                           .arg(symbol(*refused.quantity()))
                           .toStdString();
        return qs(words::messageText(curve::PhrasedError(refused.pattern(), arguments)));
    }
    case Kind::MissingQuantities: {
        QStringList texts;
        for (Quantity q : refused.missing())
            texts << missingText(q);
        // Missing quantities are joined with spaces here, whereas problemText joins its texts with
        // newlines.
        return texts.join(QLatin1Char(' '));
    }
    // These kinds keep the core's own message, taken after the switch.
    case Kind::Settings:
    case Kind::EmptyInput:
    case Kind::MissingSheet:
    case Kind::HeaderOnAnotherSheet:
        break;
    }
    return qs(words::messageText(refused));
}

QString inputErrorText(const curve::InputError& error) {
    using Kind = curve::InputError::Kind;
    // The switch below reads argument 0 as the line and argument 1 as the encoding. With fewer
    // than two arguments, or an unreadable file, the core's message is used instead.
    if (error.kind() == Kind::Unreadable || error.arguments().size() < 2)
        return qs(words::messageText(error));
    // a byte outside the encoding: its line and the encoding
    const QString line = qs(error.arguments()[0]);
    const QString encoding = qs(error.arguments()[1]);
    switch (error.kind()) {
    case Kind::WesternDegreeByte:
        return SettingsPanel::tr("line %1: not valid %2; its byte B0 is the ° of Windows-1252 and "
                                 "ISO-8859-1: choose Windows-1252 under “Encoding”")
            .arg(line, encoding);
    case Kind::NotInEncodingAsked:
        return SettingsPanel::tr("line %1: not valid %2, as chosen under “Encoding”; another "
                                 "encoding there may read it")
            .arg(line, encoding);
    case Kind::NotInUtf8AfterValid:
        return SettingsPanel::tr("line %1: not valid %2, though the text before it is: GB18030 "
                                 "under “Encoding” reads it as GB18030")
            .arg(line, encoding);
    case Kind::NotInEncoding:
        return SettingsPanel::tr("line %1: not valid %2: choose another under “Encoding”")
            .arg(line, encoding);
    case Kind::Unreadable:
        break;
    }
    return qs(words::messageText(error));
}

} // namespace

// Refused columns take precedence over missing quantities, and `failure` is returned only when
// neither gives any text. The loop stops at the shorter of columns and header.
QString problemText(const std::optional<curve::RunDescription>& found, const CurveSettings& used,
                    const QString& failure) {
    if (found) {
        QStringList refused;
        for (std::size_t i = 0; i < found->columns.size() && i < found->header.size(); ++i)
            if (found->columns[i].kind == curve::ColumnReading::Kind::Refused)
                refused << refusalText(found->columns[i], quotedName(found->header, i),
                                       quotedName(found->header, found->columns[i].other));
        // Drops the empty texts from columns whose refusal has no wording, so a list of only those
        // counts as empty.
        refused.removeAll(QString());
        if (!refused.isEmpty())
            return refused.join(QLatin1Char('\n'));
        const QStringList missing = missingTexts(*found, used);
        if (!missing.isEmpty())
            return missing.join(QLatin1Char('\n'));
    }
    return failure;
}

// RunRefused is tried before InputError. Any other error keeps the core's wording.
QString inWindowWords(const curve::PhrasedError& error) {
    if (const auto* refused = dynamic_cast<const curve::RunRefused*>(&error))
        return refusedRunText(*refused);
    if (const auto* input = dynamic_cast<const curve::InputError*>(&error))
        return inputErrorText(*input);
    return qs(words::messageText(error));
}

} // namespace curveui
