// The FINS Ethernet driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_code_texts.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::fins_eth::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the PLC's IP address: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kChannelFromBeta,
     u"Channel port number can not be loaded from beta version project file.  Default value used."},
    {strings::kConflictDeactivated,
     u"Device '%s.%s' deactivated due to network settings conflict with device '%s.%s'. "},
    {strings::kConflictBox,
     u"The network settings for device '%s.%s' conflicts with device '%s.%s'.  Multiple connections to the same "
     u"device requires a unique NIC adapter or port number."},
    {strings::kOlderProject,
     u"The current project was created with an older version of this driver.  Examine device properties to validate "
     u"network parameters."},
    {strings::kRunMode, u"Unable to write to %s for device %s. The device is in Run Mode."},
    {strings::kNodeExchangeRefused, u"Device '%s' refused the FINS/TCP node address exchange (error code 0x%08X)."},
    {strings::kDriverName, u"Omron FINS Ethernet"},
    {strings::kSummaryPort, u"\r\nPort Number: %d"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kSummarySourceNetwork, u"\r\nSource Network Address Number: %d"},
    {strings::kSummarySourceNode, u"\r\nSource Node Number: %d"},
    {strings::kSummaryDestinationNetwork, u"\r\nDestination Network Address Number: %d"},
    {strings::kSummaryDestinationNode, u"\r\nDestination Node Number: %d\r\n"},
    {strings::kFamilyName, u"Omron"},
    {strings::kSummaryDestinationUnit, u"\r\nDestination Unit Number: %d\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kEndCodeRegistrar{nx::omron::kEndCodeTextsWithCodes};

}  // namespace
