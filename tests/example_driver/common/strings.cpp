// The example drivers' string table.
#include "tests/example_driver/common/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::example::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kEthernetDriverName, u"Example Registers Ethernet"},
    {strings::kSerialDriverName, u"Example Registers Serial"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
