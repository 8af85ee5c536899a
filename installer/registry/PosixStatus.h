// The Windows error code a registry caller expects for a failed file operation.
#pragma once

#include "installer/registry/RegistryTypes.h"

namespace pexon::quillet {

// EACCES, EPERM and EROFS (the key may not be written) give ERROR_ACCESS_DENIED, as the
// registry refuses a key to a caller without the rights; a full disk or file size limit gives
// ERROR_DISK_FULL; other errors give `fallback` (ERROR_CANTREAD or ERROR_CANTWRITE).
LSTATUS StatusFromErrno(int err, LSTATUS fallback);

}  // namespace pexon::quillet
