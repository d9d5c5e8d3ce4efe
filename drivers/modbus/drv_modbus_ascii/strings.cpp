// The driver's string table.
#include "drivers/modbus/drv_modbus_ascii/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = modbus_ascii::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kImportLowMemory, u"Tag import failed due to low memory resources."},
    {strings::kImportFileException, u"File exception encountered during tag import."},
    {strings::kImportBadField, u"Error parsing import file record number %d, field %d."},
    {strings::kImportDescriptionTruncated, u"Description truncated for import file record number %d."},
    {strings::kImportNameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
    {strings::kImportUnsupportedType, u"Tag '%s' could not be imported because data type '%s' is not supported."},
    {strings::kImportingFile, u"Importing tag database from file: '%s'."},
    {strings::kDriverName, u"Modbus Ascii Serial"},
    {strings::kFamilyName, u"Valdora Modbus"},
    {strings::kDataEncodingOptions, u"\r\nData Encoding Options:\r\n"},
    {strings::kDataAccessOptions, u"\r\nData Access Options:\r\n"},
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
    {strings::kFirstDwordLow, u"First Dword low in 64 bit data types\r\n"},
    {strings::kFirstDwordHigh, u"First Dword high in 64 bit data types\r\n"},
    {strings::kZeroBasedBits, u"Bit Addressing: zero based\r\n"},
    {strings::kOneBasedBits, u"Bit Addressing: one based\r\n"},
    {strings::kMaskWrites, u"Use holding register mask when writing bits\r\n"},
    {strings::kNoMaskWrites, u"Do not use holding register mask when writing bits\r\n"},
    {strings::kModiconBits, u"Using Modicon bit ordering\r\n"},
    {strings::kNoModiconBits, u"Do not use Modicon bit ordering\r\n"},
    {strings::kFunction05, u"Use Modbus function 05 for single coil writes.\r\n"},
    {strings::kFunction15Only, u"Use Modbus function 15 for all coil writes.\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
