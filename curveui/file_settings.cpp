/*
 * Each file's settings are kept in QSettings under fileSettings/<key>, where the key comes from
 * fileSettingsKey and a "path" entry marks the group as written. save writes that group and keeps
 * a most-recent-first order list capped at kMostFiles, removing the groups that fall off its end.
 * When the saved settings carry run values (engine, condition values, or uncertainties in use),
 * save also copies them to a lastRun group that lastRunValues reads back. If no lastRun group
 * exists, lastRunValues falls back to the run/ and uncertainty/ keys. writeRunValues and
 * readRunValues serve both the per-file group and lastRun, so the two share one layout.
 */
#include "file_settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace curveui {

namespace {

// enough of the content to tell one file from another, read at once even for a large one
constexpr qint64 kHashedBytes = 1 << 20;
// Once save's order list grows past this many keys, the groups of the least recently saved files
// are removed.
constexpr int kMostFiles = 200;

// A value's key within a file's group: t ... for a condition, u_t ... for an uncertainty.
QString keyOf(const curve::QuantityInfo& info) {
    // The symbol's bytes are read as Latin-1, so the key is exactly the symbol's characters.
    return QString::fromLatin1(info.symbol.data(), static_cast<qsizetype>(info.symbol.size()));
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An empty optional is stored as an invalid QVariant, which intOf reads back as nullopt; a set
// value goes through int, so a separator ';' is stored as 59 and cast back to char on reading.
template <typename T> QVariant optionalInt(const std::optional<T>& value) {
    return value ? QVariant(static_cast<int>(*value)) : QVariant();
}

// An entry that is missing or written empty both read as unset, not as zero.
template <typename T> std::optional<T> intOf(const QVariant& value) {
    if (!value.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return static_cast<T>(value.toInt());
}

// Only quantities with a run option are written; an unset one is written as an invalid QVariant,
// so a value the file had before is overwritten rather than left behind.
void writeRunValues(QSettings& s, const FileSettings& f) {
    const CurveSettings& c = f.settings;
    s.setValue(QStringLiteral("engine"), optionalInt(c.engine));
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity))
            s.setValue(keyOf(info),
                       c.values[info.quantity] ? qs(*c.values[info.quantity]) : QVariant());
    s.setValue(QStringLiteral("uncertaintiesInUse"), f.uncertaintiesInUse);
}

// Empty text reads as unset, which matches what writeRunValues stores for an unset value.
void readRunValues(const QSettings& s, FileSettings& f) {
    CurveSettings& c = f.settings;
    c.engine = intOf<calc::Engine>(s.value(QStringLiteral("engine")));
    const auto text = [&](const QString& key) -> std::optional<std::string> {
        const QString value = s.value(key).toString();
        if (value.isEmpty())
            return std::nullopt;
        return value.toStdString();
    };
    for (const curve::QuantityInfo& info : curve::quantityTable())
        if (curve::hasRunOption(info.quantity))
            c.values[info.quantity] = text(keyOf(info));
    f.uncertaintiesInUse = s.value(QStringLiteral("uncertaintiesInUse")).toBool();
}

} // namespace

// The result is empty when the path is not a regular file or cannot be opened, and load and save
// do nothing with an empty key. Because the absolute path and the size are hashed along with the
// content, the same content at two paths gets two keys. A file longer than kHashedBytes whose
// length changes also gets a new key. Only the first 32 hex digits (128 bits) of the SHA-256 are
// kept.
QString fileSettingsKey(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(info.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(info.size()));
    hash.addData(file.read(kHashedBytes));
    return QString::fromLatin1(hash.result().toHex().left(32));
}

std::optional<FileSettings> FileSettingsStore::load(const QString& key) const {
    if (key.isEmpty())
        return std::nullopt;
    settings_.beginGroup(QStringLiteral("fileSettings/") + key);
    // A group without "path" counts as unknown, even if other entries sit in it.
    const bool known = settings_.contains(QStringLiteral("path"));
    FileSettings f;
    if (known) {
        readRunValues(settings_, f);
        f.file = settings_.value(QStringLiteral("path")).toString();
        CurveSettings& c = f.settings;
        c.encoding = intOf<text::Encoding>(settings_.value(QStringLiteral("encoding")));
        c.outputEncoding = intOf<text::Encoding>(settings_.value(QStringLiteral("outputEncoding")));
        c.outputByteOrderMark = settings_.value(QStringLiteral("outputByteOrderMark")).toBool();
        c.separator = intOf<char>(settings_.value(QStringLiteral("separator")));
        c.decimalMark = intOf<char>(settings_.value(QStringLiteral("decimalMark")));
        c.headerLine = intOf<std::size_t>(settings_.value(QStringLiteral("headerLine")));
        const QStringList columns = settings_.value(QStringLiteral("columns")).toStringList();
        // Pairs are stored flat as quantity, header; a trailing odd entry is skipped, so five
        // entries give two pairs.
        for (qsizetype i = 0; i + 1 < columns.size(); i += 2)
            c.columns.emplace_back(columns[i].toStdString(), columns[i + 1].toStdString());
        for (const QString& header : settings_.value(QStringLiteral("ignored")).toStringList())
            c.ignored.push_back(header.toStdString());
        const QStringList units = settings_.value(QStringLiteral("units")).toStringList();
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            c.units.emplace_back(units[i].toStdString(), units[i + 1].toStdString());
    }
    // The group is closed before returning, so later calls on settings_ do not resolve keys inside
    // it.
    settings_.endGroup();
    if (!known)
        return std::nullopt;
    return f;
}

