// The 505 Ethernet driver's string table.
#include "drivers/ti505/cpnet/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ti505::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the Ethernet module's IP address: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Simatic 505 Ethernet"},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kBccMismatch, u"Device '%s' detected a BCC mismatch (Tag '%s', Size '%d')."},
    {strings::kInvalidTypeCharacter,
     u"Device '%s' detected an invalid type character in message (Tag '%s', Size '%d')."},
    {strings::kInvalidDataCharacter,
     u"Device '%s' detected an invalid data character in message (Tag '%s', Size '%d')."},
    {strings::kOddCharacterCount,
     u"Device '%s' detected an odd number of characters in message (Tag '%s', Size '%d')."},
    {strings::kInvalidDeviceCode, u"Device '%s' detected an invalid device code in message (Tag '%s', Size '%d')."},
    {strings::kUnknownErrorCharacter, u"Device '%s' detected an unknown error character (Tag '%s', Size '%d')."},
    {strings::kWordCountMismatch, u"Device '%s' detected a word count mismatch (Tag '%s', Size '%d')."},
    {strings::kInvalidMemoryAddress, u"Device '%s' detected an invalid memory address (Tag '%s', Size '%d')."},
    {strings::kWriteNotPerformed, u"Device '%s' was unable to perform a write operation (Tag '%s', Size '%d')."},
    {strings::kInvalidCommandCode, u"Device '%s' detected an invalid command code (Tag '%s', Size '%d')."},
    {strings::kUnsupportedAddressClass, u"Device '%s' detected an unsupported address class (Tag '%s', Size '%d')."},
    {strings::kTooManyWords, u"Device '%s' cannot transfer more than 256 words per request (Tag '%s', Size '%d')."},
    {strings::kCannotRead, u"Device '%s' cannot execute a read request (Tag '%s', Size '%d')."},
    {strings::kCannotWrite, u"Device '%s' cannot execute a write request (Tag '%s', Size '%d')."},
    {strings::kInputQueueFull,
     u"Device '%s' input queue is full.  The module is receiving requests faster than it can process requests."},
    {strings::kOtherError, u"Device '%s' responded with error '%04X' (Tag '%s', Size '%d')."},
    {strings::kNitpProtocolError, u"Device '%s' detected a NITP Protocol Error (Tag '%s', Size '%d')."},
    {strings::kTaskCodeError, u"Device '%s' detected a Task Code error '%02X' (Tag '%s', Size '%d')."},
    {strings::kExtendedError, u"Device '%s' responded with Extended error '%04X' (Tag '%s', Size '%d')."},
    {strings::kOnlyProtocolInUse, u"Only the 505 Protocol may be changed while the driver is processing tags."},
    {strings::kForceListStartOutOfRange, u"Device '%s', Write Value not in range 1-->65536. (Tag '%s')."},
    {strings::kSummaryPort, u"\r\nPort Number: %d"},
    {strings::kSummaryProtocol, u"\r\nIP Protocol: %s"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kSummaryWordBitOrder, u"\r\nBit Order for V, K, WX, WY: %s"},
    {strings::kSummaryLoopAlarmBitOrder, u"\r\nBit Order for Loops/Alarms: %s"},
    {strings::kSummaryBitBase, u"\r\nBit Addressing Base: %d-Based\r\n"},
    {strings::kBitOneIsMsb, u"Bit 1 Is MSB"},
    {strings::kBitOneIsLsb, u"Bit 1 Is LSB"},
    {strings::kSummaryCampProtocol, u"\r\n505 Protocol: %s\r\n"},
    {strings::kTi565Supported, u"TI565 Supported.\r\n"},
    {strings::kTi565NotSupported, u"TI565 Not Supported.\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
