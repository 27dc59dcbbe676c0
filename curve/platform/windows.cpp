// The platform unit on Windows: the wide (UTF-16) calls throughout, so that
// names and arguments in Chinese are not squeezed through the ANSI code page.

#include "platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <utility>

namespace platform {

namespace {

std::wstring wide(const std::string& utf8) {
    // Both conversions go through std::filesystem's UTF-8 path, so UTF-8 names and UTF-16 names
    // map one to one.
    return pathOf(utf8).wstring();
}

std::string narrow(const wchar_t* text) {
    return utf8Of(std::filesystem::path(text));
}

// The reasons a file commonly meets in the catalogue's words, as on POSIX;
// the system's words for the rest, without the line end and full stop it adds.
Failure failure(DWORD error) {
    // These codes map to the POSIX numbers, so that, for example, ERROR_PATH_NOT_FOUND reads "No
    // such file or directory" on both systems.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Failure(reasonOf(ENOENT));
    case ERROR_ACCESS_DENIED:
        return Failure(reasonOf(EACCES));
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Failure(reasonOf(ENOSPC));
    case ERROR_WRITE_PROTECT:
        return Failure(reasonOf(EROFS));
    case ERROR_FILENAME_EXCED_RANGE:
        return Failure(reasonOf(ENAMETOOLONG));
    default:
        break;
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When FormatMessageW has no text, the number itself is given, as "error 5".
    std::string message = length > 0 ? narrow(text) : "error " + std::to_string(error);
    if (text)
        LocalFree(text);
    // Trailing line ends, spaces and full stops are cut. For example, "Some reason.\r\n" becomes
    // "Some reason".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return Failure(message);
}

bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<FileStatus> statusOfHandle(HANDLE handle) {
    FileStatus f;
    const DWORD type = GetFileType(handle);
    // A handle that is not a disk file gets no size, identity or time: they stay 0.
    if (type != FILE_TYPE_DISK) {
        f.kind = FileStatus::Kind::Other; // console, NUL, pipe
        DWORD mode = 0;
        // GetConsoleMode succeeds only on a console, which tells a console apart from a character
        // device such as NUL.
        f.special = type == FILE_TYPE_PIPE ? FileStatus::Special::Pipe
                    : type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode)
                        ? FileStatus::Special::Terminal
                        : FileStatus::Special::Device;
        return f;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    f.kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileStatus::Kind::Folder
                                                              : FileStatus::Kind::Regular;
    // The two 32-bit halves are joined into one 64-bit value; the file index and the time below
    // are joined the same way.
    f.size = std::uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    f.volume = info.dwVolumeSerialNumber;
    f.file = std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    // On Windows, mode holds the file's attributes, not POSIX permission bits.
    f.mode = info.dwFileAttributes;
    f.modified =
        static_cast<std::int64_t>(std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32 |
                                  info.ftLastWriteTime.dwLowDateTime);
    return f;
}

// The console control handler and the code that decides a temporary's fate
// take turns through this lock; the handler runs on a thread of its own.
std::recursive_mutex& endingLock() {
    // The lock is recursive because EndingHeld takes it and then removeOnEnding or forgetOnEnding
    // take it again on the same thread.
    static std::recursive_mutex lock;
    return lock;
}
// The list is guarded by endingLock(); wide names are kept so that the handler converts nothing.
std::vector<std::wstring> endingTemporaries;

BOOL WINAPI removeTemporariesAndEnd(DWORD) {
    // The handler waits here while another thread holds the ending, then deletes whatever is still
    // on the list.
    std::lock_guard<std::recursive_mutex> held(endingLock());
    for (const std::wstring& temporary : endingTemporaries)
        DeleteFileW(temporary.c_str()); // an open one goes when the program has ended
    endingTemporaries.clear();
    // Returning FALSE passes the event to the next handler, the default one, which ends the
    // process.
    return FALSE; // on to the default handler, which ends the program
}

UINT consoleCodePageBefore = 0;

} // namespace

std::optional<FileStatus> statusOf(const std::string& path) {
    // Only FILE_READ_ATTRIBUTES is asked for, and every kind of sharing is allowed, so a file
    // another program has open can still be examined.
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr); // BACKUP_SEMANTICS opens folders too
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (missing(error))
            return std::nullopt;
        throw failure(error);
    }
    std::optional<FileStatus> status = statusOfHandle(handle);
    // The error is read before CloseHandle, which could overwrite it.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!status)
        throw failure(error);
    return status;
}

