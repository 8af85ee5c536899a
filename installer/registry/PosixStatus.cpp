/*
 * Maps the errno of a failed file operation to the Windows error code that the registry interface
 * returns.
 */
#include "installer/registry/PosixStatus.h"

#include <cerrno>

namespace pexon::quillet {

LSTATUS StatusFromErrno(int err, LSTATUS fallback) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return ERROR_OUTOFMEMORY;
    default:
        // Any other errno, such as EIO, becomes the caller's own read or write failure code.
        return fallback;
    }
}

}  // namespace pexon::quillet
