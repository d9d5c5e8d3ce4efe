// The Ethernet PCCC driver's string table.
#include "drivers/ab_pccc/pcccnet/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::pcccnet::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the IP address of the controller or of its ENI module: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kDriverName, u"pcccnet"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kSlotSummary,
     u"\r\nNumber of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d\r\n"},
    {strings::kPortSummary, u"\r\nPort Number: %d"},
    {strings::kProtocolSummary, u"\r\nProtocol: %s"},
    {strings::kRequestSizeSummary, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kDstSummary, u"\r\nDST: %d\r\n"},
    {strings::kProtocolTcp, u"TCP/IP"},
    {strings::kProtocolUdp, u"UDP"},
    {strings::kReadFrameError,
     u"Unable to read data starting at %s%d:%s on device '%s'.  Frame received contains errors."},
    {strings::kWriteFrameError, u"Unable to write to address %s%d:%s on device '%s'.  Frame received contains errors."},
    {strings::kReadExtendedStatus,
     u"Unable to read data starting at %s%d:%s on device '%s'.  [Status=0x%02X, Ext. Status=0x%02X]."},
    {strings::kWriteExtendedStatus,
     u"Unable to write to address %s%d:%s on device '%s'.  [Status=0x%02X, Ext. Status=0x%02X]."},
    {strings::kReadStatus, u"Unable to read data starting at %s%d:%s on device '%s'.  [Status=0x%02X]."},
    {strings::kWriteStatus, u"Unable to write to address %s%d:%s on device '%s'.  [Status=0x%02X]."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kRequestSizeInUse, u"Block request size may not be changed while the driver is processing tags."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

constexpr auto kSlcStrings = strings::kSlcTexts.StringEntries();
const nx::resources::StringTableRegistrar kSlcRegistrar{kSlcStrings};

}  // namespace
