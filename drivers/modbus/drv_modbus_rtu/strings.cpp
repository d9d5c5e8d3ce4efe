// The driver's string table.
#include "drivers/modbus/drv_modbus_rtu/strings.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/resources/string_table.h"

namespace {

namespace pages = modbus_rtu::pages;
namespace strings = modbus_rtu::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s'"},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception code '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s':  Device responded with exception code '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s':   Device responded with exception code '%d'."},
    {strings::kImportLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportBadField, u"Error parsing import file record number %d, field %d."},
    {strings::kImportDescriptionTruncated, u"Description truncated for import file record number %d."},
    {strings::kImportNameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
    {strings::kImportUnsupportedType, u"Tag '%s' could not be imported because data type '%s' is not supported."},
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
    {strings::kDataEncodingOptions, u"\r\nData Encoding Options:\r\n"},
    {strings::kDataAccessOptions, u"\r\nData Access Options:\r\n"},
    {strings::kWriteUnexpected, u"Unable to write to address '%s' on device '%s'.  Unexpected characters in response."},
    {strings::kReadUnexpected, u"Unable to read from address '%s' on device '%s'.  Unexpected characters in response."},
    {strings::kBlockUnexpected,
     u"Unable to read block address [%06d to %06d] on device '%s'.  Unexpected characters in response."},
    {strings::kBlockSizes,
     u"\r\nOutput Coil Block Size: %d\r\nInput Coil Block Size: %d\r\nInternal Register Block Size: %d\r\n"
     u"Holding Register Block Size: %d\r\n"},
    {strings::kZeroBasedAddressing, u"Using zero based addressing\r\n"},
    {strings::kOneBasedAddressing, u"Using one based addressing\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kModbusByteOrder, u"Using Modbus default byte order\r\n"},
    {strings::kSwappedByteOrder, u"Using swapped byte order\r\n"},
    {strings::kFunction06, u"Use Modbus function 06 for single 16 bit register writes.\r\n"},
    {strings::kFunction16Only, u"Use Modbus function 16 for all register writes.\r\n"},
    {strings::kImportFileName, u"\r\nTag information file name: %s"},
    {strings::kShowDescriptions, u"\r\nDisplay imported tag descriptions\r\n"},
    {strings::kHideDescriptions, u"\r\nDo not display imported tag descriptions\r\n"},
    {strings::kImportingFile, u"Importing tag database from file: '%s'."},
    {strings::kFirstDwordLow, u"First Dword low in 64 bit data types\r\n"},
    {strings::kFirstDwordHigh, u"First Dword high in 64 bit data types\r\n"},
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
    {pages::kImportFilter, u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {pages::kImportTitle, u"Import Tags from File"},
    {strings::kZeroBasedBits, u"Bit Addressing: zero based\r\n"},
    {strings::kOneBasedBits, u"Bit Addressing: one based\r\n"},
    {strings::kMaskWrites, u"Use holding register mask when writing bits\r\n"},
    {strings::kNoMaskWrites, u"Do not use holding register mask when writing bits\r\n"},
    {strings::kModiconBits, u"Using Modicon bit ordering\r\n"},
    {strings::kNoModiconBits, u"Do not use Modicon bit ordering\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
