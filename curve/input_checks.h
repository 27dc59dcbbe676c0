#pragma once
// What both programs check of the file they read: that it is one that ends
// (a device such as /dev/zero never does, a FIFO only when its writer says
// so), and that no other program wrote, truncated or replaced it while the
// run read it, which would give rows that were never in it together.

#include <optional>
#include <string>

#include "input_error.h"
#include "platform/platform.h"

namespace curve {

// A file, a pipe or a terminal: what fenquar-batch reads, a pipe and a
// terminal through its spool. An input whose status cannot be told is tried.
bool readableStream(const std::optional<platform::FileStatus>& status);

// Why a named input that must be a regular file (the curve window's) is not
// one, for "cannot read": a device, a FIFO, a terminal; null when it is one or
// its status cannot be told.
const char* notARegularFile(const std::optional<platform::FileStatus>& status);

// True when the size, the last change or the file itself behind `input`
// differ from `before`. `input` is "-" for standard input.
bool changedWhileRead(const std::string& input, const platform::FileStatus& before);

// Throws the refusal of a regular file that changed while it was read;
// nothing for any other input.
void refuseIfChanged(const std::string& input, const std::optional<platform::FileStatus>& before);

} // namespace curve
