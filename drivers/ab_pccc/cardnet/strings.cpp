// The card driver's string table.
#include "drivers/ab_pccc/cardnet/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::cardnet::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kBadXmlNetwork,
     u"The XML File contains an invalid Network value for Card Type %s. Setting Defualt Network."},
    {strings::kBadXmlBaudRate, u"The XML File contains invalid Baud Rate for Card Type %s"},
    {strings::kLegacySystem, u"Windows NT platform detected..."},
    {strings::kSlotSummary,
     u"\r\nNumber of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d\r\n"},
    {strings::kSlotColumn, u"Slot"},
    {strings::kModuleColumn, u"Module"},
    {strings::kRequestSizeSummary, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kRequestSizeInUse, u"Block request size may not be changed while the driver is processing tags."},
    {strings::kDriverName, u"cardnet"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kDeviceIdConflict,
     u"Device Id '%d' conflicts with the Interface Card Station Address assigned to Channel  '%s'."},
    {strings::kLineEnd, u"\r\n"},
    {strings::kSummaryHeading, u"Interface Board Configuration"},
    {strings::kSummaryType, u"Type: %s"},
    {strings::kSummaryNetwork, u"Network: %s"},
    {strings::kSummaryStationOctal, u"Station Address: %o (oct)"},
    {strings::kSummaryStationDecimal, u"Station Address: %d (dec)"},
    {strings::kSummaryBaudRate, u"Baud Rate: %s"},
    {strings::kSummaryMemory, u"Memory Address: %X"},
    {strings::kSummaryIoPort, u"I/O Port Address: %X"},
    {strings::kSummaryInterrupt, u"Interrupt: %s"},
    {strings::kSummaryPciSlot, u"PCI Slot number:"},
    {strings::kSummaryPktxChannel, u"PKTX Channel : "},
    {strings::kModuleNames + 71, u"1746-INI4I 4 Ch. Analog Isol. Current Input"},
    {strings::kModuleNames + 72, u"1746-INI4VI 4 Ch. Analog Isol. Volt./Current Input"},
    {strings::kModuleNames + 73, u"1746-INO4I 4 Ch. Analog Isol. Current Output"},
    {strings::kModuleNames + 74, u"1746-INO4VI 4 Ch. Analog Isol. Volt./Current Output"},
    {strings::kModuleNames + 75, u"1746-INT4 4 Ch. Analog Isol. Thermocouple Input"},
    {strings::kModuleNames + 76, u"1746-NT8 8 Ch. Analog Thermocouple Input"},
    {strings::kModuleNames + 79, u"1747-MNET MNET Network Comm. Module"},
    {strings::kModuleNames + 81, u"1747-QV Open Loop Velocity Control Module"},
    {strings::kModuleNames + 84, u"1747-SDN DeviceNet Scanner"},
    {strings::kModuleNames + 86, u"1203-SM1 SCANport Comm. Module - Basic"},
    {strings::kModuleNames + 87, u"1203-SM1 SCANport Comm. Module - Enhanced"},
    {strings::kMatchingChannels,
     u"The following channels have been detected with some significant properties that are same as your current "
     u"channel. \nWould you like to re-initialize all the properties of all these channels to match yours?\n\n%s"},
    {strings::kPortConflict,
     u"The port you chose is currently used by another channel with a different memory "
     u"address.\n Please select a different port address."},
    {strings::kChannelsUpdated, u"All matching channels have been updated with your new configured properties."},
    {strings::kStationConflictsWithDevice,
     u"The Interface Card Node Id '%d' conflicts with the Id assigned to Device '%s'"},
    {strings::kStationRangeOctal, u"Please enter a station address between %o and %o (octal)"},
    {strings::kStationRangeDecimal, u"Please enter a station address between %d and %d (decimal)"},
    {strings::kStationOctalLabel, u"Station Address (oct):"},
    {strings::kStationDecimalLabel, u"Station Address (dec):"},
    {strings::kFieldMemory, u"Memory Address:"},
    {strings::kFieldInterrupt, u"Interrupt:"},
    {strings::kFieldPciInstance, u"PCI Card Instance:"},
    {strings::kFieldPktxChannel, u"PKTX Channel:"},
    {strings::kFieldIoPort, u"I/O Port Address:"},
    {strings::kNoModule, u"<No Module>"},
    {strings::kGenericModule, u"Generic (Input words: %d, Output words: %d)"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
