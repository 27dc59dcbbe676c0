#pragma once
// What the curve core and fenquar-batch need from the operating system, in
// one place: files by UTF-8 name, their identity, the safe replacement of a
// file, the ending of the program by a signal or a console event, and the
// program's arguments and standard streams. posix.cpp and windows.cpp are the
// two implementations; the build compiles the one of its system.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A failed call, with the system's own words for the reason.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason for the C library's error number `error` (errno): in English, as
// a text of the catalogue for the ones a file commonly meets, else as the
// system says it.
std::string reasonOf(int error);

// A UTF-8 name as a path of this system (UTF-16 on Windows), and back.
inline std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

struct FileStatus {
    enum class Kind { Regular, Folder, Other }; // Other: a device, FIFO, terminal, pipe
    Kind kind = Kind::Other;
    // What a file of kind Other is: a pipe or FIFO, a terminal (a console), or
    // a device that is neither and may never end (/dev/zero, a disk, NUL).
    enum class Special { None, Pipe, Terminal, Device };
    Special special = Special::None;
    std::uint64_t size = 0;
    // The last change of its contents, in the system's own units (nanoseconds
    // on POSIX, 100 ns on Windows): only ever compared with another.
    std::int64_t modified = 0;
    // The same file, whatever the name: device and inode on POSIX, volume
    // serial number and file index on Windows.
    std::uint64_t volume = 0, file = 0;
    // What a replacement should keep of the file (mode and owner on POSIX).
    std::uint32_t mode = 0, owner = 0, group = 0;

    bool sameFileAs(const FileStatus& other) const {
        return volume == other.volume && file == other.file;
    }
};

// The status of the file a name leads to, links followed; nothing when there
// is none. Throws Failure when it cannot be told (no permission, ...).
std::optional<FileStatus> statusOf(const std::string& path);
// The status of what standard input is; nothing when it cannot be told.
// Both tell a terminal apart from another device.
std::optional<FileStatus> statusOfStandardInput();
// How far standard input has been read, when it is a file; -1 otherwise.
long long standardInputPosition();
bool standardErrorIsTerminal();

// A name whose symbolic links are followed, so that what is replaced is the
// file the link leads to and the link stays. `openFile` says the name stands
// for an already open file (/dev/stdout, /proc/self/fd/1): such a file is
// written as it is, never replaced.
struct Resolved {
    std::string path;
    bool openFile = false;
};
Resolved followLinks(const std::string& path);

// Throws Failure unless this program may write the existing file `path`.
void checkWritable(const std::string& path);

// A file being written, unbuffered: every write goes to the system at once.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // closes, unless it is standard output
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;

    static OutputFile standardOutput();
    // An existing file written in place: a device, FIFO or terminal; a
    // regular one is emptied first.
    static OutputFile openExisting(const std::string& path, bool truncate);
    // A new, uniquely named file in the folder of `path`, for it to replace
    // `path` on commit; it takes what `replaced` (the file it will replace, if
    // any) should keep, and a new file's default mode otherwise.
    static OutputFile temporaryBeside(const std::string& path,
                                      const std::optional<FileStatus>& replaced);

    const std::string& path() const { return path_; } // empty for standard output
    void write(const char* data, std::size_t count);  // throws Failure
    void flushToDisk();                               // throws Failure
    void close();                                     // throws Failure

private:
    std::intptr_t handle_ = -1; // a descriptor, or a Windows HANDLE
    bool owned_ = false;
    std::string path_;
};

// `temporary` takes the name `path`, replacing the file there in one step.
// Throws Failure.
void replace(const std::string& temporary, const std::string& path);
// The names in the folder of `path` on disk (POSIX; Windows' replace writes
// through already).
void syncFolderOf(const std::string& path);
// A closed file's contents on disk. Throws Failure.
void flushToDisk(const std::string& path);
// Removes a file; no complaint when it is gone.
void remove(const std::string& path);

// The system's folder for temporaries cannot be used: `variable` (TMPDIR,
// TEMP) names a folder that is missing or no folder; what() is the reason.
class NoTemporaryFolder : public Failure {
public:
    NoTemporaryFolder(std::string folder, std::string variable, const std::string& reason)
        : Failure(reason), folder_(std::move(folder)), variable_(std::move(variable)) {}
    const std::string& folder() const { return folder_; }
    const std::string& variable() const { return variable_; }

private:
    std::string folder_, variable_;
};

// The system's folder for temporaries (TMPDIR, else /tmp; Windows' TMP or
// TEMP), checked to be a folder. Throws NoTemporaryFolder.
std::string temporaryFolder();

// A temporary file of the program's own, from its making to its removal: the
// one owner of the name. Removed when the guard goes, on every way out, and
// by the ending signals meanwhile, unless it took its final name (kept()).
// On Windows the file must be closed first: declare the guard before the
// OutputFile that writes it, so that the file is closed first.
class Temporary {
public:
    Temporary() = default;
    // A new, empty file in `folder` (temporaryFolder() when empty), named
    // after `stem`. Throws Failure, NoTemporaryFolder.
    static Temporary inFolder(const std::string& folder, const std::string& stem);
    // Takes over `path`, just made (with the ending held), for its removal.
    explicit Temporary(std::string path);
    ~Temporary();
    Temporary(Temporary&& other) noexcept;
    Temporary& operator=(Temporary&& other) noexcept;

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    // It has its final name now (with the ending held): nothing to remove.
    void kept();
    // Removed now.
    void discard();

private:
    std::string path_;
};

// While a temporary exists, ending the program (Ctrl+C, SIGTERM, SIGHUP, the
// console window closed) removes it first; forgotten once it has its name.
void removeOnEnding(const std::string& temporary);
void forgetOnEnding(const std::string& temporary);
// Holds off the ending while the temporary's fate is decided.
class EndingHeld {
public:
    EndingHeld();
    ~EndingHeld();
    EndingHeld(const EndingHeld&) = delete;
    EndingHeld& operator=(const EndingHeld&) = delete;

private:
    alignas(8) unsigned char saved_[128]; // the signal mask held before (POSIX)
};

// The program's arguments as UTF-8 (on Windows from the wide command line,
// not the ANSI code page), and standard streams that pass bytes unchanged
// (no "\r\n" for "\n"), with a console that shows UTF-8. Call first in main.
std::vector<std::string> arguments(int argc, char** argv);
void prepareStandardStreams();

} // namespace platform
