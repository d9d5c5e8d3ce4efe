// The MELSEC Ethernet driver's string table.
#include "drivers/mitsubishi/mel_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::mitsubishi::mel_eth::strings;

// The placeholders must match, in order and type, the arguments passed where the text is
// formatted: the absolute time takes two ints and a string, so 13:05 arrives as 1, 5 and "PM" and
// shows as "01:05 PM". In the interval message the lower limit is part of the text, and only the
// upper one is filled in. The line breaks lay out the summary: the protocol has none at its end,
// so the port follows on the very next line, while texts that end with one leave a blank line
// before the next.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type the Ethernet module's IP address and, after a colon, the PC number (255: the PLC of "
     u"the module itself): 192.168.1.10:255. A Q Series PLC on another network: "
     u"192.168.1.10:N2:3 is PC 3 on network 2."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kRangeRefused,
     u"Device '%s' reported an invalid address or an error for the range %s to %s, the block has been deactivated."},
    {1504, u"Winsock V1.1 or higher must be installed to use the Mitsubishi Ethernet device driver."},
    {1505, u"Winsock initialization failed (OS Error = %d)"},
    {1506, u"Winsock shut down failed (OS Error = %d)"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kPcNumberError, u"Device '%s' returned PC Number error."},
    {strings::kWriteInRunMode,
     u"Write to device '%s' failed. Device must be configured to allow writes while in RUN mode."},
    {strings::kTextReadFailed, u"Failed to read %s for device %s."},
    {strings::kClockSyncFailed, u"Failed to sync time and date for device '%s'. Will retry in %d minutes."},
    {strings::kSummaryFirstWordLow, u"\r\nFirst Word Low: %s\r\n"},
    {strings::kDriverName, u"Mitsubishi Ethernet"},
    {strings::kEnabled, u"Enabled"},
    {strings::kDisabled, u"Disabled"},
    {strings::kSummaryProtocol, u"\r\nProtocol: %s"},
    {strings::kSummaryPort, u"\r\nPort Number: %d\r\n"},
    {strings::kFamilyName, u"Mitsubishi"},
    {strings::kSummaryInterval, u"\r\nSynchronization Interval: %d (minutes)\r\n"},
    {strings::kIntervalOutOfRange, u"Please enter an interval between 5 and %d minutes."},
    {strings::kSummaryMethod, u"\r\nSynchronization Method: %s\r\n"},
    {strings::kSummaryAbsoluteTime, u"\r\nAbsolute Synchronization Time: %02d:%02d %s\r\n"},
};

// Nothing here calls this object; constructing it hands over the table. It must stay below
// kStrings, which it takes as its argument.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
