#pragma once
// Where fenquar-batch writes, as safely as a shell's ">" and safer: a regular
// file (or a new one) is replaced only when the run has finished, through a
// temporary beside it that is flushed to disk; a device, FIFO or terminal is
// written directly and never replaced.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "phrased.h"
#include "platform/platform.h"

namespace output {

// An output that must not be written at all: the input itself, a folder.
class Refused : public curve::PhrasedError {
public:
    using PhrasedError::PhrasedError;
};

class Target {
public:
    // `name` is "-" for standard output. `input`, when known, is the input's
    // status, so that a run on itself is refused before anything is read.
    // Throws Refused, or curve::OutputError when the output cannot be opened.
    Target(const std::string& name, const std::optional<platform::FileStatus>& input);
    ~Target(); // removes the temporary unless committed
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Write failures come out of it as curve::OutputError naming their reason.
    std::ostream& stream() { return *stream_; }
    // Everything to disk, then the temporary takes the name. Throws curve::OutputError.
    void commit();
    // The folder the output is put together in, for the run's other
    // temporaries to stand beside it; empty when it is written in place.
    std::string folder() const;

private:
    friend class Outputs;
    class FileBuffer;
    void prepare(); // everything to disk, the file closed
    void rename();  // the temporary takes the name; with the ending signals held

    std::string name_;
    std::string path_;              // the file the name leads to, links followed
    platform::Temporary temporary_; // empty when writing directly; before file_, which
    platform::OutputFile file_;     // is closed first
    std::unique_ptr<FileBuffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// The other files a run writes beside its output (a report and its pages):
// each refused when it is the input, the output or another of them, by the
// file its name leads to (links followed as -o follows them); written under a
// temporary name beside that file (a device, FIFO or open file in place, as
// -o writes one); and given its name together with the output at the end, so
// that an interrupted run leaves all of them as they were.
class Outputs {
public:
    // `inputName` as given ("-" for standard input), `input` its status when known.
    Outputs(std::string inputName, const std::optional<platform::FileStatus>& input);
    ~Outputs(); // removes the temporaries not committed
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // Refuses `name` when it is the input or one claimed before, by the file
    // it leads to, or by its path while it does not exist. Throws Refused.
    void claim(const std::string& name);
    // Refuses the input and every name claimed so far when one of them is a
    // page `first` numbers (first-2.png, first-3.png ...), and the pages there
    // already when one leads to the input or a claimed file. Throws Refused.
    void claimPagesOf(const std::string& first);
    // The path to write `name` at: a temporary beside the file it leads to,
    // which takes the name at commit(), or the device it is. Refused as claim()
    // refuses (it claims `name` too). Throws Refused, curve::OutputError.
    std::string stage(const std::string& name);
    // Removed at commit() when it is there: a file of an earlier run that the
    // new one does not replace (a longer report's last pages).
    void removeAtCommit(const std::string& name);
    // The output, then every staged file, take their names one after the
    // other with the ending signals held; then the stale files go. Throws
    // curve::OutputError. `renamed` is called once the output has its name,
    // before the others take theirs.
    // Without an output, only the staged files (a report written alone).
    void commit(Target* output, const std::function<void()>& renamed = {});

    // More pages than any report has: where the search for earlier ones stops.
    static constexpr int kMostPages = 100'000;

private:
    struct Claimed {
        std::string name;
        std::string path;                                            // absolute, links followed
        std::optional<std::pair<std::uint64_t, std::uint64_t>> file; // volume, file
    };
    struct Staged {
        platform::Temporary temporary;
        std::string path; // the file it replaces, links followed
        std::string name; // as given
    };
    // `name` refused as the input, a folder, or a file another name claimed. Throws Refused.
    Claimed checked(const std::string& name) const;

    std::string inputName_;
    std::optional<platform::FileStatus> input_;
    std::vector<Claimed> claimed_;
    std::vector<Staged> staged_;
    std::vector<std::string> stale_;
};

// A temporary of the run's own in `folder` (beside the output), or in the
// system's folder for temporaries when empty. Throws curve::OutputError naming
// the folder and the reason, TMPDIR when it leads nowhere.
platform::Temporary temporaryFile(const std::string& folder, const std::string& stem);

// The name of page `page` of a report whose first page is `first`: first
// itself, then report-2.png, report-3.png ... beside it.
std::string pageName(const std::string& first, int page);

} // namespace output
