// The platform unit on Linux and other POSIX systems.

#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Every POSIX call below turns errno into a Failure through here, so the common reasons read the
// same as the Windows side's.
Failure failure(int error) {
    return Failure(reasonOf(error));
}

// A character device is a terminal or not only by asking the device itself:
// `terminal` says, where the caller has it open; else it is opened to ask
// (without waiting, and without becoming the program's terminal).
FileStatus statusFrom(const struct stat& s, const char* path, int descriptor = -1) {
    FileStatus f;
    f.kind = S_ISREG(s.st_mode)   ? FileStatus::Kind::Regular
             : S_ISDIR(s.st_mode) ? FileStatus::Kind::Folder
                                  : FileStatus::Kind::Other;
    // Sockets count as pipes too: neither has an end that can be sought or a size worth trusting.
    if (S_ISFIFO(s.st_mode) || S_ISSOCK(s.st_mode)) {
        f.special = FileStatus::Special::Pipe;
    } else if (S_ISCHR(s.st_mode)) {
        bool terminal = false;
        if (descriptor >= 0) {
            terminal = isatty(descriptor) != 0;
        } else if (path) {
            // O_NONBLOCK keeps a device such as a modem line from blocking the open. O_NOCTTY
            // keeps a terminal from becoming the controlling one. If the open fails, the device
            // counts as not a terminal.
            const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            terminal = fd >= 0 && isatty(fd) != 0;
            if (fd >= 0)
                ::close(fd);
        }
        f.special = terminal ? FileStatus::Special::Terminal : FileStatus::Special::Device;
    } else if (f.kind == FileStatus::Kind::Other) {
        f.special = FileStatus::Special::Device;
    }
    // The time becomes one comparable count, for example 2 s and 5 ns give 2000000005.
    f.modified = static_cast<std::int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec;
    // A negative st_size is taken as 0, so the unsigned size never wraps.
    f.size = s.st_size > 0 ? static_cast<std::uint64_t>(s.st_size) : 0;
    f.volume = static_cast<std::uint64_t>(s.st_dev);
    f.file = static_cast<std::uint64_t>(s.st_ino);
    // Only the permission, setuid, setgid and sticky bits are kept; the file-type bits are dropped
    // so that fchmod can take the value as it is.
    f.mode = s.st_mode & 07777;
    f.owner = s.st_uid;
    f.group = s.st_gid;
    return f;
}

// The temporaries for the signal handler, which may only use what is
// async-signal-safe: their paths one after the other, each ended by a NUL.
std::array<char, 1 << 20> signalledTemporaries{};
// The handler reads the length only through this volatile sig_atomic_t. Bytes past it are never
// read.
volatile std::sig_atomic_t temporariesLength = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Every recorded temporary is unlinked before the signal is re-raised with its default action, so
// the program still ends as that signal would end it.
extern "C" void removeTemporaryAndEnd(int signal) {
    const char* p = signalledTemporaries.data();
    const char* end = p + temporariesLength;
    while (p < end) {
        unlink(p);
        // Steps past the path and its NUL to the next one.
        p += std::strlen(p) + 1;
    }
    std::signal(signal, SIG_DFL);
    raise(signal); // delivered with the default action once this handler returns
}

bool namesAnOpenFile(const std::string& path) {
    // Only the leading text is checked, so any name under these folders counts as an open file.
    return path.starts_with("/proc/") || path.starts_with("/dev/fd/");
}

} // namespace

std::optional<FileStatus> statusOf(const std::string& path) {
    struct stat s {};
    if (stat(path.c_str(), &s) == 0)
        return statusFrom(s, path.c_str());
    // A missing file is the one case that is not an error: it yields nothing, so a caller can
    // create it.
    if (errno == ENOENT)
        return std::nullopt;
    throw failure(errno);
}

std::optional<FileStatus> statusOfStandardInput() {
    struct stat s {};
    if (fstat(STDIN_FILENO, &s) != 0)
        return std::nullopt;
    return statusFrom(s, nullptr, STDIN_FILENO);
}

