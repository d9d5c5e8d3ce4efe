// The TIWAY host adapter driver's string table.
#include "drivers/ti505/hiunet/strings.h"

#include "drivers/ti505/hiunet/macro_edits.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ti505::tiway_strings;
namespace ti505 = nx::ti505;

// Pairs each ID with its text. Entries written as a first ID plus an offset are enumerations,
// where the offset is the value shown: kBaudRates + 7 is 4529, "9600". These runs lie back to
// back, so none can grow in place: kBaudRates + 11 is 4533 and kHostHiu is 4534. The four host
// configurations are not such a run and have an ID apiece. The placeholders are a contract with
// the code that formats the text: kMacroBadRange takes one number, the upper limit, while
// kLinkedMacroBadRange takes three, the macro's number and then both limits.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kSummaryAdapter, u"\r\nAdapter Summary\r\n"},
    {strings::kSummaryAdapterType, u"Adapter type:  %s\r\n"},
    {strings::kSummaryHostConfig, u"Host config:  %s\r\n"},
    {strings::kSummaryMaximumSecondary, u"Maximum secondary address: %d\r\n"},
    {strings::kSummarySecondary, u"Secondary address:  %d\r\n"},
    {strings::kSummaryMacroStorage, u"Macro storage:  %s\r\n"},
    {strings::kSummaryHiu, u"\r\nHIU Summary\r\n"},
    {strings::kSummaryHiuDefaults, u"Use defaults\r\n"},
    {strings::kSummaryDipSwitches, u"Configure using dipswitch settings.\r\n"},
    {strings::kSummaryModemOperation, u"Modem operation:  %s\r\n"},
    {strings::kSummaryDuplexing, u"Duplexing:  %s\r\n"},
    {strings::kSummaryEncoding, u"Encoding:  %s\r\n"},
    {strings::kSummaryBaudRate, u"Baud rate:  %s\r\n"},
    {strings::kSummaryDefaultTimeouts, u"Timeout:  Use defaults.\r\n"},
    {strings::kSummaryCtsWait, u"CTS wait:  %d ms.\r\n"},
    {strings::kSummaryTransmitDelay, u"Transmit delay:  %d ms.\r\n"},
    {strings::kSummaryNetworkManager, u"\r\nNetwork Manager\r\n"},
    {strings::kSummaryNetworkManagerDefaults, u"Use defaults\r\n"},
    {strings::kSummaryAutoRedundantMedia, u"Auto redundant media:  %s\r\n"},
    {strings::kSummaryAllowHiuDisconnect, u"Allow HIU disconnect:  %s\r\n"},
    {strings::kSummaryHiuBuffers, u"HIU buffer allocation:  %s\r\n"},
    {strings::kSummaryPollDelay, u"Poll delay:  %d ms.\r\n"},
    {strings::kSummaryPollPeriod, u"Poll period:  %d ms.\r\n"},
    {strings::kSummaryMaximumPollTime, u"Max. poll time:  %d ms.\r\n"},
    {strings::kSummaryChannelRetries, u"Channel retries: %d\r\n"},
    {strings::kSummarySecondaryTurnaround, u"Secondary turnaround:  %d ms.\r\n"},
    {strings::kSummaryRtsCtsDelay, u"RTS/CTS delay:  %d ms.\r\n"},
    {strings::kSummaryChannelA, u"\r\nChannel A Summary\r\n"},
    {strings::kSummaryChannelB, u"\r\nChannel B Summary\r\n"},
    {strings::kSummaryChannelAvailable, u"Channel available:  %s\r\n"},
    {strings::kSummaryBitOrder, u"Bit Order for V, K, WX, WY, SS: %s\r\n"},
    {strings::kAdapterTypes, u"UNILINK"},
    {strings::kAdapterTypes + 1, u"TIWAY1"},
    {strings::kHostMhiu, u"MHIU"},
    {strings::kHostHiu, u"HIU"},
    {strings::kHostMhiuEha, u"MHIU - EHA Mode"},
    {strings::kHostHiuEha, u"HIU - EHA Mode"},
    {strings::kMacroStorages, u"Default"},
    {strings::kMacroStorages + 1, u"16 KB"},
    {strings::kMacroStorages + 2, u"24 KB"},
    {strings::kMacroStorages + 3, u"Max. available"},
    {strings::kModemOperations, u"Asynchronous"},
    {strings::kModemOperations + 1, u"Synchronous"},
    {strings::kDuplexings, u"Half Duplex"},
    {strings::kDuplexings + 1, u"Full Duplex"},
    {strings::kEncodings, u"NRZ"},
    {strings::kEncodings + 1, u"NRZI"},
    {strings::kBaudRates, u"110"},
    {strings::kBaudRates + 1, u"150"},
    {strings::kBaudRates + 2, u"300"},
    {strings::kBaudRates + 3, u"600"},
    {strings::kBaudRates + 4, u"1200"},
    {strings::kBaudRates + 5, u"2400"},
    {strings::kBaudRates + 6, u"4800"},
    {strings::kBaudRates + 7, u"9600"},
    {strings::kBaudRates + 8, u"19200"},
    {strings::kBaudRates + 9, u"38400"},
    {strings::kBaudRates + 10, u"57600"},
    {strings::kBaudRates + 11, u"115200"},
    {strings::kDisabled, u"Disabled"},
    {strings::kEnabled, u"Enabled"},
    {strings::kYes, u"Yes"},
    {strings::kNo, u"No"},
    {strings::kBitOneIsMsb, u"Bit 1 Is MSB"},
    {strings::kBitOneIsLsb, u"Bit 1 Is LSB"},
    {strings::kColumnMacro, u"Macro"},
    {strings::kColumnSourceId, u"Src ID"},
    {strings::kColumnSecondary, u"Sec."},
    {strings::kColumnAddress, u"Address"},
    {strings::kColumnTrigger, u"Trigger"},
    {strings::kColumnReissue, u"ReIssue"},
    {ti505::kMacroNoReadMacros, u"No read macros exist.  Link macros require at least one read macro to be defined."},
    {ti505::kMacroEndBeforeStart,
     u"The ending address must be greater than or equal to the starting address.  A macro must include one or "
     u"more element."},
    {ti505::kMacroBadRange, u"Invalid address range.  Please enter an address between 1 and %d."},
    {ti505::kMacroDiscreteStartOffWord,
     u"The starting address for discrete address types must lie on a word boundary (i.e. 1, 17, 33, etc.)."},
    {ti505::kMacroDiscreteEndOffWord,
     u"The ending address for discrete address types must lie on a word boundary (i.e. 16, 32, 48, etc.)."},
    {ti505::kMacroNumberOfLinkMacro,
     u"An existing link macro already has this macro number.  Please enter a unique macro number."},
    {ti505::kMacroNumberOfReadMacro,
     u"An existing read macro already has this macro number.  Please enter a unique macro number."},
    {ti505::kMacroMaximumCount,
     u"Maximum macro count reached.  Only 254 macros (read and link combined) can be defined for this UHA."},
    {ti505::kMacroTriggerNotFound,
     u"The trigger macro specified could not be found.  A macro link cannot be created without a valid trigger "
     u"macro."},
    {ti505::kLinkedMacroEndBeforeStart,
     u"Given linked action macro '%d' definition, the following error occurred: The ending address must be greater "
     u"than or equal to the starting address.  A macro must include one or more element."},
    {ti505::kLinkedMacroDiscreteStartOffWord,
     u"Given linked action macro '%d' definition, the following error occurred: The starting address for discrete "
     u"address types must lie on a word boundary (i.e. 1, 17, 33, etc.)."},
    {ti505::kLinkedMacroDiscreteEndOffWord,
     u"Given linked action macro '%d' definition, the following error occurred: The ending address for discrete "
     u"address types must lie on a word boundary (i.e. 16, 32, 48, etc.)."},
    {ti505::kLinkedMacroBadRange,
     u"Given linked action macro '%d' definition, the following error occurred:  Invalid address range.  Please "
     u"enter an address between %d and %d."},
};

// Hands the table to the string resources when this object is constructed, during static
// initialization. Nothing else in this file refers to the table, so without this object its texts
// would not be registered. The table is constexpr and so is complete before any constructor runs,
// and it has static storage, so it stays valid as long as the registrar does. New texts need just
// an entry above, as the registrar is given the whole array.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
