#include "file_hints.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace curveui {

namespace {

// the keys of a line that names the engine's kind (the model's own keys, 发动机型号, are not)
const QStringList kEngineKeys = {QStringLiteral("机型"),   QStringLiteral("发动机"),
                                 QStringLiteral("发动机类型"), QStringLiteral("类型"),
                                 QStringLiteral("engine"), QStringLiteral("engine type")};

std::optional<calc::Engine> engineIn(const QString& text) {
    const QString lower = text.toLower();
    const bool diesel = lower.contains(QStringLiteral("柴油机")) ||
                        lower.contains(QStringLiteral("diesel"));
    const bool gasoline = lower.contains(QStringLiteral("汽油机")) ||
                          lower.contains(QStringLiteral("gasoline")) ||
                          lower.contains(QStringLiteral("petrol"));
    if (diesel == gasoline)
        return std::nullopt; // neither, or both: the file does not say
    return diesel ? calc::Engine::Diesel : calc::Engine::Gasoline;
}

} // namespace

std::optional<calc::Engine> engineSaidBy(const std::vector<std::string>& preamble) {
    static const QRegularExpression keyValue(QStringLiteral("^\\s*([^:：=,;\\t]+?)\\s*[:：=]\\s*(.*)$"));
    std::optional<calc::Engine> said;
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
            if (kEngineKeys.contains(match.captured(1).trimmed().toLower()))
                here = engineIn(match.captured(2));
        } else if (!titleSeen) {
            titleSeen = true;
            here = engineIn(text);
        }
        if (here) {
            if (said && *said != *here)
                return std::nullopt; // the lines disagree
            said = here;
        }
    }
    return said;
}

} // namespace curveui
