// The desktop's language read without Qt is the one Qt reads, for the
// environments a desktop sets. A program of its own: Qt reads the environment
// once a process, so no other test may have asked it first.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "desktop_language.h"
#include "words.h"

namespace {

// Qt reads the environment once a process, so each case runs in a child of its own.
TEST(CatalogueTable, DesktopLanguageAsQtReadsIt) {
    // A null field leaves that variable unset, while "" sets it empty. The cases cover LANGUAGE
    // lists with empty, C, short and unknown entries, LC_ALL and LC_MESSAGES over LANG, an empty
    // LC_ALL, LC_NUMERIC beside LANG, and malformed or uppercase names.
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
        {":de", nullptr, nullptr, "zh_CN", nullptr},
        {"::de", "zh_CN", nullptr, "en_US", nullptr},
        {"x:", nullptr, nullptr, "zh_CN", nullptr},
        {"e1:zh", nullptr, nullptr, "en_US", nullptr},
        {"zh:", nullptr, nullptr, "C", nullptr},
    };
    for (const auto& c : cases) {
        // The child gets its own copy of the environment, so changing it leaves the parent and
        // later cases untouched.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Only the child runs this branch. A failed EXPECT here would not reach the parent's
        // gtest, so the result leaves as the exit status.
        if (child == 0) {
            const std::pair<const char*, const char*> variables[] = {
                {"LANGUAGE", c.language}, {"LC_ALL", c.all},         {"LC_MESSAGES", c.messages},
                {"LANG", c.lang},         {"LC_NUMERIC", c.numeric},
            };
            // Without this the variables of the machine running the test, such as its LANG, would
            // leak into the cases that leave them unset.
            clearenv();
            for (const auto& [name, value] : variables)
                if (value)
                    setenv(name, value, 1);
            // Both readings are taken in the same child after the variables are set.
            // languageOfEnvironment is given getenv, so it reads exactly what the process sees.
            const bool same = words::languageOfEnvironment([](const char* name) -> const char* {
                                  return std::getenv(name);
                              }) == words::languageOfDesktop();
            // _exit ends the child without running exit handlers or flushing stdio buffers copied
            // from the parent, which would otherwise print the parent's pending output twice.
            _exit(same ? 0 : 1);
        }
        int status = 0;
        // Waits for this child alone before the next fork, so the cases never run at the same
        // time.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The failure names every variable, because the case index is not printed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)")
            << " LC_ALL=" << (c.all ? c.all : "(unset)")
            << " LC_MESSAGES=" << (c.messages ? c.messages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)")
            << " LC_NUMERIC=" << (c.numeric ? c.numeric : "(unset)");
    }
}

} // namespace
