// The Ethernet S7 driver's string table.
#include "drivers/siemens/drv_s7_tcp/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7tcp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the IP address of the CPU or of its Ethernet module: 192.168.0.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kDriverName, u"drv_s7_tcp"},
    {strings::kFamilyName, u"Siemens"},
    {strings::kLineBreak, u"\r\n"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryLinkType, u"Link Type: %s"},
    {strings::kSummaryRack, u"CPU Rack Number: %d"},
    {strings::kSummarySlot, u"CPU Slot Number: %d"},
    {strings::kSummaryMpiId, u"MPI ID: %d"},
    {strings::kSummaryLocalTsap, u"Local TSAP: 0x%x"},
    {strings::kSummaryRemoteTsap, u"Remote TSAP: 0x%x"},
    {strings::kSummaryByteOrder, u"\r\nByte Order: %s Endian\r\n"},
    {strings::kLittle, u"Little"},
    {strings::kBig, u"Big"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kFrameErrors, u"%s.  Frame contains errors.  %s"},
    {strings::kTransportError, u"%s.  Device returned transport error [Code=0x%02X].  %s"},
    {strings::kProtocolError, u"%s.  Device returned protocol error [Class=0x%02X, Code=0x%02X].  %s"},
    {strings::kDataAccessError, u"%s.  Device returned data access error [Code=0x%02X].  %s"},
    {strings::kNotResponding, u"%s.  Device not responding.  %s"},
    {strings::kNetLinkError, u"%s.  NetLink returned error [Code=0x%02X].  %s"},
    {strings::kUnableToConnect, u"Unable to connect to device '%s'"},
    {strings::kUnableToAssociate, u"Unable to establish association with device '%s'"},
    {strings::kUnableToRead, u"Unable to read %d bytes starting at %s on device '%s'"},
    {strings::kUnableToWrite, u"Unable to write to address %s on device '%s'"},
    {strings::kAddressOfOtherModels, u"It is an address of %s devices, not of %s ones."},
    {strings::kBlockSizeInUse, u"Block request size may not be changed while the driver is processing tags."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
