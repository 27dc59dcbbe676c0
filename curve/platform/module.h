#pragma once
// A library of the program's own opened while it runs, so that what only some
// runs need (the report and the libraries it brings) is mapped only by them.
// It is the file in the folder of the running program and no other: no search
// path, no environment variable and nothing from the input chooses it.
// module_posix.cpp (dlopen) and module_windows.cpp (LoadLibraryExW) are the
// two implementations.

#include <string>
#include <utility>

#include "platform.h"

namespace platform {

// The library cannot be opened: there is no such file (`missing`), or the
// system refuses it (a library it needs is missing, ...); what() is the
// system's reason.
class ModuleFailure : public Failure {
public:
    ModuleFailure(std::string path, bool missing, const std::string& reason)
        : Failure(reason), path_(std::move(path)), missing_(missing) {}
    const std::string& path() const { return path_; }
    bool missing() const { return missing_; }

private:
    std::string path_;
    bool missing_;
};

// The file `name` in the folder of the running program, with the system's
// ending for a library (.so, .dll).
std::string moduleBeside(const std::string& name);

// Opens the library at `path` (from moduleBeside), with what it needs; it
// stays open until the program ends. Throws ModuleFailure.
void* openModule(const std::string& path);
// The address of the function `symbol` in it; null when it has none.
void* symbolOf(void* module, const char* symbol);

} // namespace platform
