// The serial driver's string table.
#include "drivers/ab_pccc/serlink/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::serlink::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"serlink"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kDeviceIdConflict, u"Device Id '%d' conflicts with the Local Network Id assigned to Channel  '%s'."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
