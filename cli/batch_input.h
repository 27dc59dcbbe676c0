#pragma once
// Standard input as fenquar-batch reads it when it is a pipe or a terminal:
// kept in a temporary to its end first. What may be read at all, and the
// check that a file did not change while it was read, are the curve core's
// (input_checks.h), which the curve window shares.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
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

// The input as the run reads it: a file, or standard input, spooled when it is
// a pipe or a terminal.
struct Input {
    std::string name;                         // - is standard input
    std::optional<cli::SpooledInput> spooled; // outlives the stream that reads it
    std::ifstream file;
    std::istream* in = &std::cin;
    std::optional<platform::FileStatus> status;
    std::uint64_t size = 0; // known for a regular file only

    // The input in messages.
    std::string named() const;
    bool regular() const { return status && status->kind == platform::FileStatus::Kind::Regular; }
    // How far the run has read, from 0 to 1; -1 when that is not known.
    double fractionRead();
};

// False, said on standard error, for an input that cannot be read.
bool openInput(Input& input);
// An input that is not a file (a pipe, a terminal), read to its end before the run reads it.
void spool(Input& input, const std::string& folder);

} // namespace cli
