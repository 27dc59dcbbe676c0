// Libraries of the program's own on Windows: LoadLibraryExW by the full path,
// the DLLs it needs looked for in its own folder and the system's only (never
// the current folder or PATH).

#include "child_process.h"
#include "module.h"

#include <windows.h>

namespace platform {

std::string moduleBeside(const std::string& name) {
    std::string path = programBeside(name); // the program's folder, with ".exe"
    path.resize(path.size() - 4);
    return path + ".dll";
}

void* openModule(const std::string& path) {
    const std::wstring wide = pathOf(path).wstring();
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        throw ModuleFailure(path, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND,
                            "Windows error " + std::to_string(error));
    }
    HMODULE module = LoadLibraryExW(
        wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        throw ModuleFailure(path, false, "Windows error " + std::to_string(GetLastError()));
    return module;
}

void* symbolOf(void* module, const char* symbol) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), symbol));
}

} // namespace platform
