// The Toshiba Ethernet driver's string table.
#include "drivers/omron_toyopuc_toshiba/tosh_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::toshiba::eth::strings;

// The placeholders must match the arguments of the FwLogMessage calls in order and type. The error
// code text takes device, code and tag address, and its %04x shows the code 0x115 as 0115; the
// block text takes name, first register, name, last register and device.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kDeviceErrorCode, u"Device '%s' responded with error code '%04x' (Tag '%s')."},
    {strings::kBadAddressInBlock, u"Deactivating tag block.  Bad address in block [%s%06d to %s%06d] on device '%s'."},
    {strings::kDriverName, u"Toshiba Ethernet"},
    {strings::kSummaryPort, u"\r\nPort Number: %d"},
    {strings::kFamilyName, u"Toshiba"},
    {strings::kDeviceIdHint, u"Type the controller's IP address: 192.168.1.10."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