long long standardInputPosition() {
    // lseek fails on a pipe or terminal and returns -1, which is the "not a file" answer.
    return static_cast<long long>(lseek(STDIN_FILENO, 0, SEEK_CUR));
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

// The links of /proc and /dev/fd (/dev/stdout is one) are not followed by
// name: they lead to open files, pipes and terminals that have none, and are
// written as a shell's ">" writes them.
Resolved followLinks(const std::string& name) {
    namespace fs = std::filesystem;
    std::string path = name;
    // At most 40 links are followed. A longer chain, or a loop, returns the name reached so far as
    // an ordinary file.
    for (int hops = 0; hops < 40; ++hops) {
        if (namesAnOpenFile(path))
            return {path, true};
        struct stat status {};
        // A name that does not exist, or is not a link, ends the walk as it stands, so a file yet
        // to be made is written at that name.
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {path, false};
        std::array<char, PATH_MAX + 1> target{};
        const ssize_t length = readlink(path.c_str(), target.data(), PATH_MAX);
        if (length < 0)
            return {path, false};
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
        // A relative target counts from the link's own folder. For example, "out/link" pointing to
        // "data.csv" gives "out/data.csv".
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    return {path, false};
}

// As a shell's ">" would check, with the effective ids.
void checkWritable(const std::string& path) {
    // AT_EACCESS checks with the effective user and group ids rather than the real ones.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        throw failure(errno);
}

OutputFile::~OutputFile() {
    if (owned_ && handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), owned_(std::exchange(other.owned_, false)),
      path_(std::move(other.path_)) {}

// Any descriptor this object owns is closed first; the moved-from object is left with -1 and not
// owned, so its destructor does nothing.
OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (owned_ && handle_ >= 0)
            ::close(static_cast<int>(handle_));
        handle_ = std::exchange(other.handle_, -1);
        owned_ = std::exchange(other.owned_, false);
        path_ = std::move(other.path_);
    }
    return *this;
}

OutputFile OutputFile::standardOutput() {
    OutputFile f;
    // The descriptor is not owned, so neither the destructor nor close() ever closes standard
    // output.
    f.handle_ = STDOUT_FILENO;
    return f;
}

OutputFile OutputFile::openExisting(const std::string& path, bool truncate) {
    // The open fails when the file is missing: this only writes a file that already exists.
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
    if (fd < 0)
        throw failure(errno);
    OutputFile f;
    f.handle_ = fd;
    f.owned_ = true;
    f.path_ = path;
    return f;
}

OutputFile OutputFile::temporaryBeside(const std::string& path,
                                       const std::optional<FileStatus>& replaced) {
    const std::filesystem::path target(path);
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkostemp replaces the XXXXXX in place and creates the file exclusively, with mode 0600;
    // fchmod below widens that.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw failure(errno);
    OutputFile f;
    f.handle_ = fd;
    f.owned_ = true;
    f.path_ = pattern;
    // the mode of the file it replaces, or the one a new file would get
    mode_t mode = 0;
    if (replaced) {
        mode = static_cast<mode_t>(replaced->mode);
        // The owner is copied before the mode. A failed fchown, usual when the file belongs to
        // someone else, is passed over.
        if (fchown(fd, replaced->owner, replaced->group) != 0) {
            // another owner's file keeps its mode, not its owner
        }
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once. For
        // example, a mask of 022 gives 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    return f;
}

void OutputFile::write(const char* data, std::size_t count) {
    std::size_t done = 0;
    // The loop finishes a short write and retries one interrupted by a signal. Any other error
    // throws, with part of the data perhaps already written.
    while (done < count) {
        const ssize_t written = ::write(static_cast<int>(handle_), data + done, count - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw failure(errno);
        }
        done += static_cast<std::size_t>(written);
    }
}

void OutputFile::flushToDisk() {
    if (fsync(static_cast<int>(handle_)) != 0)
        throw failure(errno);
}

void OutputFile::close() {
    if (!owned_ || handle_ < 0)
        return;
    // The handle is cleared before ::close runs, so even a failing close leaves nothing for the
    // destructor to close a second time.
    const int fd = static_cast<int>(std::exchange(handle_, -1));
    owned_ = false;
    if (::close(fd) != 0)
        throw failure(errno);
}

void replace(const std::string& temporary, const std::string& path) {
    // rename replaces the target in one step only within one file system, which temporaryBeside's
    // placement gives.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw failure(errno);
}

void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // An empty parent (a bare file name) means the current folder. A folder that cannot be opened,
    // or an fsync that fails, is passed over silently.
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
}

void flushToDisk(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        // errno is saved before ::close, which may change it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw failure(error);
    }
    ::close(fd);
}

