// The user-configurable driver's string table.
#include "drivers/usercfg/txndrv/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::txndrv::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDriverName, u"User Configurable Driver"},
    {strings::kFamilyName, u"User Configurable"},
    {strings::kUserLoggedIn, u"User logged into device '%s'."},
    {strings::kUserLoggedOut, u"User logged out of device '%s'."},
    {strings::kGlobalFileNotCreated, u"Failed to create the global file."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
