// The reasons a file operation commonly fails for, as texts of the catalogue;
// the same on every system, since both C libraries have these numbers.

#include "platform.h"

#include <cerrno>
#include <cstring>

#include "phrased.h"

namespace platform {

// Each case returns the English literal itself; QT_TRANSLATE_NOOP only marks it for the "curve"
// catalogue, so the caller translates it later. For example, ENOENT gives "No such file or
// directory" on every system.
std::string reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return QT_TRANSLATE_NOOP("curve", "No such file or directory");
    case EACCES:
        return QT_TRANSLATE_NOOP("curve", "Permission denied");
    case EPERM:
        return QT_TRANSLATE_NOOP("curve", "Operation not permitted");
    case ENOSPC:
        return QT_TRANSLATE_NOOP("curve", "No space left on device");
    case EROFS:
        return QT_TRANSLATE_NOOP("curve", "Read-only file system");
    case EISDIR:
        return QT_TRANSLATE_NOOP("curve", "Is a directory");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("curve", "Not a directory");
    case EEXIST:
        return QT_TRANSLATE_NOOP("curve", "File exists");
    case EIO:
        return QT_TRANSLATE_NOOP("curve", "Input/output error");
    case EBUSY:
        return QT_TRANSLATE_NOOP("curve", "Device or resource busy");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("curve", "File name too long");
    case EMFILE:
        return QT_TRANSLATE_NOOP("curve", "Too many open files");
    case EFBIG:
        return QT_TRANSLATE_NOOP("curve", "File too large");
#ifdef EDQUOT
    // Guarded because a C library without this number would not compile the case.
    case EDQUOT:
        return QT_TRANSLATE_NOOP("curve", "Disk quota exceeded");
#endif
#ifdef ELOOP
    case ELOOP:
        return QT_TRANSLATE_NOOP("curve", "Too many levels of symbolic links");
#endif
    default:
        // Every other number gets the C library's own words, in whatever language and form that
        // library uses.
        return std::strerror(error);
    }
}

} // namespace platform
