// The Toshiba serial driver's string table.
#include "drivers/omron_toyopuc_toshiba/tosh_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::toshiba::serial::strings;

// Placeholders must match the logging call in order and type: the bad-address text takes name,
// number, name, number and device, and %06d turns 40 into 000040.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadAddressInBlock, u"Bad address in block [%s%06d to %s%06d] on device '%s'"},
    {strings::kDriverName, u"Toshiba"},
    {strings::kFamilyName, u"Toshiba"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
