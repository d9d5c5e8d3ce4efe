// The programming-port driver's string table.
#include "drivers/siemens/drv_s5_as511/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s5_as511::strings;

// The placeholders are filled in the order they stand, so changing their number, order or kind
// means changing the code that passes the values. Both data-block texts take the block number
// first and a text second.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kConfigurationFailed, u"Failure reading device '%s' configuration."},
    {strings::kWrongLength, u"Protocol Error - Number of bytes received = %d Expected = %d"},
    {strings::kReadBlockUndefined, u"Requested Data Block DB%d not defined in %s block has been disabled."},
    {strings::kWriteBlockUndefined, u"Data Block DB%d not defined in %s write operation has failed."},
    {strings::kDriverName, u"drv_s5_as511"},
    {strings::kFamilyName, u"Siemens"},
};

// Constructed with the module's static objects.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
