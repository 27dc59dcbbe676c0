#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <vector>

#include "csv.h"

namespace output {

namespace {

// The temporaries for the signal handler, which may only use what is
// async-signal-safe: their paths one after the other, each ended by a NUL.
std::array<char, 1 << 20> signalledTemporaries{};
volatile std::sig_atomic_t temporariesLength = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaryAndEnd(int signal) {
    const char* p = signalledTemporaries.data();
    const char* end = p + temporariesLength;
    while (p < end) {
        unlink(p);
        p += std::strlen(p) + 1;
    }
    std::signal(signal, SIG_DFL);
    raise(signal); // delivered with the default action once this handler returns
}

// Both with the ending signals held.
void watchSignals(const std::string& temporary) {
    const auto length = static_cast<std::size_t>(temporariesLength);
    if (length + temporary.size() + 1 > signalledTemporaries.size())
        return;
    std::memcpy(signalledTemporaries.data() + length, temporary.c_str(), temporary.size() + 1);
    temporariesLength = static_cast<std::sig_atomic_t>(length + temporary.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kEndingSignals)
        sigaction(signal, &action, nullptr);
}

void forgetTemporary(const std::string& temporary) {
    const auto length = static_cast<std::size_t>(temporariesLength);
    char* p = signalledTemporaries.data();
    char* end = p + length;
    while (p < end) {
        const std::size_t size = std::strlen(p) + 1;
        if (temporary == p) {
            std::memmove(p, p + size, static_cast<std::size_t>(end - p) - size);
            temporariesLength = static_cast<std::sig_atomic_t>(length - size);
            return;
        }
        p += size;
    }
}

// Blocks the ending signals while the temporary's fate is decided.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kEndingSignals)
            sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

std::string reason(const std::string& name, int error) {
    return "cannot write '" + name + "': " + std::strerror(error);
}

// A symbolic link stays a link: what is replaced is the file it leads to. The
// links of /proc and /dev/fd (/dev/stdout is one) are not followed by name:
// they lead to open files, pipes and terminals that have none, and are written
// as a shell's ">" writes them.
struct Resolved {
    std::string path;
    bool openFile = false;
};

bool namesAnOpenFile(const std::string& path) {
    return path.starts_with("/proc/") || path.starts_with("/dev/fd/");
}

Resolved followLinks(std::string path) {
    namespace fs = std::filesystem;
    for (int hops = 0; hops < 40; ++hops) {
        if (namesAnOpenFile(path))
            return {path, true};
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {path, false};
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), PATH_MAX);
        if (length < 0)
            return {path, false};
        const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    return {path, false};
}

} // namespace

