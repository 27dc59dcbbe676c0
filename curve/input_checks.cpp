/*
 * Checks an input's file status against what a run can read. refuseIfChanged compares a status
 * taken before reading with one taken afterwards, and throws only for regular files.
 */
#include "input_checks.h"

namespace curve {

bool readableStream(const std::optional<platform::FileStatus>& status) {
    // A missing status means the input is tried anyway.
    return !status || status->kind == platform::FileStatus::Kind::Regular ||
           status->special == platform::FileStatus::Special::Pipe ||
           status->special == platform::FileStatus::Special::Terminal;
}

const char* notARegularFile(const std::optional<platform::FileStatus>& status) {
    using Kind = platform::FileStatus::Kind;
    using Special = platform::FileStatus::Special;
    if (!status || status->kind == Kind::Regular)
        return nullptr;
    // The folder case is checked before the switch, so a folder's special value is never looked
    // at.
    if (status->kind == Kind::Folder)
        return QT_TRANSLATE_NOOP("curve", "it is a folder");
    switch (status->special) {
    case Special::Pipe:
        return QT_TRANSLATE_NOOP("curve", "it is a FIFO (a named pipe), not a file: its data "
                                          "ends only when its writer stops");
    case Special::Terminal:
        return QT_TRANSLATE_NOOP("curve", "it is a terminal, not a file");
    case Special::Device:
        return QT_TRANSLATE_NOOP("curve", "it is a device, not a file: it may never end");
    case Special::None:
        break;
    }
    return QT_TRANSLATE_NOOP("curve", "it is not a regular file");
}

bool changedWhileRead(const std::string& input, const platform::FileStatus& before) {
    std::optional<platform::FileStatus> after;
    // If the status can't be read afterwards, the failure is swallowed and `after` stays empty,
    // which counts as changed.
    try {
        after = input == "-" ? platform::statusOfStandardInput() : platform::statusOf(input);
    } catch (const platform::Failure&) {
    }
    // sameFileAs detects a replaced file, size detects truncation or appending, and the modified
    // time detects a rewrite of equal size.
    return !after || !after->sameFileAs(before) || after->size != before.size ||
           after->modified != before.modified;
}

void refuseIfChanged(const std::string& input, const std::optional<platform::FileStatus>& before) {
    // Other kinds of input, and a status that could not be told, are never refused here.
    if (before && before->kind == platform::FileStatus::Kind::Regular &&
        changedWhileRead(input, *before))
        throw curve::InputError(QT_TRANSLATE_NOOP("curve", "the file changed while it was read; "
                                                           "run again once it is complete"),
                                {});
}

} // namespace curve
