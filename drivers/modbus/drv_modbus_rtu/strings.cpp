// The driver's string table.
#include "drivers/modbus/drv_modbus_rtu/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::modbus_rtu::strings;

// Pairs each of the driver's own IDs with its text. The placeholders are printf-style, so a caller
// must pass its values in the order and of the types the text shows; most messages put the address
// before the device name, but the Omni report messages start with the report number. The summary
// texts end in a line break so that the next one starts on its own line, and a leading break sets
// a text off with an empty line. The schema in settings.cpp names the summary IDs in pairs, the
// text for a set option first.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s'"},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception code '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s':   Device responded with exception code '%d'."},
    {strings::kOmniBufferMemory, u"Could not read Omni text buffer due to memory allocation problem."},
    {strings::kOmniNoArchiveData, u"No Omni text archive data available in specified date range on device '%s'."},
    {strings::kOmniWriteTruncated, u"Write to Omni text report '%d'  on device '%s' truncated."},
    {strings::kOmniPacketLimit, u"Could not read Omni text report '%d' on device '%s' due to packet number limit."},
    {strings::kOmniPathTooLong,
     u"Write failed for '%s' on device '%s'. Maximum path length of '%d' characters exceeded."},
    {strings::kOmniFileWrite, u"Error writing Omni text data to file for '%s' on device '%s' because %s"},
    {strings::kOmniFileOpen, u"Omni text output file specified for '%s' on device '%s' could not be opened because %s"},
    {strings::kOmniPathOutsideFolder,
     u"Write failed for '%s' on device '%s'. The path must lie inside the Omni text folder '%s'."},
    {strings::kWriteUnexpected, u"Unable to write to address '%s' on device '%s'.  Unexpected characters in response."},
    {strings::kReadUnexpected, u"Unable to read from address '%s' on device '%s'.  Unexpected characters in response."},
    {strings::kBlockUnexpected,
     u"Unable to read block address [%06d to %06d] on device '%s'.  Unexpected characters in response."},
    {strings::kFunction05, u"Use Modbus function 05 for single coil writes.\r\n"},
    {strings::kFunction15Only, u"Use Modbus function 15 for all coil writes.\r\n"},
    {strings::kTcpFraming, u"\r\nUse Modbus TCP framing\r\n"},
    {strings::kNoTcpFraming, u"\r\nDo not use Modbus TCP framing\r\n"},
    {strings::kDeactivateOnIllegal, u"\r\nDeactivate tags on illegal address exception\r\n"},
    {strings::kKeepOnIllegal, u"\r\nDo not deactivate tags on illegal address exception\r\n"},
    {strings::kLeadingBytes, u"Leading bytes: %d\r\n"},
    {strings::kTrailingBytes, u"Trailing bytes: %d\r\n"},
    {strings::kRejectionOn, u"Repeated message rejection: Enabled\r\n"},
    {strings::kRejectionOff, u"Repeated message rejection: Disabled\r\n"},
    {strings::kDriverName, u"Modbus Serial"},
    {strings::kFamilyName, u"Valdora Modbus"},
};

// Nothing refers to this object by name: constructing it during static initialization is what
// registers the table. kStrings is a compile-time constant with static storage, so it is ready
// before the constructor runs and stays valid afterwards. Without this object the IDs would have
// no texts behind them.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
