#pragma once
// Standard input as fenquar-batch reads it when it is a pipe or a terminal:
// kept in a temporary to its end first. What may be read at all, and the
// check that a file did not change while it was read, are the curve core's
// (input_checks.h), which the curve window shares.

#include <cstdint>
#include <istream>
#include <string>

#include "csv.h"
#include "platform/platform.h"

namespace cli {

// An input that is not a file (a pipe, a terminal) read to its end into a
// private temporary first, so that the run reads it as it reads a file: its
// encoding judged over all of it before anything is written. Beside the
// output where that is a file, else in the system's folder for temporaries;
// removed on every way out (its guard), and never more than a curve can be.
class SpooledInput {
public:
    static constexpr std::uint64_t kMostBytes = std::uint64_t(4) << 30;

    // Throws curve::InputError (too long, unreadable, no room: with the reason),
    // curve::OutputError (no folder for it).
    SpooledInput(std::istream& from, const std::string& folder);
    const std::string& path() const { return temporary_.path(); }

private:
    platform::Temporary temporary_;
};

} // namespace cli
