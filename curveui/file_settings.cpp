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
constexpr int kMostFiles = 200;

const char* const kConditionNames[kConditions] = {"t", "P", "Pw", "r", "Vh"};

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

template <typename T> QVariant optionalInt(const std::optional<T>& value) {
    return value ? QVariant(static_cast<int>(*value)) : QVariant();
}

template <typename T> std::optional<T> intOf(const QVariant& value) {
    if (!value.isValid() || value.toString().isEmpty())
        return std::nullopt;
    return static_cast<T>(value.toInt());
}

void writeRunValues(QSettings& s, const FileSettings& f) {
    const CurveSettings& c = f.settings;
    s.setValue(QStringLiteral("engine"), optionalInt(c.engine));
    for (std::size_t i = 0; i < kConditions; ++i)
        s.setValue(QLatin1String(kConditionNames[i]),
                   c.conditions[i] ? qs(*c.conditions[i]) : QVariant());
    for (std::size_t i = 0; i < curve::kUncertainties; ++i)
        s.setValue(QStringLiteral("u_") + QLatin1String(kUncertaintySymbols[i]),
                   c.uncertainties[i] ? qs(*c.uncertainties[i]) : QVariant());
    s.setValue(QStringLiteral("uncertaintiesInUse"), f.uncertaintiesInUse);
}

void readRunValues(const QSettings& s, FileSettings& f) {
    CurveSettings& c = f.settings;
    c.engine = intOf<calc::Engine>(s.value(QStringLiteral("engine")));
    const auto text = [&](const QString& key) -> std::optional<std::string> {
        const QString value = s.value(key).toString();
        if (value.isEmpty())
            return std::nullopt;
        return value.toStdString();
    };
    for (std::size_t i = 0; i < kConditions; ++i)
        c.conditions[i] = text(QLatin1String(kConditionNames[i]));
    for (std::size_t i = 0; i < curve::kUncertainties; ++i)
        c.uncertainties[i] = text(QStringLiteral("u_") + QLatin1String(kUncertaintySymbols[i]));
    f.uncertaintiesInUse = s.value(QStringLiteral("uncertaintiesInUse")).toBool();
}

} // namespace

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
        for (qsizetype i = 0; i + 1 < columns.size(); i += 2)
            c.columns.emplace_back(columns[i].toStdString(), columns[i + 1].toStdString());
        for (const QString& header : settings_.value(QStringLiteral("ignored")).toStringList())
            c.ignored.push_back(header.toStdString());
    }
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
    order.removeAll(key);
    order.prepend(key);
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
    settings_.endGroup();

    // what a file without values of its own may be offered: the last that had some
    if (hasRunValues(f)) {
        forgetLastRunValues();
        settings_.beginGroup(QStringLiteral("lastRun"));
        writeRunValues(settings_, f);
        settings_.setValue(QStringLiteral("file"), path);
        settings_.endGroup();
    }
}

std::optional<FileSettings> FileSettingsStore::lastRunValues() const {
    FileSettings f;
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
        for (std::size_t i = 0; i < kConditions; ++i) {
            const QString value =
                settings_.value(QStringLiteral("run/") + QLatin1String(kConditionNames[i]))
                    .toString();
            if (!value.isEmpty())
                f.settings.conditions[i] = value.toStdString();
        }
        for (std::size_t i = 0; i < curve::kUncertainties; ++i) {
            const QString value =
                settings_
                    .value(QStringLiteral("uncertainty/") + QLatin1String(kUncertaintySymbols[i]))
                    .toString();
            if (!value.isEmpty()) {
                f.settings.uncertainties[i] = value.toStdString();
                f.uncertaintiesInUse = true;
            }
        }
    }
    if (!hasRunValues(f))
        return std::nullopt;
    return f;
}

void FileSettingsStore::forgetLastRunValues() {
    settings_.remove(QStringLiteral("lastRun"));
    settings_.remove(QStringLiteral("run"));
    settings_.remove(QStringLiteral("uncertainty"));
}

FileSettings runValuesOf(const FileSettings& f) {
    FileSettings values;
    values.settings.engine = f.settings.engine;
    values.settings.conditions = f.settings.conditions;
    values.settings.uncertainties = f.settings.uncertainties;
    values.uncertaintiesInUse = f.uncertaintiesInUse;
    values.file = f.file;
    return values;
}

bool hasRunValues(const FileSettings& f) {
    const CurveSettings& c = f.settings;
    const auto any = [](const auto& values) {
        return std::any_of(values.begin(), values.end(),
                           [](const auto& v) { return v.has_value(); });
    };
    return c.engine || any(c.conditions) || (f.uncertaintiesInUse && any(c.uncertainties));
}

} // namespace curveui
