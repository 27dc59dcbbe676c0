// The identification block a bench's export often puts above the header.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "report.h"

namespace report {

namespace {

// Trims, drops the trailing commas, semicolons and tabs, trims again, then unwraps a value in
// double quotes and turns doubled quotes into one: `"a ""b""",;` becomes `a "b"`.
QString cleaned(QString s) {
    s = s.trimmed();
    // a spreadsheet's export ends a short line with empty cells
    while (!s.isEmpty() && (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char(';')) ||
                            s.endsWith(QLatin1Char('\t'))))
        s.chop(1);
    // Chopping empty cells can leave spaces before them, as in `x ,`.
    s = s.trimmed();
    // Requires two or more characters, so that a lone quote is not taken as both the opening and
    // the closing one.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    return s;
}

// Normalises the key (trimmed, lower case, quotes dropped, underscores as spaces) so that
// "Engine_Model" matches "engine model"; returns the named field of run.id, or null when no name
// matches.
std::string* fieldNamed(QString key, Run& run) {
    key = key.trimmed().toLower();
    key.remove(QLatin1Char('"'));
    key.replace(QLatin1Char('_'), QLatin1Char(' '));
    Identification& id = run.id;
    const struct {
        std::string* field;
        // The elements a shorter list leaves out are null, and the loop skips them.
        const char* names[6];
    } keys[] = {
        {&id.title, {"标题", "title", "report title", nullptr}},
        {&id.engineModel, {"发动机型号", "型号", "engine model", "model", nullptr}},
        {&id.engineSerial,
         {"编号", "发动机编号", "engine serial", "serial", "serial number", "engine number"}},
        {&id.maker, {"制造商", "生产厂", "maker", "manufacturer", nullptr}},
        {&id.fuel, {"燃料", "fuel", nullptr}},
        {&id.bench, {"试验台", "bench", "test bench", nullptr}},
        {&id.testDate, {"试验日期", "test date", "date", nullptr}},
        {&id.operatorName, {"试验员", "operator", "tested by", nullptr}},
        {&id.remarks, {"备注", "remarks", "remark", "notes", nullptr}},
    };
    for (const auto& k : keys)
        for (const char* name : k.names)
            if (name && key == QString::fromUtf8(name))
                return k.field;
    return nullptr;
}

} // namespace

// A known key fills its field only while the field is empty, so the first value wins.
void readPreamble(const std::string& line, Run& run) {
    const QString text = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
    // Blank lines and lines of only empty cells are skipped.
    if (cleaned(text).isEmpty())
        return;
    // the key ends at the first colon (either width), comma, semicolon or tab
    static const QRegularExpression split(QStringLiteral("^([^:：,;\\t]+)[:：,;\\t](.*)$"));
    const QRegularExpressionMatch m = split.match(text);
    if (m.hasMatch()) {
        // A matched line whose key is not known, such as "Engine Build, 3", falls through and may
        // become the title.
        if (std::string* field = fieldNamed(m.captured(1), run)) {
            const QString value = cleaned(m.captured(2));
            if (field->empty() && !value.isEmpty())
                *field = value.toStdString();
            // A known key with an empty value still returns here, so that line never becomes the
            // title.
            return;
        }
    }
    if (run.inputTitle.empty())
        run.inputTitle = cleaned(text).toStdString();
}

} // namespace report
