// The serial driver's string table.
#include "drivers/ab_pccc/serlink/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::serlink::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kReadStatus,
     u"Unable to read data starting at %s%d:%d on device '%s' [Status=0x%02X, Ext. Status=0x%02X]"},
    {strings::kReadStatusOctal,
     u"Unable to read data starting at %s%d:%o on device '%s' [Status=0x%02X, Ext. Status=0x%02X]"},
    {strings::kReadStatusSlot,
     u"Unable to read data starting at %s%d:%d.%d on device '%s' [Status=0x%02X, Ext. Status=0x%02X]"},
    {strings::kReadFunctionFileStatus,
     u"Unable to read function file %s:%d on device '%s' [Status=0x%02X, Ext. Status=0x%02X]"},
    {strings::kReadFraming, u"Unable to read data starting at %s%d:%d on device '%s'.  Framing error."},
    {strings::kReadFunctionFileFraming, u"Unable to read function file %s:%d on device '%s'.  Framing error."},
    {strings::kReadChecksum, u"Unable to read data starting at %s%d:%d on device '%s'.  Checskum error."},
    {strings::kReadFunctionFileChecksum, u"Unable to read function file %s:%d on device '%s'.  Checskum error."},
    {strings::kReadSinkFull, u"Unable to read data starting at %s%d:%d on device '%s'.  Slave sink/source full."},
    {strings::kReadFunctionFileSinkFull,
     u"Unable to read function file %s:%d on device '%s'.  Slave sink/source full."},
    {strings::kReadSourceEmpty, u"Unable to read data starting at %s%d:%d on device '%s'.  Slave source empty."},
    {strings::kReadFunctionFileSourceEmpty, u"Unable to read function file %s:%d on device '%s'.  Slave source empty."},
    {strings::kWriteStatus, u"Error writing to address '%s' on device '%s' [Status=0x%02X, Ext. Status=0x%02X]"},
    {strings::kWriteFraming, u"Error writing to address '%s' on device '%s'.  Framing error."},
    {strings::kWriteChecksum, u"Checksum error occurred writing to address '%s' on device '%s'."},
    {strings::kWriteSinkFull, u"Error writing to address '%s' on device '%s'.  Slave sink/source full."},
    {strings::kWriteSourceEmpty, u"Error writing to address '%s' on device '%s'.  Slave source empty."},
    {strings::kWriteTimeout, u"Device '%s' timed out writing to address '%s' "},
    {strings::kDriverName, u"serlink"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kDeviceIdConflict, u"Device Id '%d' conflicts with the Local Network Id assigned to Channel  '%s'."},
    {strings::kStationConflict, u"The Local Nework Id '%d' conflicts with the Id assigned to Device '%s'"},
    {strings::kErrorCheckingSummary, u"\r\nError Checking: %s\r\n"},
    {strings::kSlotSummary,
     u"\r\nNumber of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d\r\n"},
    {strings::kFunctionFilesSummary, u"\r\nBlock Write Applicable Function Files: %s\r\n"},
    {strings::kProtocolSummary, u"\r\nProtocol: %s\r\n"},
    {strings::kPollDelaySummary, u"Slave Re-Poll Delay: %d milliseconds\r\n"},
    {strings::kSwapSummary, u"Swap PLC-5 Float Words: %s\r\n"},
    {strings::kRequestSizeSummary, u"Request Size: %s\r\n"},
    {strings::kStationSummary, u"Local Device Id: %d\r\n"},
    {strings::kOnlyAcceptSummary, u"Only accept responses for Station Num: %s\r\n"},
    {strings::kSlcTexts.noModule, u"<No Module>"},
    {strings::kSlcTexts.genericModule, u"Generic (Input words: %d, Output words: %d)"},
    {strings::kSlcTexts.slotColumn, u"Slot"},
    {strings::kSlcTexts.moduleColumn, u"Module"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
