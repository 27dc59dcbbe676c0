#pragma once
// Where fenquar-batch writes, as safely as a shell's ">" and safer: a regular
// file (or a new one) is replaced only when the run has finished, through a
// temporary beside it that is flushed to disk; a device, FIFO or terminal is
// written directly and never replaced.

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace output {

// An output that must not be written at all: the input itself, a folder.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Target {
public:
    // `name` is "-" for standard output. `input`, when known, is the input's
    // status, so that a run on itself is refused before anything is read.
    // Throws Refused, or csv::WriteError when the output cannot be opened.
    Target(const std::string& name, const std::optional<platform::FileStatus>& input);
    ~Target(); // removes the temporary unless committed
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Write failures come out of it as csv::WriteError naming their reason.
    std::ostream& stream() { return *stream_; }
    // Everything to disk, then the temporary takes the name. Throws csv::WriteError.
    void commit();

private:
    class FileBuffer;

    std::string name_;
    std::string path_;      // the file the name leads to, links followed
    std::string temporary_; // empty when writing directly
    platform::OutputFile file_;
    std::unique_ptr<FileBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

} // namespace output
