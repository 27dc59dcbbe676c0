#pragma once
// A message for people as a value, so that the curve core needs no words: an
// English pattern with %1 ... %9 and its arguments. what() is it filled in, in
// English; a program says it in its own language by looking the pattern (and
// each argument) up in the catalogue (words::messageText).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue without translating it: the programs look the
// English up (words::translate) and lupdate finds it by this name. No Qt here.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace curve {

// Between the items of a list argument (listed()): ", " in what(), a
// program's own list separator in its language.
inline constexpr char kListItemSeparator = '\x1f';

// `pattern` with each %1 ... %9 replaced by its argument; the items of a list
// argument joined by ", ".
std::string filledIn(std::string_view pattern, const std::vector<std::string>& arguments);
// One argument of several items, each a text of the catalogue or as written.
std::string listed(const std::vector<std::string>& items);

class PhrasedError : public std::runtime_error {
public:
    // A message as it stands (the system's own words, say), looked up whole.
    explicit PhrasedError(const std::string& message)
        : std::runtime_error(message), pattern_(message) {}
    // `pattern` is marked with QT_TRANSLATE_NOOP in `context`; each argument is
    // a name or a value as written, a text of context "curve" or a list of them.
    PhrasedError(std::string pattern, std::vector<std::string> arguments,
                 const char* context = "curve");
    const std::string& pattern() const { return pattern_; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    const char* context() const { return context_; }

private:
    std::string pattern_;
    std::vector<std::string> arguments_;
    const char* context_ = "curve";
};

} // namespace curve
