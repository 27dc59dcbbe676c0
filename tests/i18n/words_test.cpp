// The catalogue as the programs use it: the language by name and by desktop,
// and every entry of the .ts files translated.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "words.h"

namespace {

// The cases show that case, a hyphen for the underscore and a codeset suffix do not matter. An
// unknown name gives nullopt, not a default.
TEST(Words, LanguageNamed) {
    using words::Language;
    const struct {
        const char* name;
        std::optional<Language> language;
    } cases[] = {
        {"zh", Language::Chinese},    {"zh_CN", Language::Chinese},
        {"ZH-cn", Language::Chinese}, {"zh_CN.UTF-8", Language::Chinese},
        {"en", Language::English},    {"en_US", Language::English},
        {"de", std::nullopt},         {"", std::nullopt},
        {"zhx", std::nullopt},        {"english", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words::languageNamed(c.name), c.language) << c.name;
}

// No Qt application object is made here. An unknown text comes back unchanged.
TEST(Words, TranslatesWithoutAnApplication) {
    words::use(words::Language::Chinese);
    EXPECT_EQ(words::translate("words", "English"), "中文");
    EXPECT_EQ(words::translate("words", "no such text"), "no such text");
    // The language is process-wide, so English is restored for the tests after.
    words::use(words::Language::English);
    EXPECT_EQ(words::translate("words", "English"), "English");
}

// An entry left unfinished would show English on a Chinese page.
TEST(Words, EveryEntryTranslated) {
    // Counted over every file, so a directory with no .ts files or no translations fails at the
    // end.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FENQUAR_I18N_DIR)) {
        if (entry.path().extension() != ".ts")
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // Kept only to name the entry if its translation fails.
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++entries;
                // Read before readElementText, since that moves the reader to the end element,
                // which has no attributes.
                const bool unfinished =
                    xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                const QString text = xml.readElementText();
                EXPECT_FALSE(unfinished || text.isEmpty())
                    << entry.path().filename() << ": " << source.toStdString();
            }
        }
        // atEnd is also true after a parse error, so malformed XML would end the loop silently
        // without this check.
        EXPECT_FALSE(xml.hasError()) << entry.path() << xml.errorString().toStdString();
    }
    EXPECT_GT(entries, 0);
}

} // namespace
