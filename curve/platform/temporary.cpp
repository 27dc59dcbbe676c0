// The guard of a temporary file, the same on every system.

#include "platform.h"

#include <utility>

namespace platform {

// The ending is held so that registration cannot be interrupted half done. An empty path registers
// nothing.
Temporary::Temporary(std::string path) : path_(std::move(path)) {
    EndingHeld held;
    if (!path_.empty())
        removeOnEnding(path_);
}

Temporary::~Temporary() {
    discard();
}

// The moved-from guard is left empty, so its destructor removes nothing.
Temporary::Temporary(Temporary&& other) noexcept : path_(std::exchange(other.path_, {})) {}

Temporary& Temporary::operator=(Temporary&& other) noexcept {
    if (this != &other) {
        // The file this guard owned is removed before it takes over the other's.
        discard();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void Temporary::kept() {
    if (path_.empty())
        return;
    // Unlike discard(), the file stays; it is only taken off the list removed on ending.
    forgetOnEnding(path_);
    path_.clear();
}

void Temporary::discard() {
    if (path_.empty())
        return;
    EndingHeld held;
    remove(path_);
    forgetOnEnding(path_);
    path_.clear();
}

} // namespace platform
