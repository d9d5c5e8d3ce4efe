// The GE Ethernet driver's string table.
#include "drivers/ge/drv_ge_srtp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ge::srtp::strings;

// The placeholders are filled by position, so a text's count, order and kinds of placeholders must
// stay in step with the arguments its caller passes. With 'D1', 5, 16, "R" and 1, the read error
// becomes "Device 'D1' returned error code 0x0005 reading 16 byte(s) starting at R1"; the form for
// a block needs one more string at the end. Literals split over two lines are joined as they
// stand, so the space before the closing quote of the first part keeps the words apart. The
// summary texts begin with a line break, which puts each on a line of its own when they are
// appended.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the CPU's IP address: 192.168.1.10."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kReadError, u"Device '%s' returned error code 0x%04X reading %d byte(s) starting at %s%u"},
    {strings::kReadErrorInBlock, u"Device '%s' returned error code 0x%04X reading %d byte(s) starting at %s%u%s"},
    {strings::kSymbolAbsent,
     u"The symbolic variable name in tag address '%s' does not exist in current configuration of device '%s'."},
    {strings::kSymbolReadError, u"Device '%s' returned error code 0x%04X reading symbolic variable data"},
    {strings::kSymbolWriteError, u"Device '%s' returned error code 0x%04X writing symbolic variable data"},
    {strings::kSymbolTableError, u"Device '%s' returned error code 0x%04X reading published variable table"},
    {strings::kSymbolArraySize,
     u"The array size of address '%s' on device '%s' must be the same as symbolic variable's array size of "
     u"[%d][%d]."},
    {strings::kSymbolIncompatible,
     u"The data type of the symbolic variable addressed by '%s' on device '%s' is not compatible with tag."},
    {strings::kSymbolTooLong,
     u"The address length of the symbolic variable addressed by '%s' on device '%s' is bigger than the configured "
     u"block size for this device. Deactivating tag."},
    {strings::kSymbolReacquire,
     u"Attempting to reacquire symbolic variable mapping information for device '%s'. Cannot read or write symbolic "
     u"variables until complete."},
    {strings::kLowMemory, u"Low memory resources."},
    {strings::kDriverName, u"GE Ethernet"},
    {strings::kFamilyName, u"GE"},
    {strings::kSummaryCommunications, u"\r\nTCP/IP port number: %d\r\nRequest size: %d bytes\r\n"},
    {strings::kSummaryImportFile, u"\r\nVariable Import File Name: %s"},
    {strings::kSummaryDescriptions, u"\r\nDisplay Variable Import Descriptions: %s\r\n"},
    {strings::kSummaryProgramName, u"\r\nProgram Name: %s\r\n"},
};

// Nothing refers to this object by name: its constructor hands over the table during static
// initialization.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
