#include "file_hints.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace curveui {

namespace {

// the keys of a line that names the engine's kind (the model's own keys, 发动机型号, are not)
const QStringList kEngineKeys = {QStringLiteral("机型"),       QStringLiteral("发动机"),
                                 QStringLiteral("发动机类型"), QStringLiteral("类型"),
                                 QStringLiteral("engine"),     QStringLiteral("engine type")};
const QStringList kDisplacementKeys = {QStringLiteral("排量"), QStringLiteral("发动机排量"),
                                       QStringLiteral("vh"), QStringLiteral("displacement")};

std::optional<calc::Engine> engineIn(const QString& text) {
    const QString lower = text.toLower();
    const bool diesel =
        lower.contains(QStringLiteral("柴油机")) || lower.contains(QStringLiteral("diesel"));
    const bool gasoline = lower.contains(QStringLiteral("汽油机")) ||
                          lower.contains(QStringLiteral("gasoline")) ||
                          lower.contains(QStringLiteral("petrol"));
    if (diesel == gasoline)
        return std::nullopt; // neither, or both: the file does not say
    return diesel ? calc::Engine::Diesel : calc::Engine::Gasoline;
}

} // namespace

FileHints hintsOf(const std::vector<std::string>& preamble) {
    // key: value, or a sheet's two cells (a tab between them)
    static const QRegularExpression keyValue(
        QStringLiteral("^\\s*([^:：=,;\\t]+?)\\s*[:：=\\t]\\s*(.*)$"));
    // a number in litres; the run reads it as it reads the option's value
    static const QRegularExpression litres(
        QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*(?:l|L|升)?$"));
    std::optional<calc::Engine> said;
    bool engineDisagrees = false;
    FileHints hints;
    bool titleSeen = false;
    for (const std::string& line : preamble) {
        // a line written by a spreadsheet has its separators after the text
        QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        text.remove(QRegularExpression(QStringLiteral("[,;\\t\"]+$")));
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch match = keyValue.match(text);
        std::optional<calc::Engine> here;
        if (match.hasMatch()) {
            const QString key = match.captured(1).trimmed().toLower();
            if (kEngineKeys.contains(key))
                here = engineIn(match.captured(2));
            const QRegularExpressionMatch value = litres.match(match.captured(2).trimmed());
            if (kDisplacementKeys.contains(key) && value.hasMatch() && !hints.displacement)
                hints.displacement = value.captured(1).toStdString();
        } else if (!titleSeen) {
            titleSeen = true;
            here = engineIn(text);
        }
        if (here) {
            engineDisagrees = engineDisagrees || (said && *said != *here);
            said = here;
        }
    }
    if (!engineDisagrees) // lines that disagree say nothing
        hints.engine = said;
    return hints;
}

} // namespace curveui
