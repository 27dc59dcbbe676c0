// Libraries of the program's own on POSIX: dlopen by the full path.

#include "child_process.h"
#include "module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

std::string moduleBeside(const std::string& name) {
    return programBeside(name + ".so");
}

void* openModule(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        throw ModuleFailure(path, errno == ENOENT, reasonOf(errno));
    // its own symbols bound at once, and kept to itself
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        throw ModuleFailure(path, false, why ? why : "dlopen failed");
    }
    return module;
}

void* symbolOf(void* module, const char* symbol) {
    return dlsym(module, symbol);
}

} // namespace platform
