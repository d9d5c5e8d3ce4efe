// The Ethernet driver's string table.
#include "drivers/plc_protocols/drv_virel_tcp/strings.h"

#include "drivers/plc_protocols/common/virel/family_strings.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::virel_tcp::strings;
namespace text = nx::virel::settings_text;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kNoClientTable, u"Failure to start winsock communications"},
    {strings::kNoSocket, u"Unable to create a socket connection for Device '%s'."},
    {strings::kResolveFailed, u"Failed to resolve host '%s' on device '%s'"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kLowResources, u"Could not import or generate tags due to low system resources."},
    {strings::kException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {strings::kFunctionCode,
     u"Device '%s' block request [%06d to %06d] responded with Function Code %d,  exception %d"},
    {strings::kBadLength, u"Bad received length [%06d to %06d] on device '%s'"},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code %d."},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBadAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {text::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {text::kEthernetBlockSizes,
     u"\r\nCoil Block Size: %d\r\nContact Block Size: %d\r\nHolding Register Block Size: %d\r\n"},
    {text::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {text::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {strings::kDriverName, u"Brandlow Virel Ethernet"},
    {strings::kFamilyName, nx::virel::kFamilyName},
    {strings::kDefaultDeviceId, u"<255.255.255.255>.0"},
    {strings::kDeviceIdHint, u"Type the controller's address or host name and its unit: 192.168.1.10.1."},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
