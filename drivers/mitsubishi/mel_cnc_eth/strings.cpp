// The CNC Ethernet driver's string table.
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::mitsubishi::mel_cnc_eth::strings;

// The placeholders are a contract with the code that formats each text: their order and types must
// match the arguments passed. A read message takes the number of points, the first address and the
// device name, then the error code if it has one. With 2, D0010, Channel1.CNC1 and 0x52 it ends in
// 0x0052, because %04X pads to four digits. The engine tests compare such texts literally. The
// port's summary line opens with a line break and the four route lines do not, so they follow it
// as one block.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the CNC's IP address: 192.168.1.10."},
    {strings::kWinsockMissing,
     u"Winsock V1.1 or higher must be installed to use the Mitsubishi Ethernet device driver."},
    {strings::kWinsockStartFailed, u"Winsock initialization failed (OS Error = %d)"},
    {strings::kWinsockStopFailed, u"Winsock shut down failed (OS Error = %d)"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kTextReadFailed, u"Failed to read %s for device %s."},
    {strings::kWriteDeviceError,
     u"Write failed for address '%s' on device '%s'. Device responded with error code: 0x%04X."},
    {strings::kReadDeviceError,
     u"Block read failed for %d points starting at addresses '%s' on device '%s'. Device "
     u"responded with error code: 0x%04X."},
    {strings::kWriteFramingError, u"Write failed for address '%s' on device '%s'. Framing error."},
    {strings::kWriteWrongTransaction,
     u"Write failed for address '%s' on device '%s'. Device responded with an incorrect transaction ID."},
    {strings::kReadFramingError,
     u"Block read failed for %d points starting at addresses '%s' on device '%s'. Framing error."},
    {strings::kReadWrongTransaction,
     u"Block read failed for %d points starting at addresses '%s' on device '%s'. "
     u"Device responded with an incorrect transaction ID."},
    {strings::kWriteConnectionError, u"Write failed for address '%s' on device '%s'. Connection error."},
    {strings::kReadConnectionError,
     u"Block read failed for %d points starting at addresses '%s' on device '%s'. Connection error."},
    {strings::kSummaryFirstWordLow, u"\r\nFirst Word Low: %s\r\n"},
    {strings::kSummaryPort, u"\r\nPort Number: %d\r\n"},
    {strings::kSummarySourceNetwork, u"Source Network: %d\r\n"},
    {strings::kSummarySourceStation, u"Source Station: %d\r\n"},
    {strings::kSummaryDestinationNetwork, u"Destination Network: %d\r\n"},
    {strings::kSummaryDestinationStation, u"Destination Station: %d\r\n"},
    {strings::kDriverName, u"Mitsubishi CNC Ethernet"},
    {strings::kEnabled, u"Enabled"},
    {strings::kDisabled, u"Disabled"},
    {strings::kFamilyName, u"Mitsubishi"},
};

// The constructor does the work while static objects are initialised; no code refers to the object
// by name. The table is constexpr, so it is complete before this runs.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