void FileSettingsStore::save(const QString& key, const QString& path, const FileSettings& f) {
    if (key.isEmpty())
        return;
    // the oldest files' settings go when there are many
    QStringList order = settings_.value(QStringLiteral("fileSettings/order")).toStringList();
    // The key is removed before it is put in front, so saving the same file again moves it to the
    // front instead of listing it twice.
    order.removeAll(key);
    order.prepend(key);
    // Each removal drops a whole group: with 201 keys, the 201st key's group goes and 200 remain.
    while (order.size() > kMostFiles)
        settings_.remove(QStringLiteral("fileSettings/") + order.takeLast());
    settings_.setValue(QStringLiteral("fileSettings/order"), order);

    const CurveSettings& c = f.settings;
    settings_.beginGroup(QStringLiteral("fileSettings/") + key);
    settings_.setValue(QStringLiteral("path"), path);
    writeRunValues(settings_, f);
    settings_.setValue(QStringLiteral("encoding"), optionalInt(c.encoding));
    settings_.setValue(QStringLiteral("outputEncoding"), optionalInt(c.outputEncoding));
    settings_.setValue(QStringLiteral("outputByteOrderMark"), c.outputByteOrderMark);
    settings_.setValue(QStringLiteral("separator"), optionalInt(c.separator));
    settings_.setValue(QStringLiteral("decimalMark"), optionalInt(c.decimalMark));
    settings_.setValue(QStringLiteral("headerLine"), optionalInt(c.headerLine));
    QStringList columns;
    for (const auto& [quantity, header] : c.columns)
        columns << qs(quantity) << qs(header);
    settings_.setValue(QStringLiteral("columns"), columns);
    QStringList ignored;
    for (const std::string& header : c.ignored)
        ignored << qs(header);
    settings_.setValue(QStringLiteral("ignored"), ignored);
    QStringList units;
    for (const auto& [quantity, unit] : c.units)
        units << qs(quantity) << qs(unit);
    settings_.setValue(QStringLiteral("units"), units);
    settings_.endGroup();

    // what a file without values of its own may be offered: the last that had some
    if (hasRunValues(f)) {
        // The lastRun group and the older run/ and uncertainty/ keys are all cleared first, so
        // lastRunValues reads only the newest values and never falls back to older ones. A save
        // without run values leaves the last offer as it was.
        forgetLastRunValues();
        settings_.beginGroup(QStringLiteral("lastRun"));
        writeRunValues(settings_, f);
        settings_.setValue(QStringLiteral("file"), path);
        settings_.endGroup();
    }
}

std::optional<FileSettings> FileSettingsStore::lastRunValues() const {
    FileSettings f;
    // childGroups is taken at the top level, where save writes lastRun.
    if (settings_.childGroups().contains(QStringLiteral("lastRun"))) {
        settings_.beginGroup(QStringLiteral("lastRun"));
        readRunValues(settings_, f);
        f.file = settings_.value(QStringLiteral("file")).toString();
        settings_.endGroup();
    } else {
        // an older window kept one engine, one set of conditions and uncertainties for all
        const QString engine = settings_.value(QStringLiteral("run/engine")).toString();
        if (!engine.isEmpty())
            f.settings.engine = curve::engineNamed(engine.toStdString());
        for (const curve::QuantityInfo& info : curve::quantityTable()) {
            if (!curve::hasRunOption(info.quantity))
                continue;
            // An uncertainty is looked up under uncertainty/ by the symbol of the quantity it
            // belongs to, and anything else under run/ by its own symbol. Finding any uncertainty
            // marks uncertainties as in use.
            const bool uncertainty = info.role == curve::Role::uncertainty;
            const QString key = uncertainty ? QStringLiteral("uncertainty/") +
                                                  qs(std::string(curve::symbolOf(info.of)))
                                            : QStringLiteral("run/") + qs(std::string(info.symbol));
            const QString value = settings_.value(key).toString();
            if (!value.isEmpty()) {
                f.settings.values[info.quantity] = value.toStdString();
                f.uncertaintiesInUse = f.uncertaintiesInUse || uncertainty;
            }
        }
    }
    // An empty result, from either source, is reported as nothing to offer.
    if (!hasRunValues(f))
        return std::nullopt;
    return f;
}

void FileSettingsStore::forgetLastRunValues() {
    settings_.remove(QStringLiteral("lastRun"));
    settings_.remove(QStringLiteral("run"));
    settings_.remove(QStringLiteral("uncertainty"));
}

// Only the engine, the option values, the uncertainty flag and the origin file are copied; the
// format, column and encoding fields keep their defaults.
FileSettings runValuesOf(const FileSettings& f) {
    FileSettings values;
    values.settings.engine = f.settings.engine;
    values.settings.values = f.settings.values;
    values.uncertaintiesInUse = f.uncertaintiesInUse;
    values.file = f.file;
    return values;
}

// Uncertainty values count only while uncertaintiesInUse is set: settings holding just an
// uncertainty value with the flag off have no run values.
bool hasRunValues(const FileSettings& f) {
    const CurveSettings& c = f.settings;
    const auto any = [&](curve::Role role) {
        const auto table = curve::quantityTable();
        return std::any_of(table.begin(), table.end(), [&](const curve::QuantityInfo& info) {
            return info.role == role && c.values[info.quantity].has_value();
        });
    };
    return c.engine || any(curve::Role::condition) ||
           (f.uncertaintiesInUse && any(curve::Role::uncertainty));
}

} // namespace curveui
