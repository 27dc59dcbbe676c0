#include "batch_input.h"

#include <vector>

#include "input_error.h"
#include "output.h"

namespace cli {

namespace {

curve::InputError keptNowhere(const platform::Failure& e) {
    return curve::InputError(QT_TRANSLATE_NOOP("batch", "cannot keep it in a temporary file: %1"),
                             {e.what()}, "batch");
}

} // namespace

SpooledInput::SpooledInput(std::istream& from, const std::string& folder)
    : temporary_(output::temporaryFile(folder, "fenquar-input")) {
    platform::OutputFile out; // closed before the guard removes the file
    try {
        out = platform::OutputFile::openExisting(temporary_.path(), true);
    } catch (const platform::Failure& e) {
        throw keptNowhere(e);
    }
    std::vector<char> block(1 << 20);
    std::uint64_t total = 0;
    while (from) {
        from.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(from.gcount());
        total += count;
        if (total > kMostBytes)
            throw curve::InputError(QT_TRANSLATE_NOOP("batch", "longer than 4 GiB, more than any "
                                                               "measured curve: not read further"),
                                    {}, "batch");
        try {
            out.write(block.data(), count);
        } catch (const platform::Failure& e) {
            throw keptNowhere(e);
        }
    }
    if (from.bad())
        throw curve::InputError(QT_TRANSLATE_NOOP("batch", "cannot read the input"), {}, "batch");
    try {
        out.close();
    } catch (const platform::Failure& e) {
        throw keptNowhere(e);
    }
}

} // namespace cli
