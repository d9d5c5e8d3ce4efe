// The driver's string table.
#include "drivers/modbus/drv_modbus_listen/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::modbus_listen::strings;

// The placeholders are a contract with the code that formats each text: their number, order and
// kind must match the arguments passed.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kAddressSizeChanged, u"Address size for device '%s' changed from '%d' to '%d'."},
    {strings::kDriverName, u"Modbus Unsolicited Serial"},
    {strings::kFamilyName, u"Valdora Modbus"},
    {strings::kCommunicationsTimeoutText, u"Communications Timeout: %d Seconds\r\n"},
    {strings::kRequestTimeoutText, u"Request timeout: %d\r\n"},
};

// Constructing this object during static initialization registers the table; no call is needed.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
