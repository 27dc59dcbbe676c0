// A child process on Windows: CreateProcessW by its full path, suspended until
// it is in a job object that limits its memory and processor time and kills it
// when the job's handle goes; its output an anonymous pipe, polled.

#include "child_process.h"
#include "platform.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

namespace {

std::wstring wide(const std::string& utf8) {
    return pathOf(utf8).wstring();
}

Failure failure(DWORD error) {
    return Failure("Windows error " + std::to_string(error));
}

HANDLE handleOf(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

// A handle closed on every way out.
struct Owned {
    explicit Owned(HANDLE h = nullptr) : handle(h) {}
    ~Owned() {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    HANDLE release() { return std::exchange(handle, nullptr); }
    HANDLE handle;
};

// The job: its limits, and the child's end with the last handle to it.
HANDLE limitingJob(const ChildLimits& limits) {
    Owned job(CreateJobObjectW(nullptr, nullptr));
    if (!job.handle)
        throw failure(GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
    info.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    info.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memoryBytes);
    // in units of 100 ns
    info.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        static_cast<LONGLONG>(limits.processorSeconds) * 10'000'000;
    if (!SetInformationJobObject(job.handle, JobObjectExtendedLimitInformation, &info, sizeof info))
        throw failure(GetLastError());
    return job.release();
}

} // namespace

std::string programBeside(const std::string& name) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            throw failure(GetLastError());
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::filesystem::path beside = std::filesystem::path(path).parent_path() / pathOf(name);
    return utf8Of(beside) + ".exe";
}

void limitThisProcess(const ChildLimits&) {
    // the parent's job object holds them
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildLimits& limits) {
    Owned job(limitingJob(limits));
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        throw failure(GetLastError());
    Owned reading(readEnd), writing(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0); // only the write end goes to it
    Owned nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                              nullptr));
    // Only these two handles are inherited, whatever else this process has open.
    HANDLE handed[] = {writeEnd, nothing.handle};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attributeBytes(size, '\0');
    auto* attributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBytes.data());
    if (!InitializeProcThreadAttributeList(attributeList, 1, 0, &size) ||
        !UpdateProcThreadAttribute(attributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed,
                                   sizeof handed, nullptr, nullptr))
        throw failure(GetLastError());
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nothing.handle;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = nothing.handle;
    startup.lpAttributeList = attributeList;
    // each quoted, so that an empty one stays one: the name (a Windows name has
    // no quote in it) and the arguments, which must have neither quotes nor
    // backslashes (our reader's are hexadecimal digits)
    const std::wstring path = wide(program);
    std::wstring line = L"\"" + path + L"\"";
    for (const std::string& argument : arguments) {
        if (argument.find_first_of("\"\\") != std::string::npos)
            throw Failure("an argument with a quote or a backslash");
        line += L" \"" + wide(argument) + L"\"";
    }
    PROCESS_INFORMATION started = {};
    const BOOL made =
        CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       nullptr, &startup.StartupInfo, &started);
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attributeList);
    if (!made)
        throw failure(error);
    Owned thread(started.hThread);
    if (!AssignProcessToJobObject(job.handle, started.hProcess)) {
        const DWORD assignError = GetLastError();
        TerminateProcess(started.hProcess, 1);
        WaitForSingleObject(started.hProcess, INFINITE);
        CloseHandle(started.hProcess);
        throw failure(assignError);
    }
    ResumeThread(thread.handle);
    process_ = reinterpret_cast<std::intptr_t>(started.hProcess);
    output_ = reinterpret_cast<std::intptr_t>(reading.release());
    job_ = reinterpret_cast<std::intptr_t>(job.release());
}

ChildProcess::~ChildProcess() {
    kill();
    if (output_ != -1)
        CloseHandle(handleOf(output_));
    if (process_ != -1)
        CloseHandle(handleOf(process_));
    if (job_)
        CloseHandle(handleOf(job_)); // kills whatever it might have started
}

std::optional<std::size_t> ChildProcess::read(char* data, std::size_t count, int milliseconds) {
    // an anonymous pipe cannot be waited on with a time limit: looked at in short steps
    constexpr int kStep = 5;
    for (int waited = 0;; waited += kStep) {
        DWORD available = 0;
        if (!PeekNamedPipe(handleOf(output_), nullptr, 0, nullptr, &available, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE)
                return 0;
            throw failure(error);
        }
        if (available > 0) {
            DWORD got = 0;
            const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count, available));
            if (!ReadFile(handleOf(output_), data, asked, &got, nullptr)) {
                const DWORD error = GetLastError();
                if (error == ERROR_BROKEN_PIPE)
                    return 0;
                throw failure(error);
            }
            return got;
        }
        if (waited >= milliseconds)
            return std::nullopt;
        Sleep(kStep);
    }
}

ChildProcess::Ending ChildProcess::wait() {
    if (ended_)
        return *ended_;
    Ending ending;
    DWORD code = 0;
    if (WaitForSingleObject(handleOf(process_), INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(handleOf(process_), &code)) {
        // the job ends a process over its time with this code; our own codes are small
        if (code == ERROR_NOT_ENOUGH_QUOTA)
            ending.kind = Ending::Kind::OverTime;
        else if (code < 256) {
            ending.kind = Ending::Kind::Exited;
            ending.code = static_cast<int>(code);
        }
    }
    ended_ = ending;
    return ending;
}

void ChildProcess::kill() {
    if (ended_ || process_ == -1)
        return;
    TerminateProcess(handleOf(process_), 1);
    wait();
}

} // namespace platform
