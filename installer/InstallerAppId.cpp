#include "installer/InstallerAppId.h"

#include "installer/InstalledSize.h"
#include "installer/registry/Registry.h"

#ifndef QUILLET_INSTALLER_APP_ID
#error "QUILLET_INSTALLER_APP_ID must be defined by the build"
#endif

namespace pexon::quillet {
namespace {

constexpr std::u16string_view kBuiltInAppId = u"" QUILLET_INSTALLER_APP_ID;

// The build checks the GUID's form; this keeps the key within what the program may write.
static_assert(kUninstallKeyPrefix.size() + kBuiltInAppId.size() + kUninstallKeySuffix.size() <= kMaxKeyPathLength,
              "QUILLET_INSTALLER_APP_ID makes the uninstall key path longer than 259 characters");

}  // namespace

const std::u16string_view InstallerAppId = kBuiltInAppId;

}  // namespace pexon::quillet
