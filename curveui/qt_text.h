#pragma once
// Between the curve core's UTF-8 texts and paths and Qt's strings, for the window's files.

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace curveui {

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// a path as the curve core opens it: in the file system's own encoding
inline std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace curveui