// TMPDIR when it is set, as every POSIX program takes it; else /tmp. A TMPDIR
// that leads nowhere is said, not passed over for another folder.
std::string temporaryFolder() {
    const char* variable = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    const std::string folder = variable && *variable ? variable : "/tmp";
    struct stat s {};
    if (stat(folder.c_str(), &s) != 0)
        throw NoTemporaryFolder(folder, "TMPDIR", reasonOf(errno));
    if (!S_ISDIR(s.st_mode))
        throw NoTemporaryFolder(folder, "TMPDIR", reasonOf(ENOTDIR));
    return folder;
}

Temporary Temporary::inFolder(const std::string& folder, const std::string& stem) {
    const std::string where = folder.empty() ? temporaryFolder() : folder;
    std::string pattern = (std::filesystem::path(where) / ("." + stem + ".XXXXXX")).string();
    // Signals stay blocked from creation until the returned Temporary has registered the name, so
    // an ending signal in between cannot leave the file behind. The return value is built before
    // `held` is destroyed.
    EndingHeld held;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw failure(errno);
    ::close(fd);
    return Temporary(pattern);
}

void remove(const std::string& path) {
    unlink(path.c_str());
}

// Both with the ending signals held.
void removeOnEnding(const std::string& temporary) {
    const auto length = static_cast<std::size_t>(temporariesLength);
    // A path that would overflow the 1 MiB buffer is not recorded, so an ending signal would leave
    // that file.
    if (length + temporary.size() + 1 > signalledTemporaries.size())
        return;
    std::memcpy(signalledTemporaries.data() + length, temporary.c_str(), temporary.size() + 1);
    // The length grows only after the bytes are in place, so the handler never reads a partly
    // copied path.
    temporariesLength = static_cast<std::sig_atomic_t>(length + temporary.size() + 1);
    struct sigaction action {};
    // sa_mask blocks all three ending signals while the handler runs, so it is not entered a
    // second time by another of them.
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kEndingSignals)
        sigaction(signal, &action, nullptr);
}

void forgetOnEnding(const std::string& temporary) {
    const auto length = static_cast<std::size_t>(temporariesLength);
    char* p = signalledTemporaries.data();
    char* end = p + length;
    while (p < end) {
        const std::size_t size = std::strlen(p) + 1;
        // Only the first matching entry is removed; the memmove closes the gap before the length
        // shrinks.
        if (temporary == p) {
            std::memmove(p, p + size, static_cast<std::size_t>(end - p) - size);
            temporariesLength = static_cast<std::sig_atomic_t>(length - size);
            return;
        }
        p += size;
    }
}

EndingHeld::EndingHeld() {
    // saved_ is an opaque buffer so that the header needs no signal.h; this check proves that
    // sigset_t fits.
    static_assert(sizeof(sigset_t) <= sizeof saved_);
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals)
        sigaddset(&set, signal);
    // Nested holds work: the inner one saves an already blocked mask and restores exactly that.
    sigprocmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(saved_));
}

EndingHeld::~EndingHeld() {
    sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}

std::vector<std::string> arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

// Nothing to prepare on POSIX: streams are bytes already.
void prepareStandardStreams() {}

} // namespace platform
