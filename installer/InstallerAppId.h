// The installer's application id of the product, fixed when Quillet is built (CMake cache
// variable QUILLET_INSTALLER_APP_ID): a GUID in braces.
#pragma once

#include <string_view>

namespace pexon::quillet {

extern const std::u16string_view InstallerAppId;

}  // namespace pexon::quillet
