// A child process on Linux and other POSIX systems: posix_spawn, a pipe, poll.

#include "child_process.h"
#include "platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

// Passed to posix_spawn as the child's environment, so the child gets this process's variables.
extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// GCC signals the address sanitizer through __SANITIZE_ADDRESS__ and Clang through __has_feature;
// either one sets the single macro tested in limitThisProcess.
#define FENQUAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FENQUAR_ADDRESS_SANITIZER 1
#endif
#endif

namespace platform {

std::string programBeside(const std::string& name) {
    // readlink writes no terminating NUL and returns the length. A length that fills the whole
    // buffer may be cut off, so it is treated as a failure.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        throw Failure(reasonOf(errno));
    path.resize(static_cast<std::size_t>(length));
    // The text is kept up to and including the last slash. For example, "/opt/app/curve" with name
    // "reader" gives "/opt/app/reader".
    return path.substr(0, path.rfind('/') + 1) + name;
}

void limitThisProcess(const ChildLimits& limits) {
    // The sanitizers reserve terabytes of address space for their shadow: their
    // builds keep only the processor limit.
#ifndef FENQUAR_ADDRESS_SANITIZER
    const struct rlimit memory = {limits.memoryBytes, limits.memoryBytes};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // SIGXCPU at the limit, SIGKILL a second later if that is caught
    const struct rlimit processor = {limits.processorSeconds, limits.processorSeconds + 1u};
    // With 60 seconds, the soft limit is 60 and the hard limit is 61.
    setrlimit(RLIMIT_CPU, &processor);
    const struct rlimit noCore = {0, 0};
    // Soft and hard limits of zero mean a crashing child writes no core file.
    setrlimit(RLIMIT_CORE, &noCore);
}

namespace {

// The spawn's file actions, freed on every way out.
struct FileActions {
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildLimits&) {
    // The limits are the child's own first step (limitThisProcess): posix_spawn
    // has no attribute for them.
    int pipeEnds[2];
    // Both ends are close-on-exec, so neither leaks into the child. The dup2 onto descriptor 1
    // gives the child a copy without that flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw Failure(reasonOf(errno));
    FileActions files;
    // The child's input and error are /dev/null, and its output is the pipe's write end.
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    // This closes every descriptor above 2 in the child. It is only available from glibc 2.34.
    posix_spawn_file_actions_addclosefrom_np(&files.actions, 3); // nothing else of ours
#endif
    std::vector<char*> argv;
    std::string name = program.substr(program.rfind('/') + 1);
    argv.push_back(name.data());
    // posix_spawn takes mutable char pointers. These copies and `name` live until after the call.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // the default signal handling and mask in the child, whatever ours are
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, program.c_str(), &files.actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        throw Failure(reasonOf(error));
    }
    process_ = pid;
    output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    kill();
    if (output_ >= 0)
        ::close(static_cast<int>(output_));
}

std::optional<std::size_t> ChildProcess::read(char* data, std::size_t count, int milliseconds) {
    struct pollfd ready = {static_cast<int>(output_), POLLIN, 0};
    int got = 0;
    // An interrupted poll is retried with the full timeout again. A hang-up also makes poll report
    // the pipe as ready.
    do
        got = poll(&ready, 1, milliseconds);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw Failure(reasonOf(errno));
    if (got == 0)
        return std::nullopt;
    ssize_t n = 0;
    // After poll reports ready, a return of 0 means the child has closed its output.
    do
        n = ::read(static_cast<int>(output_), data, count);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throw Failure(reasonOf(errno));
    return static_cast<std::size_t>(n);
}

ChildProcess::Ending ChildProcess::wait() {
    // The ending is cached, so later calls to wait and kill do not call waitpid on an already
    // reaped id.
    if (ended_)
        return *ended_;
    int status = 0;
    pid_t got = 0;
    do
        got = waitpid(static_cast<pid_t>(process_), &status, 0);
    while (got < 0 && errno == EINTR);
    Ending ending;
    // A waitpid failure, and any signal other than SIGXCPU (including SIGKILL at the hard limit),
    // keep the default kind Killed.
    if (got < 0) {
        ending.kind = Ending::Kind::Killed;
    } else if (WIFEXITED(status)) {
        ending.kind = Ending::Kind::Exited;
        ending.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        ending.kind = Ending::Kind::OverTime;
    }
    ended_ = ending;
    return ending;
}

void ChildProcess::kill() {
    if (ended_ || process_ < 0)
        return;
    ::kill(static_cast<pid_t>(process_), SIGKILL);
    wait();
}

} // namespace platform
