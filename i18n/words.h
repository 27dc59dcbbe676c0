#pragma once
// Words for people: the one catalogue of the command line, the report and the
// curve window, in Simplified Chinese and English. The source texts in the code
// are English; the Chinese comes from the compiled catalogue. The calculator
// window's own captions and messages are not here: they stay as they are.

#include <optional>
#include <string>
#include <string_view>

namespace words {

enum class Language { Chinese, English };

// Chinese on a Chinese desktop (a zh_* locale), English otherwise.
Language languageOfDesktop();
// "zh" or "en" (also zh_CN, zh-CN, en_US, ...); nothing for any other text.
std::optional<Language> languageNamed(std::string_view name);

// Chooses the language of every later translate(); a QCoreApplication is not
// needed, and when one exists the same catalogue is installed into it too, so
// that Qt's own tr() of the windows speaks the same language.
void use(Language language);
Language current();

// The text in the current language, as UTF-8. lupdate reads the calls of
// translate("context", "source") from the sources into the .ts files.
std::string translate(const char* context, const char* source,
                      const char* disambiguation = nullptr);

} // namespace words