std::optional<FileStatus> statusOfStandardInput() {
    return statusOfHandle(GetStdHandle(STD_INPUT_HANDLE));
}

long long standardInputPosition() {
    LARGE_INTEGER at{};
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A zero move relative to FILE_CURRENT reports the position without changing it. Pipes and
    // consoles give -1 before the call.
    if (GetFileType(input) != FILE_TYPE_DISK || !SetFilePointerEx(input, {}, &at, FILE_CURRENT))
        return -1;
    return at.QuadPart;
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

Resolved followLinks(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path path = pathOf(name);
    // As on POSIX, at most 40 links are followed. Any error, including a missing name, stops the
    // walk at the name reached so far.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(path, error))
            break;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    // openFile is never set: Windows has no /proc or /dev/fd names.
    return {utf8Of(path), false};
}

void checkWritable(const std::string& path) {
    // The check rests on the attributes alone: a file that cannot be looked up fails with its own
    // error, and a read-only one fails with the text for access denied.
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw failure(GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY)
        throw failure(ERROR_ACCESS_DENIED);
}

OutputFile::~OutputFile() {
    // Only owned handles are closed; standard output's handle is left to the system.
    if (owned_)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), owned_(std::exchange(other.owned_, false)),
      path_(std::move(other.path_)) {}

// Same as POSIX: the owned handle is closed before the other's is taken.
OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (owned_)
            CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = std::exchange(other.handle_, -1);
        owned_ = std::exchange(other.owned_, false);
        path_ = std::move(other.path_);
    }
    return *this;
}

OutputFile OutputFile::standardOutput() {
    OutputFile f;
    f.handle_ = reinterpret_cast<std::intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
    return f;
}

OutputFile OutputFile::openExisting(const std::string& path, bool truncate) {
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    truncate ? TRUNCATE_EXISTING : OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw failure(GetLastError());
    OutputFile f;
    f.handle_ = reinterpret_cast<std::intptr_t>(handle);
    f.owned_ = true;
    f.path_ = path;
    return f;
}

OutputFile OutputFile::temporaryBeside(const std::string& path, const std::optional<FileStatus>&) {
    // A new file takes the folder's permissions, as Windows gives them; a
    // replaced one's attributes other than read-only (refused before) are
    // not worth keeping for a CSV file.
    const std::filesystem::path target = pathOf(path);
    // sizeof letters counts the terminating NUL, hence the "- 1": there are 62 letters, so each
    // name is one of 62^6.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // CREATE_NEW fails on a name already taken, so a collision only draws a new suffix. After 100
    // collisions, the last one's error is thrown.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring suffix = L".";
        for (int i = 0; i < 6; ++i)
            suffix += static_cast<wchar_t>(letters[random() % (sizeof letters - 1)]);
        const std::filesystem::path name =
            target.parent_path() / (L"." + target.filename().wstring() + suffix);
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            throw failure(error);
        }
        OutputFile f;
        f.handle_ = reinterpret_cast<std::intptr_t>(handle);
        f.owned_ = true;
        f.path_ = utf8Of(name);
        return f;
    }
    throw failure(ERROR_FILE_EXISTS);
}

