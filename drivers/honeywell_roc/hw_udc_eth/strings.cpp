// The driver's string table.
#include "drivers/honeywell_roc/hw_udc_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::udc::strings;

// The placeholders must match the arguments listed in strings.h in order and type: kException
// takes the device first, while kBadAddress and kBadLength take it last. With the order wrong, a
// number would be read as a string pointer. kAddressNotValid is the framework's ID with its text
// supplied here. kBlockSizes takes the internal size before the holding size, the reverse of the
// stored record.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the controller's IP address: 192.168.1.10."},
    {strings::kNoClientTable, u"Could not allocate the connection table of the channel."},
    {strings::kNoSocket, u"Unable to create a socket connection for Device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kLowResources, u"Could not import or generate tags due to low system resources."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {strings::kBadAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kBadLength, u"Bad received length [%06d to %06d] on device '%s'"},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code %d."},
    {strings::kDriverName, u"Honeywell UDC Ethernet"},
    {strings::kFamilyName, u"Honeywell"},
    {strings::kBlockSizes, u"\r\nInternal Register Block Size: %d\r\nHolding Register Block Size: %d\r\n"},
    {strings::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {strings::kPortNumber, u"\r\nPort Number: %d\r\n"},
};

// Registers the table while the module's static objects are constructed; texts are then found by
// ID, so each ID may stand for one text only.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
