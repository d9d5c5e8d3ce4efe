// The driver's string table.
#include "drivers/modbus/drv_modbus_plus/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::modbus_plus::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type DM and the routing path, five numbers of 0 to 255: DM.12.0.0.0.0 is node 12 on this "
     u"network. DS.1.0.0.0.0 makes the device a data slave."},
    {strings::kNoLibrary,
     u"Unable to detect card or start Modbus Plus Services.  Please make sure the card and MBP *.sys drivers are "
     u"installed properly."},
    {strings::kOneChannelPerCard,
     u"Unable to load channel '%s'.  Only 1 channel is allowed per Hilscher adapter.  Modify the project so each "
     u"channel has a unique adapter and reload."},
    {strings::kAdapterInUse,
     u"Only 1 channel is allowed per Hilscher adapter.  '%s' is already referencing adapter '%d'."},
    {strings::kBadArray, u"Bad array spanning [%06d to %06d] on device '%s'"},
    {strings::kGlobalDataDisabled,
     u"Warning: Global Data Disabled, access requires Modicon's 4.0 low level system drivers."},
    {strings::kBoardWriteError,
     u"Unable to write to address '%s' on device '%s.', board responded with exception '%d'."},
    {strings::kBoardReadError,
     u"Unable to read from address '%s' on device '%s.', board responded with exception '%d'."},
    {strings::kDataEncodingOptions, u"\r\nData Encoding Options:\r\n"},
    {strings::kDataAccessOptions, u"\r\nData Access Options:\r\n"},
    {strings::kModiconCaption, u"Use Modicon bit &ordering ( bit %d is MSB )"},
    {strings::kBlockSizes,
     u"\r\nOutput coil block size: %d\r\nInput coil block size: %d\r\nInput register block size: %d\r\nHolding "
     u"register block size: %d\r\n"},
    {strings::kImportFileName, u"\r\nTag information file name: %s"},
    {strings::kShowDescriptions, u"\r\nDisplay imported tag descriptions\r\n"},
    {strings::kHideDescriptions, u"\r\nDo not display imported tag descriptions\r\n"},
    {strings::kZeroBasedAddressing, u"Using zero based addressing\r\n"},
    {strings::kOneBasedAddressing, u"Using one based addressing\r\n"},
    {strings::kFunction06, u"Use Modbus function 06 for single 16 bit register writes.\r\n"},
    {strings::kFunction16Only, u"Use Modbus function 16 for all register writes.\r\n"},
    {strings::kFirstWordLow, u"First word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"First word high in 32 bit data types\r\n"},
    {strings::kFirstDwordLow, u"First Dword low in 64 bit data types\r\n"},
    {strings::kFirstDwordHigh, u"First Dword high in 64 bit data types\r\n"},
    {strings::kCoilRange, u"Coils (8-%d in multiples of 8)"},
    {strings::kRegisterRange, u"Registers (1-%d)"},
    {strings::kFunction05, u"Use Modbus function 05 for single coil writes.\r\n"},
    {strings::kFunction15Only, u"Use Modbus function 15 for all coil writes.\r\n"},
    {strings::kDriverName, u"Modbus Plus"},
    {strings::kFamilyName, u"Valdora Modbus"},
    {strings::kImportDialogTitle, u"Import Tags from File"},
    {strings::kImportDialogFilter, u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {strings::kZeroBasedBits, u"Bit Addressing: zero based\r\n"},
    {strings::kOneBasedBits, u"Bit Addressing: one based\r\n"},
    {strings::kMaskWrites, u"Use holding register mask when writing bits\r\n"},
    {strings::kNoMaskWrites, u"Do not use holding register mask when writing bits\r\n"},
    {strings::kModiconBits, u"Using Modicon bit ordering\r\n"},
    {strings::kNoModiconBits, u"Do not use Modicon bit ordering\r\n"},
    {strings::kModbusByteOrder, u"Using Modbus default byte order\r\n"},
    {strings::kSwappedByteOrder, u"Using swapped byte order\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};
const nx::resources::StringTableRegistrar kLayerTable{nx::mbplus::messages::kTexts};

constexpr auto kImportStrings = nx::kit::ImportMessageTexts(strings::kImportMessages);
const nx::resources::StringTableRegistrar kImportStringTable{kImportStrings};

}  // namespace
