/*
 * Swaps Qt's own catalogue as the window's language changes, keeping at most one of them
 * installed.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace curveui {

bool useQtTranslations(words::Language language) {
    // The catalogue this function installed last; removed and deleted first, so a switch to
    // English leaves Qt's words untranslated.
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language != words::Language::Chinese)
        return false;
    // Searched in order; the first folder whose catalogue loads wins.
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QStringLiteral("/usr/share/qt6/translations")};
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
            // If installing fails, the unique_ptr frees the translator and none stays installed.
            if (!QCoreApplication::installTranslator(translator.get()))
                return false;
            installed = translator.release();
            return true;
        }
    }
    return false;
}

} // namespace curveui
