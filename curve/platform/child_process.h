#pragma once
// A program of ours run as a separate process, so that what it does with an
// untrusted file (a library that trusts the file's lengths) cannot harm this
// one: started by its path (no search, no shell, no environment variable
// choosing it), under limits on its memory and processor time, its standard
// output a pipe to us, killed and reaped when the guard goes on every way out.
// child_posix.cpp (posix_spawn) and child_windows.cpp (CreateProcessW in a job
// object) are the two implementations.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The file `name` in the folder of the running program (its own .exe ending on
// Windows added), where the programs installed with it are. Throws Failure.
std::string programBeside(const std::string& name);

struct ChildLimits {
    std::uint64_t memoryBytes = 512ull << 20; // its address space (POSIX), its memory (Windows)
    unsigned processorSeconds = 60;
};

// Applies `limits` to the running process: what a child of ours does first
// on POSIX, where posix_spawn cannot set them; on Windows the job object the
// parent puts it in holds them already, and this does nothing.
void limitThisProcess(const ChildLimits& limits);

class ChildProcess {
public:
    // Starts `program` with `arguments` (after its name), its standard input
    // and error empty. Throws Failure when it cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildLimits& limits);
    ~ChildProcess(); // kills it if it still runs, and reaps it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Up to `count` bytes of its output: 0 at its end, nothing when none came
    // within `milliseconds`. Throws Failure.
    std::optional<std::size_t> read(char* data, std::size_t count, int milliseconds);

    struct Ending {
        enum class Kind { Exited, OverTime, Killed };
        Kind kind = Kind::Killed; // Killed: by a signal or an exception of its own
        int code = 0;             // Exited: its exit code
    };
    // Waits for it to end (once its output has ended) and tells how.
    Ending wait();
    // Ends it now, reaped; nothing when it has ended already.
    void kill();

private:
    std::intptr_t process_ = -1; // a process id, or a Windows process HANDLE
    std::intptr_t output_ = -1;  // the read end of its output pipe
    std::intptr_t job_ = 0;      // Windows: the job object that holds its limits
    std::optional<Ending> ended_;
};

} // namespace platform
