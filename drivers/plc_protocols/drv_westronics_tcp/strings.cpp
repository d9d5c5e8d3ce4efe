// The driver's string table.
#include "drivers/plc_protocols/drv_westronics_tcp/strings.h"

#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::westronics_tcp::strings;
namespace tcp_message = nx::modbus::tcp_message;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {tcp_message::kNoClientTable, u"Failure to start winsock communications"},
    {tcp_message::kNoSocket, u"Unable to create a socket connection for Device '%s'."},
    {tcp_message::kException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {tcp_message::kBadAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {tcp_message::kBadLength, u"Bad received length [%06d to %06d] on device '%s'"},
    {strings::kStarted, u"Thermo Westronics Ethernet Manager Started"},
    {strings::kStopped, u"Thermo Westronics Ethernet Manager Stopped"},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\nHolding "
     u"Register Block Size: %d\r\n"},
    {strings::kPortNumber, u"\r\nPort Number: %d\r\n"},
    {strings::kOneBy32, u"\r\nUse 1x32 floating point format\r\n"},
    {strings::kTwoBy16, u"\r\nUse 2x16 floating point format\r\n"},
    {strings::kDeviceIdHint, u"Type the recorder's IP address and its unit: 192.168.1.10.1."},
    {strings::kDriverName, u"Thermo Westronics Ethernet"},
    {strings::kFamilyName, u"Thermo Westronics"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
