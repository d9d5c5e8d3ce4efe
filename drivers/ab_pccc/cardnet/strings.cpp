// The card driver's string table.
#include "drivers/ab_pccc/cardnet/strings.h"

#include "drivers/ab_pccc/cardnet/card_messages.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::cardnet::strings;
namespace card = nx::cardnet::card_messages;

// Each entry ties an ID from one of three headers to its UTF-16 text. The conversion marks fix the
// order and the type of the arguments a caller must pass: kBinaryResource takes a number and then
// a name, and kReadStatusKept takes text, a number, text, the device name and two status numbers.
// Changing the order of the marks in a text means changing its callers too. The same station
// number reads differently by text: 15 prints as "17 (oct)" through %o and as "15 (dec)" through
// %d. Neighbouring literals, as in kReadDeactivated, join into one string.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kBadXmlNetwork,
     u"The XML File contains an invalid Network value for Card Type %s. Setting Defualt Network."},
    {strings::kBadXmlBaudRate, u"The XML File contains invalid Baud Rate for Card Type %s"},
    {strings::kLegacySystem, u"Windows NT platform detected..."},
    {card::kAllocateBoard, u"Failed to allocate Board '%s'."},
    {card::kAllocateMemory, u"Failed to allocate memory for Board '%s'."},
    {card::kStopBoard, u"Failed to stop Board '%s'."},
    {card::kStartBoard,
     u"Failed to start Board '%s'.  Possible resource conflicts. Check settings and device manager."},
    {card::kWriteMemory,
     u"Failed to write to Dual Port memory for device: %s. Check channel setting and Device Manager."},
    {card::kRamTest, u"Failed RAM test for device: %s"},
    {card::kCtcTest, u"Failed CTC test for device %s"},
    {card::kSioTest, u"Failed SIO test for device: %s"},
    {card::kEnableFailed,
     u"Failed to enable card for device : %s. Check channel settings (baud rate) and device manager."},
    {card::kInterruptMissing,
     u"Interrupt is probably not configured for device, %s. Hence, the driver could not be loaded."},
    {card::kKeyWrite, u"Failed to perform M16 Key write for device, %s"},
    {card::kFileTooBig, u"File size of file, %s is too big to fit in the memory for device %s."},
    {card::kDownloadFailed, u"Failed to load KTXPCL.BIN on device, %s"},
    {card::kAllocateDevice, u"Failed to allocate device for Board '%s'"},
    {card::kM16Diagnosis, u"Failed  M16 Diagnosis for device %s. Check Channel Settings and Device Manager."},
    {card::kM16Loader, u"Failed M16 diagnosis for device %s. Check Device Manager and Channel Settings."},
    {card::kConnectDevice, u"Failed to Connect to device %s"},
    {card::kPciResources, u"Failed to load resource for PCI set up under device %s."},
    {card::kSstOfflineFailed, u"Failed to take the SST card offline for device %s."},
    {card::kSstBadPort, u"Bad port/memory detected on SST card while loading module on device %s"},
    {card::kSstNotReflected, u"Protocol is not reflected onto memory after being loaded on device %s"},
    {card::kSstCardError, u"SST module could not be loaded because of a card error on device %s"},
    {card::kSstExecution, u"SST card execution error occured on device %s"},
    {card::kBinaryResource, u"Failed to load binary resource %x for device %s."},
    {card::kClearMemory, u"Failed to clear dual port memory while performing functionality test for device: %s"},
    {card::kLocatePktx, u"Failed to locate PKTXChannel %d of card %s"},
    {card::kDiagnosticTest, u"Error performing diagnostic test on %s"},
    {card::kLoadingSst, u"Loading SST Protocol......"},
    {card::kSstLoaded, u"SST load completed... "},
    {card::kLoading, u"Loading AB DH+ Protocol on %s......."},
    {card::kLoadDone, u"AB DH+ Protocol Load on %s Completed..."},
    {card::kLoadingPktx, u"Loading AB DH+ Protocol on PKTXChannel %d of device %s"},
    {card::kLoadPktxDone, u"AB DH+ Protocol Load on PKTXChannel %d of %s Completed.."},
    {card::kReadFrameError,
     u"Unable to read data starting at %s%d:%s on device '%s'.  Frame received contains errors."},
    {card::kReadDeactivated,
     u"Unable to read data starting at %s%d:%s on device '%s'.  [Status=0x%02X, Ext. Status=0x%02X].  Tag "
     u"deactivated."},
    {card::kWriteFrameError, u"Unable to write to address %s%d:%s on device '%s'.  Frame received contains errors."},
    {card::kReadStatusKept,
     u"Unable to read data starting at %s%d:%s on device '%s'.  [Status=0x%02X, Ext. Status=0x%02X]."},
    {card::kWriteExtendedStatus,
     u"Unable to write to address %s%d:%s on device '%s'.  [Status=0x%02X, Ext. Status=0x%02X]."},
    {card::kReadStatus, u"Unable to read data starting at %s%d:%s on device '%s'.  [Status=0x%02X]."},
    {card::kWriteStatus, u"Unable to write to address %s%d:%s on device '%s'.  [Status=0x%02X]."},
    {strings::kSlotSummary,
     u"\r\nNumber of slots configured: %d\r\nTotal input words: %d\r\nTotal output words: %d\r\n"},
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
};

// The table is handed over by the constructor of this object, which runs during static
// initialization, and no other line refers to the object. Code that looks up one of these texts
// while other files' static objects are still being built may therefore run before the table is
// registered, since C++ gives no order between files. If this file is linked from a static
// library, something must also pull its object file in, or the registration is left out with it.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

// The slot list's texts are built at compile time from the IDs in kSlcTexts: a module name has the
// ID 5500 plus its catalogue index, so index 39 has 5539. The column headings 4501 and 4502 lie
// between this driver's own 4500 and 4505, so a new device settings text must not take them. The
// result has a name at namespace scope because the registrar below needs an array that stays in
// place, not a temporary.
constexpr auto kSlcStrings = strings::kSlcTexts.StringEntries();
// A second registrar serves the generated entries, as they form an array of their own; within this
// file it is built after kRegistrar, in order of declaration. The two tables must not share an ID.
// The names counted up from 5500 meet the channel page texts at 6000, so 5999, catalogue index
// 499, is the last ID free for a module name before kStationRangeOctal.
const nx::resources::StringTableRegistrar kSlcRegistrar{kSlcStrings};

}  // namespace
