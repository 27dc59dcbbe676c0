/*
 * Keeps a single process-wide catalogue: the chosen language and a QTranslator. use() loads the
 * compiled Chinese catalogue from the resources and installs it into the application when one
 * exists. translate() asks that translator and falls back to the English source.
 * languageOfDesktop() decides from the system locale.
 */
#include "words.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace words {

namespace {

// The catalogue's own name in its language, as a language menu shows it.
[[maybe_unused]] constexpr const char* kLanguageName = QT_TRANSLATE_NOOP("words", "English");

struct Catalogue {
    Language language = Language::English;
    QTranslator translator;
    bool loaded = false;
    bool installed = false;
};

Catalogue& catalogue() {
    static Catalogue instance;
    return instance;
}

} // namespace

Language languageOfDesktop() {
    const QStringList languages = QLocale::system().uiLanguages();
    // The first of the interface languages decides when it is a zh tag; otherwise the system
    // locale's language decides.
    if (!languages.isEmpty() && languages.front().startsWith(QLatin1String("zh"))) {
        return Language::Chinese;
    }
    return QLocale::system().language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

void use(Language language) {
    Catalogue& c = catalogue();
    // The translator is removed before it is loaded again, so the application never holds it while
    // it changes.
    if (c.installed) {
        QCoreApplication::removeTranslator(&c.translator);
        c.installed = false;
    }
    c.language = language;
    // English leaves loaded false, so translate() then returns the source texts.
    c.loaded = language == Language::Chinese &&
               c.translator.load(QStringLiteral(":/i18n/fenquar_zh_CN.qm"));
    if (c.loaded && QCoreApplication::instance()) {
        c.installed = QCoreApplication::installTranslator(&c.translator);
    }
}

Language current() {
    return catalogue().language;
}

std::string translate(const char* context, const char* source, const char* disambiguation) {
    Catalogue& c = catalogue();
    if (c.loaded) {
        const QString text = c.translator.translate(context, source, disambiguation);
        // An empty result means the catalogue has no translation, so the English source is used.
        if (!text.isEmpty())
            return text.toStdString();
    }
    return source;
}

} // namespace words
