// The catalogue without Qt gives what the one on Qt gives: every message of
// the .ts files (read here by Qt's own XML reader, not the build's), looked up
// with and without its disambiguation.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "catalogue_table.h"
#include "words.h"

namespace {

using Message = std::tuple<std::string, std::string, std::string>; // context, source, comment

// Walks each .ts file in FENQUAR_I18N_DIR as a stream of XML elements. The context comes from the
// last <name> seen. The comment is cleared at each <message>, so a message without a <comment>
// does not take the previous one's. A message is recorded when its <translation> is reached, so
// its source and comment must come before it. The set keeps a message found in several files only
// once.
std::set<Message> messagesOfTheTsFiles() {
    std::set<Message> messages;
    for (const auto& entry : std::filesystem::directory_iterator(FENQUAR_I18N_DIR)) {
        if (entry.path().extension() != ".ts")
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in a function
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
        QXmlStreamReader xml(&file);
        std::string context, source, comment;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // readElementText moves the reader to the element's end, so each element is read at
            // most once.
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

// With no table entry the source itself is the words, matching what translate gives for an unknown
// text.
std::string tableWords(const char* context, const char* source, const char* comment) {
    const char* text = words::tableTranslation(context, source, comment);
    return text ? text : source;
}

TEST(CatalogueTable, EveryMessageAsQtTranslatesIt) {
    words::use(words::Language::Chinese);
    const std::set<Message> messages = messagesOfTheTsFiles();
    // Guards against a directory that was not found or read, since an empty set would let the loop
    // below pass without checking anything.
    ASSERT_GT(messages.size(), 700u);
    for (const auto& [context, source, comment] : messages) {
        // An empty comment means no disambiguation, so both lookups get nullptr for it.
        const char* disambiguation = comment.empty() ? nullptr : comment.c_str();
        const std::string qt = words::translate(context.c_str(), source.c_str(), disambiguation);
        EXPECT_EQ(tableWords(context.c_str(), source.c_str(), disambiguation), qt)
            << context << ": " << source;
        // a disambiguation the catalogue has not, and none where it has one
        EXPECT_EQ(tableWords(context.c_str(), source.c_str(), "no such use"),
                  words::translate(context.c_str(), source.c_str(), "no such use"))
            << context << ": " << source;
        // A message without a comment was already looked up with nullptr above.
        if (!comment.empty()) {
            EXPECT_EQ(tableWords(context.c_str(), source.c_str(), nullptr),
                      words::translate(context.c_str(), source.c_str()))
                << context << ": " << source;
        }
    }
    // Called directly, an unknown source or context gives nullptr, not the source.
    EXPECT_EQ(words::tableTranslation("batch", "no such text"), nullptr);
    EXPECT_EQ(words::tableTranslation("no such context", "English"), nullptr);
    // The language set by use stays set for later tests, so English is put back.
    words::use(words::Language::English);
}

} // namespace