// Unbuffered (the CSV writer buffers): every write goes to the file at once,
// and a failure throws with its reason.
class Target::FileBuffer : public std::streambuf {
public:
    FileBuffer(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize count) override {
        std::streamsize done = 0;
        while (done < count) {
            const ssize_t written = ::write(fd_, s + done, static_cast<std::size_t>(count - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                throw csv::WriteError(reason(name_, errno));
            }
            done += written;
        }
        return done;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        xsputn(&one, 1);
        return c;
    }

private:
    int fd_;
    std::string name_;
};

Target::Target(const std::string& name, const std::optional<struct stat>& input) : name_(name) {
    if (name == "-") {
        fd_ = STDOUT_FILENO;
    } else {
        const Resolved resolved = followLinks(name);
        path_ = resolved.path;
        struct stat status {};
        const bool exists = stat(path_.c_str(), &status) == 0;
        if (!exists && errno != ENOENT)
            throw csv::WriteError(reason(name, errno));
        if (exists && S_ISDIR(status.st_mode))
            throw Refused("cannot write '" + name + "': it is a folder");
        if (exists && input && input->st_dev == status.st_dev && input->st_ino == status.st_ino &&
            S_ISREG(status.st_mode))
            throw Refused("cannot write '" + name +
                          "': it is the input itself; write to another file");
        if ((exists && !S_ISREG(status.st_mode)) || resolved.openFile) {
            // a device, FIFO, terminal or open file: written as it is, never replaced
            const int truncate = exists && S_ISREG(status.st_mode) ? O_TRUNC : 0;
            fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | truncate);
            if (fd_ < 0)
                throw csv::WriteError(reason(name, errno));
        } else {
            // as a shell's ">" would check, with the effective ids
            if (exists && faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
                throw csv::WriteError(reason(name, errno));
            const std::filesystem::path target(path_);
            std::string pattern =
                (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
            {
                SignalsHeld held;
                fd_ = mkostemp(pattern.data(), O_CLOEXEC);
                if (fd_ < 0)
                    throw csv::WriteError(reason(name, errno));
                temporary_ = pattern;
                watchSignals(temporary_);
            }
            // the mode of the file it replaces, or the one a new file would get
            mode_t mode = 0;
            if (exists) {
                mode = status.st_mode & 07777;
                if (fchown(fd_, status.st_uid, status.st_gid) != 0) {
                    // another owner's file keeps its mode, not its owner
                }
            } else {
                const mode_t mask = umask(0);
                umask(mask);
                mode = 0666 & ~mask;
            }
            fchmod(fd_, mode);
        }
    }
    buffer_ = std::make_unique<FileBuffer>(fd_, name);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    stream_->exceptions(std::ios::badbit); // a write error comes through with its reason
}

Target::~Target() {
    if (!temporary_.empty()) {
        SignalsHeld held;
        unlink(temporary_.c_str());
        forgetTemporary(temporary_);
    }
    if (fd_ > STDERR_FILENO)
        close(fd_);
}

void Target::commit() {
    prepare();
    rename();
}

void Target::prepare() {
    stream_->flush();
    if (temporary_.empty())
        return;
    if (fsync(fd_) != 0)
        throw csv::WriteError(reason(name_, errno));
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        throw csv::WriteError(reason(name_, errno));
}

namespace {

// The new name on disk too.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

std::string absoluteOf(const std::string& name) {
    std::error_code ignored;
    const std::string followed = followLinks(name).path;
    const auto absolute = std::filesystem::weakly_canonical(followed, ignored);
    return absolute.empty() ? std::filesystem::absolute(followed).lexically_normal().string()
                            : absolute.string();
}

} // namespace

void Target::rename() {
    if (temporary_.empty())
        return;
    {
        SignalsHeld held;
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
            throw csv::WriteError(reason(name_, errno));
        forgetTemporary(temporary_);
        temporary_.clear();
    }
    syncFolderOf(path_);
}

std::string pageName(const std::string& first, int page) {
    if (page == 1)
        return first;
    const std::filesystem::path path(first);
    return (path.parent_path() /
            (path.stem().string() + "-" + std::to_string(page) + path.extension().string()))
        .string();
}

Outputs::Outputs(std::string inputName, const std::optional<struct stat>& input)
    : inputName_(std::move(inputName)), input_(input) {}

Outputs::~Outputs() {
    SignalsHeld held;
    for (const auto& [temporary, path] : staged_) {
        unlink(temporary.c_str());
        forgetTemporary(temporary);
    }
}

void Outputs::claim(const std::string& name) {
    Claimed c{name, absoluteOf(name), std::nullopt};
    struct stat status {};
    if (stat(c.path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            throw Refused("cannot write '" + name + "': it is a folder");
        c.file = std::make_pair(status.st_dev, status.st_ino);
        if (input_ && S_ISREG(status.st_mode) && input_->st_dev == status.st_dev &&
            input_->st_ino == status.st_ino)
            throw Refused("cannot write '" + name +
                          "': it is the input itself; write to another file");
    }
    for (const Claimed& other : claimed_)
        if ((c.file && other.file == c.file) || other.path == c.path)
            throw Refused("cannot write both '" + other.name + "' and '" + name +
                          "': they are the same file; name another");
    claimed_.push_back(std::move(c));
}

void Outputs::claimPagesOf(const std::string& first) {
    const std::filesystem::path path(absoluteOf(first));
    const std::string stem = (path.parent_path() / path.stem()).string() + "-";
    const std::string extension = path.extension().string();
    const auto isPage = [&](const std::string& candidate) {
        if (!candidate.starts_with(stem) || !candidate.ends_with(extension) ||
            candidate.size() <= stem.size() + extension.size())
            return false;
        const std::string number =
            candidate.substr(stem.size(), candidate.size() - stem.size() - extension.size());
        return number.find_first_not_of("0123456789") == std::string::npos && number[0] != '0' &&
               number != "1";
    };
    if (inputName_ != "-" && isPage(absoluteOf(inputName_)))
        throw Refused("cannot write the report '" + first +
                      "': its pages would replace the input '" + inputName_ + "'");
    for (const Claimed& c : claimed_)
        if (isPage(c.path))
            throw Refused("cannot write the report '" + first + "': one of its pages would be '" +
                          c.name + "'; name another");
}

std::string Outputs::stage(const std::string& name) {
    const std::string path = followLinks(name).path;
    const std::filesystem::path target(path);
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    SignalsHeld held;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw csv::WriteError(reason(name, errno));
    // the mode a new file would get, or that of the file it replaces
    struct stat status {};
    mode_t mode = 0;
    if (stat(path.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    close(fd);
    staged_.emplace_back(pattern, path);
    watchSignals(pattern);
    return pattern;
}

void Outputs::removeAtCommit(const std::string& name) {
    stale_.push_back(name);
}

void Outputs::commit(Target& output) {
    output.prepare();
    for (const auto& [temporary, path] : staged_) {
        const int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fsync(fd) != 0) {
            const int error = errno;
            if (fd >= 0)
                close(fd);
            throw csv::WriteError(reason(path, error));
        }
        close(fd);
    }
    {
        SignalsHeld held;
        output.rename();
        for (const auto& [temporary, path] : staged_) {
            if (std::rename(temporary.c_str(), path.c_str()) != 0)
                throw csv::WriteError(reason(path, errno));
            forgetTemporary(temporary);
        }
        staged_.clear();
        for (const std::string& name : stale_)
            unlink(name.c_str());
    }
    for (const Claimed& c : claimed_)
        syncFolderOf(c.path);
}

} // namespace output
