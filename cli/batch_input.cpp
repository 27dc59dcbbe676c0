/*
 * Opens the input fenquar-batch corrects, either a named file or standard input, and refuses
 * folders and anything that is not a file, a pipe or a terminal. openInput sets the stream, the
 * file status and the known size. spool then copies a non-file input into a temporary and reopens
 * that copy, so the run goes on reading a file. SpooledInput copies in 1 MiB blocks and stops past
 * kMostBytes, and every platform failure while keeping the copy becomes an InputError with its
 * cause. fractionRead gives progress as the read position divided by the size these set.
 */
#include "batch_input.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "batch_options.h"
#include "input_checks.h"
#include "input_error.h"
#include "output.h"
#include "phrased.h"
#include "words.h"

namespace cli {

namespace {

// Wraps a platform failure as an InputError whose pattern, in the "batch" context, is translated
// later, with the failure's own text as %1.
curve::InputError keptNowhere(const platform::Failure& e) {
    return curve::InputError(QT_TRANSLATE_NOOP("batch", "cannot keep it in a temporary file: %1"),
                             {e.what()}, "batch");
}

} // namespace

SpooledInput::SpooledInput(std::istream& from, const std::string& folder)
    : temporary_(output::temporaryFile(folder, "fenquar-input")) {
    // Declared outside the try so that the write loop and the explicit close below can use the
    // opened file.
    platform::OutputFile out; // closed before the guard removes the file
    try {
        out = platform::OutputFile::openExisting(temporary_.path(), true);
    } catch (const platform::Failure& e) {
        throw keptNowhere(e);
    }
    // One buffer of 1 << 20 = 1,048,576 bytes, allocated once and reused for every read.
    std::vector<char> block(1 << 20);
    std::uint64_t total = 0;
    // The loop ends once a read hits end of input. gcount still reports the bytes of that last
    // short read, and they are written before the loop stops. For example, a 2.5 MiB pipe is read
    // as 1 MiB, 1 MiB and then 0.5 MiB, which ends the loop.
    while (from) {
        from.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(from.gcount());
        total += count;
        // The running total is checked before the block is written, so the temporary never holds
        // more than kMostBytes (4 · 2^30 bytes). A block that crosses the limit is refused whole.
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
    // At a normal end only eof and fail are set; bad marks a real read error, which is reported
    // instead of treating the input as complete.
    if (from.bad())
        throw curve::InputError(QT_TRANSLATE_NOOP("batch", "cannot read the input"), {}, "batch");
    try {
        // Closed explicitly so that a failure on closing is thrown as an InputError with its
        // reason, like the failures of opening and writing above.
        out.close();
    } catch (const platform::Failure& e) {
        throw keptNowhere(e);
    }
}

// Standard input is named in the message language; any other input is its name in single quotes.
std::string Input::named() const {
    return name == "-" ? words::translate("batch", "standard input") : "'" + name + "'";
}

// A size of 0 means "not known": openInput leaves it 0 for anything but a regular file, and an
// empty file gives 0 too. Both cases answer -1 rather than divide by zero.
double Input::fractionRead() {
    if (size == 0)
        return -1;
    // After spool, in points at the reopened temporary, so tellg gives the position for a spooled
    // input as well; only unspooled standard input asks the platform.
    const long long at =
        in == &std::cin ? platform::standardInputPosition() : static_cast<long long>(file.tellg());
    // A negative position (tellg gives -1 on failure) is reported as unknown. Otherwise, for
    // example, 512 bytes read of 2048 gives 0.25.
    return at < 0 ? -1 : static_cast<double>(at) / static_cast<double>(size);
}

bool openInput(Input& input) {
    if (input.name != "-") {
        // A failed check counts as "not a folder"; the status and the open below then decide.
        std::error_code ignoredError;
        if (std::filesystem::is_directory(platform::pathOf(input.name), ignoredError)) {
            complain(curve::filledIn(words::translate("batch", "cannot read %1: it is a folder"),
                                     {"'" + input.name + "'"}));
            return false;
        }
        try {
            input.status = platform::statusOf(input.name);
        } catch (const platform::Failure&) {
            // read all the same; only the progress and the same-file check go without
        }
        // Binary mode keeps every byte, including CR and CRLF line ends, for the encoding and
        // line-end detection to judge.
        if (curve::readableStream(input.status))
            input.file.open(platform::pathOf(input.name), std::ios::binary);
        // errno is read right after the failed open, so the message gives that failure's cause,
        // translated in the "curve" context.
        if (curve::readableStream(input.status) && !input.file) {
            complain(
                curve::filledIn(words::translate("batch", "cannot read %1: %2"),
                                {"'" + input.name + "'",
                                 words::translate("curve", platform::reasonOf(errno).c_str())}));
            return false;
        }
        // in is pointed at the file even when the status says it is not a readable stream; the
        // check below refuses such an input before anything reads it.
        input.in = &input.file;
    } else {
        input.status = platform::statusOfStandardInput();
    }
    if (!curve::readableStream(input.status)) {
        complain(curve::filledIn(words::translate("batch", "cannot read %1: it is a device, not a "
                                                           "file, a pipe or a terminal"),
                                 {input.named()}));
        return false;
    }
    // Only a regular file's size is trusted; pipes, terminals and anything without a status keep
    // 0, which fractionRead reports as unknown progress.
    input.size = input.regular() ? input.status->size : 0;
    return true;
}

// The whole of *input.in is copied first, and the constructor throws if it cannot. Only then is
// the file stream moved onto the copy. The spooled member must stay alive as long as the stream
// reads from it.
void spool(Input& input, const std::string& folder) {
    input.spooled.emplace(*input.in, folder);
    // Closing a stream that was never opened sets its failbit; clear drops that state before the
    // temporary is opened on the same stream.
    input.file.close();
    input.file.clear();
    input.file.open(platform::pathOf(input.spooled->path()), std::ios::binary);
    if (!input.file)
        throw curve::InputError(QT_TRANSLATE_NOOP("batch", "cannot read the input"), {}, "batch");
    input.in = &input.file;
    std::error_code ignoredError;
    // The size is taken from the temporary on disk. If it cannot be read, it stays 0, so progress
    // is just unknown and the run is not stopped.
    const auto size =
        std::filesystem::file_size(platform::pathOf(input.spooled->path()), ignoredError);
    input.size = ignoredError ? 0 : size;
}

} // namespace cli