void OutputFile::write(const char* data, std::size_t count) {
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    while (count > 0) {
        // WriteFile takes a 32-bit count, so the data goes in pieces of at most 1 GiB; for
        // example, 3 GiB takes three calls.
        const DWORD part = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle, data, part, &written, nullptr))
            throw failure(GetLastError());
        data += written;
        count -= written;
    }
}

void OutputFile::flushToDisk() {
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle_)))
        throw failure(GetLastError());
}

void OutputFile::close() {
    if (!owned_)
        return;
    // The handle is cleared first, so a failing CloseHandle leaves nothing for the destructor.
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(handle_, -1));
    owned_ = false;
    if (!CloseHandle(handle))
        throw failure(GetLastError());
}

void replace(const std::string& temporary, const std::string& path) {
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk, which is why syncFolderOf has
    // nothing to do here.
    if (!MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw failure(GetLastError());
}

void syncFolderOf(const std::string&) {}

void flushToDisk(const std::string& path) {
    // GENERIC_WRITE is requested because FlushFileBuffers needs write access to the handle.
    const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw failure(GetLastError());
    const bool flushed = FlushFileBuffers(handle);
    // The error is read before CloseHandle could change it.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!flushed)
        throw failure(error);
}

std::string temporaryFolder() {
    wchar_t system[MAX_PATH + 1];
    // GetTempPathW returns 0 only on failure; the folder is then reported as empty.
    if (GetTempPathW(MAX_PATH + 1, system) == 0)
        throw NoTemporaryFolder("", "TEMP", failure(GetLastError()).what());
    const DWORD attributes = GetFileAttributesW(system);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw NoTemporaryFolder(narrow(system), "TEMP",
                                attributes == INVALID_FILE_ATTRIBUTES
                                    ? failure(GetLastError()).what()
                                    : failure(ERROR_DIRECTORY).what());
    return narrow(system);
}

Temporary Temporary::inFolder(const std::string& folder, const std::string& stem) {
    const std::wstring where = wide(folder.empty() ? temporaryFolder() : folder);
    EndingHeld held;
    // made under a unique name and closed, as the POSIX side does
    OutputFile file = OutputFile::temporaryBeside(
        utf8Of(std::filesystem::path(where) / pathOf(stem)), std::nullopt);
    const std::string path = file.path();
    file.close();
    return Temporary(path);
}

void remove(const std::string& path) {
    DeleteFileW(wide(path).c_str());
}

void removeOnEnding(const std::string& temporary) {
    std::lock_guard<std::recursive_mutex> held(endingLock());
    // The console handler is installed once, on the first registration; a failure to install is
    // not reported.
    static const bool installed = SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE) != 0;
    (void)installed;
    endingTemporaries.push_back(wide(temporary));
}

void forgetOnEnding(const std::string& temporary) {
    std::lock_guard<std::recursive_mutex> held(endingLock());
    // Every copy of the name is removed, not only the first one.
    std::erase(endingTemporaries, wide(temporary));
}

EndingHeld::EndingHeld() {
    // On Windows, holding the ending means holding the lock, so the console handler waits until
    // the destructor unlocks it.
    endingLock().lock();
}
EndingHeld::~EndingHeld() {
    endingLock().unlock();
}

std::vector<std::string> arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the wide command line cannot be split, the narrow argv is used as given; otherwise argc
    // and argv are ignored.
    if (!wideArguments)
        return {argv, argv + argc};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(narrow(wideArguments[i]));
    LocalFree(wideArguments);
    return out;
}

void prepareStandardStreams() {
    // Binary mode stops the C runtime from turning "\n" into "\r\n", or the reverse, on all three
    // streams.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Our messages are UTF-8; the console shows them so while we run.
    if (consoleCodePageBefore == 0 && (consoleCodePageBefore = GetConsoleOutputCP()) != 0 &&
        consoleCodePageBefore != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
        // The console's own code page is put back at normal exit.
        std::atexit([] { SetConsoleOutputCP(consoleCodePageBefore); });
    }
}

} // namespace platform
