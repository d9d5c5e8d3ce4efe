// The FINS Ethernet driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::fins_eth::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {2501, u"Device '%s' responded with error [Main, Sub: '0x%02X, 0x%02X'], (Tag '%s', Size '%d')."},
    {2502, u"Device '%s' responded with local node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2503, u"Device '%s' responded with destination node error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2504, u"Device '%s' responded with a communications error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2505, u"Device '%s' cannot process command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2506, u"Device '%s' responded with routing table error.[Main, Sub: '0x%02X, 0x%02X']"},
    {2507, u"Device '%s' responded with a command format error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2508, u"Device '%s' responded with a command parameter error (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2509, u"Device '%s' responded with read not possible (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2510, u"Device '%s' responded with error in unit.[Main, Sub: '0x%02X, 0x%02X']"},
    {2511, u"Device '%s' cannot accept command  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
    {2512, u"Device '%s' access right denied  (Tag '%s').[Main, Sub: '0x%02X, 0x%02X']"},
    {2513, u"Device '%s' responded with write not possible  (Tag '%s', Size '%d').[Main, Sub: '0x%02X, 0x%02X']"},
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

}  // namespace
