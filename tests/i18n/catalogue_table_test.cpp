// The catalogue without Qt gives what the one on Qt gives: every message of
// the .ts files (read here by Qt's own XML reader, not the build's), looked up
// with and without its disambiguation, and the desktop's language for the
// environments a desktop sets.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "catalogue_table.h"
#include "desktop_language.h"
#include "words.h"

namespace {

using Message = std::tuple<std::string, std::string, std::string>; // context, source, comment

std::set<Message> messagesOfTheTsFiles() {
    std::set<Message> messages;
    for (const auto& entry : std::filesystem::directory_iterator(FENQUAR_I18N_DIR)) {
        if (entry.path().extension() != ".ts")
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
        QXmlStreamReader xml(&file);
        std::string context, source, comment;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto text = [&] { return xml.readElementText().toStdString(); };
            if (xml.name() == QLatin1String("name"))
                context = text();
            else if (xml.name() == QLatin1String("message"))
                comment.clear();
            else if (xml.name() == QLatin1String("source"))
                source = text();
            else if (xml.name() == QLatin1String("comment"))
                comment = text();
            else if (xml.name() == QLatin1String("translation"))
                messages.emplace(context, source, comment);
        }
    }
    return messages;
}

std::string tableWords(const char* context, const char* source, const char* comment) {
    const char* text = words::tableTranslation(context, source, comment);
    return text ? text : source;
}

TEST(CatalogueTable, EveryMessageAsQtTranslatesIt) {
    words::use(words::Language::Chinese);
    const std::set<Message> messages = messagesOfTheTsFiles();
    ASSERT_GT(messages.size(), 700u);
    for (const auto& [context, source, comment] : messages) {
        const char* disambiguation = comment.empty() ? nullptr : comment.c_str();
        const std::string qt = words::translate(context.c_str(), source.c_str(), disambiguation);
        EXPECT_EQ(tableWords(context.c_str(), source.c_str(), disambiguation), qt)
            << context << ": " << source;
        // a disambiguation the catalogue has not, and none where it has one
        EXPECT_EQ(tableWords(context.c_str(), source.c_str(), "no such use"),
                  words::translate(context.c_str(), source.c_str(), "no such use"))
            << context << ": " << source;
        if (!comment.empty()) {
            EXPECT_EQ(tableWords(context.c_str(), source.c_str(), nullptr),
                      words::translate(context.c_str(), source.c_str()))
                << context << ": " << source;
        }
    }
    EXPECT_EQ(words::tableTranslation("batch", "no such text"), nullptr);
    EXPECT_EQ(words::tableTranslation("no such context", "English"), nullptr);
    words::use(words::Language::English);
}

// Qt reads the environment once a process, so each case runs in a child of its own.
TEST(CatalogueTable, DesktopLanguageAsQtReadsIt) {
    const struct {
        const char *language, *all, *messages, *lang,
            *numeric; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG, LC_NUMERIC
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", nullptr},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", nullptr},
        {nullptr, nullptr, nullptr, "C", nullptr},
        {nullptr, nullptr, nullptr, "C.UTF-8", nullptr},
        {nullptr, nullptr, nullptr, "POSIX", nullptr},
        {nullptr, nullptr, nullptr, "zh_TW", nullptr},
        {nullptr, nullptr, nullptr, "zh", nullptr},
        {nullptr, nullptr, nullptr, "ZH_cn", nullptr},
        {nullptr, nullptr, nullptr, "zho_CN", nullptr},
        {nullptr, nullptr, nullptr, "chi", nullptr},
        {nullptr, nullptr, nullptr, "zh_POSIX", nullptr},
        {nullptr, nullptr, nullptr, "zh_Hans_CN.UTF-8", nullptr},
        {nullptr, nullptr, nullptr, "de_DE@euro", nullptr},
        {nullptr, nullptr, nullptr, "chinese", nullptr},
        {nullptr, nullptr, nullptr, "", nullptr},
        {nullptr, "zh_CN.UTF-8", nullptr, "en_US.UTF-8", nullptr},
        {nullptr, "en_US.UTF-8", nullptr, "zh_CN.UTF-8", nullptr},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", nullptr},
        {nullptr, "", "zh_CN.UTF-8", "en_US.UTF-8", nullptr},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "zh_CN.UTF-8"},
        {"zh_CN:en", nullptr, nullptr, "en_US.UTF-8", nullptr},
        {"en:zh_CN", nullptr, nullptr, "zh_CN.UTF-8", nullptr},
        {"zh_CN", nullptr, nullptr, "C", nullptr},
        {":zh", nullptr, nullptr, "en_US", nullptr},
        {"C:zh_CN", nullptr, nullptr, "en_US", nullptr},
        {"de", nullptr, nullptr, "zh_CN.UTF-8", nullptr},
        {"zh_CN", nullptr, nullptr, "z", nullptr},
        {"zhx_CN", nullptr, nullptr, "en_US", nullptr},
        {"en_US", "zh_CN", nullptr, "en_US", nullptr},
    };
    for (const auto& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::pair<const char*, const char*> variables[] = {
                {"LANGUAGE", c.language}, {"LC_ALL", c.all},         {"LC_MESSAGES", c.messages},
                {"LANG", c.lang},         {"LC_NUMERIC", c.numeric},
            };
            clearenv();
            for (const auto& [name, value] : variables)
                if (value)
                    setenv(name, value, 1);
            const bool same = words::languageOfEnvironment([](const char* name) -> const char* {
                                  return std::getenv(name);
                              }) == words::languageOfDesktop();
            _exit(same ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)")
            << " LC_ALL=" << (c.all ? c.all : "(unset)")
            << " LC_MESSAGES=" << (c.messages ? c.messages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)")
            << " LC_NUMERIC=" << (c.numeric ? c.numeric : "(unset)");
    }
}

} // namespace
