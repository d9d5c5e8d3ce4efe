// The Toyopuc Ethernet driver's string table.
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/strings.h"

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::toyopuc::eth::strings;

// The placeholders bind this text to the call that formats it. kDeviceErrorCode takes the code,
// the tag and the device, and kBlockRejected the tag before the device, but kBadResponse the
// device before the tag. A rewording has to keep their kinds and their order.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::toyopuc::eth::strings::kDeviceIdHint,
     u"Type the PC's IP address, then any relay hops in brackets, each a link and a station as in "
     u"[L1,S2]: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kDeviceErrorCode, u"Device responded with error code '%02X' for tag request '%s' on device '%s'."},
    {strings::kBlockRejected, u"Block request for tag '%s' on device '%s' was rejected.  Deactivating block request."},
    {strings::kBadResponse,
     u"Device '%s' sent a response that does not answer the request for tag '%s'.  The request is sent again."},
    {strings::kSummaryPort, u"\r\nPort Number: %d\r\n"},
    {strings::kDriverName, u"Toyopuc Ethernet PC3/PC2"},
    {strings::kFamilyName, u"Toyopuc"},
};

// Built at compile time with IDs counted from kFirstStatisticName, so a new text with an ID from
// 4601 on could collide with a statistic's name.
constexpr auto kStatisticTexts = nx::toyopuc::StatisticTexts(strings::kFirstStatisticName, true);

// Both registrars are namespace-scope objects: their constructors run before main or as the module
// loads, and no call is needed to register the texts.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kStatisticRegistrar{kStatisticTexts};

}  // namespace
