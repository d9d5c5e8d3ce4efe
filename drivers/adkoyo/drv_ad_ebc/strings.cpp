// The EBC driver's string table.
#include "drivers/adkoyo/drv_ad_ebc/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ebc::strings;

// Entries pair an ID from strings.h, or from the framework's strings, with its text. The
// placeholders are printf style, so the arguments at each use must match them in number, order and
// type; a reordered text needs its callers changed with it. Read and write forms of a message
// often differ in their arguments: most write forms that name an address put it first. A line
// break inside a text belongs to the layout of the message or summary it is part of. The entries
// do not stand in the order of their IDs, so a search must not count on sorted numbers.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kFamilyName, u"AutomationDirect"},
    {strings::kFrameErrors, u"Frame received from device '%s' contains errors."},
    {strings::kWriteFrameErrors, u"Write to address '%s' failed.  Frame received from device '%s' contains errors."},
    {strings::kWrongLayout, u"Frame received from device '%s' contains errors.  Verify its IP address."},
    {strings::kWriteWrongLayout,
     u"Write to address '%s' failed.  Frame received from device '%s' contains errors.  Verify its IP address."},
    {strings::kUnsupportedFormat,
     u"Format version of frame received from device '%s' is not supported.  Tag deactivated."},
    {strings::kWriteUnsupportedFormat,
     u"Write to address '%s' failed.  Format version of frame received from device '%s' is not supported."},
    {strings::kDeviceErrorCode, u"Device '%s' returned an error code with value = '0x%x' reading address '%s'."},
    {strings::kWriteDeviceErrorCode,
     u"Write to address '%s' failed.  Device '%s' returned an error code with value = '0x%x'."},
    {strings::kGsBlockException, u"Device '%s' block request [%06d to %06d] responded with exception %d"},
    {strings::kGsWriteException, u"Unable to write to address %d.  Device '%s' responded with exception %d"},
    {strings::kGsBlockBadLength, u"Bad received length [%06d to %06d] on device '%s'. "},
    {strings::kGsWriteBadLength, u"Unable to write to address %d.  Bad received length on device '%s.'"},
    {strings::kGsBlockBadAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kGsWriteBadAddress, u"Unable to write to address %d.  Bad address on device '%s.'"},
    {strings::kNoBase, u"Base referenced in address '%s' on device '%s' does not exist.  Tag Deactivated."},
    {strings::kWriteNoBase, u"Write rejected.  Base referenced in address '%s' on device '%s' does not exist."},
    {strings::kNoModule, u"Module referenced in address '%s' on device '%s' does not exist.  Tag deactivated."},
    {strings::kWriteNoModule, u"Write rejected.  Module referenced in address '%s' on device '%s' does not exist."},
    {strings::kBadType, u"Invalid address type for address '%s' on device '%s'.  Tag deactivated."},
    {strings::kWriteBadType, u"Write rejected.  Invalid address type for address '%s' on device  '%s'."},
    {strings::kOutOfRange, u"Address '%s' is out of range for device '%s'.  Tag deactivated."},
    {strings::kWriteOutOfRange, u"Write rejected.  Address '%s' is out of range for device '%s'."},
    {strings::kWrongModel,
     u"Model selected for device '%s' does not match the actual device model.  Verify its IP address."},
    {strings::kWriteWrongModel,
     u"Write rejected.  Model selected for tag '%s', device '%s' does not match the actual device model.  Verify its "
     u"IP address."},
    {strings::kModuleNotSupported,
     u"Module not supported.  Call technical support with the following slot information."},
    {strings::kModuleSlotInfo, u"Model = %s  Type = %x  ID = %x."},
    {strings::kModuleBlockInfo,
     u"Model = %s  Type = %x  ID = %x, DI = %d  DO = %d  BI = %d BO = %d WI = %d WO = %d DWI = %d DWO = %d FI = %d FO "
     u"= "
     u"%d DBI = %d DBO = %d, Function Code = %d."},
    {strings::kSlotError, u"Device '%s' : Base '%d' : Slot '%s' returned an error with value = '%d'."},
    {strings::kWriteSlotError,
     u"Write to device '%s' failed.  Base '%d' : Slot '%s' returned an error with value = '%d'."},
    {strings::kSlotWarning, u"Device '%s' : Base '%d' : Slot '%s' returned a warning with value = '%d'."},
    {strings::kWriteSlotWarning, u"Write to device '%s' : Base '%d' : Slot '%s' returned a warning with value = '%d'."},
    {strings::kSlotInformation, u"Device '%s' : Base '%d' : Slot '%s' returned information with value = '%d'."},
    {strings::kWriteSlotInformation,
     u"Write to device '%s' : Base '%d' : Slot '%s' returned information with value = '%d'."},
    {strings::kSlotExtendedError, u"Device '%s' : Base '%d' : Slot '%s' returned extended error: %s."},
    {strings::kWriteSlotExtendedError,
     u"Write to device '%s' failed.  Base '%d' : Slot '%s' returned extended error: %s."},
    {strings::kExtendedErrorText, u"Type = '%d', Data = '%s'"},
    {strings::kSlotInternalError, u"Device '%s' : Base '%d' : Slot '%s' returned an internal error with value = '%d'."},
    {strings::kWriteSlotInternalError,
     u"Write to device '%s' failed.  Base '%d' : Slot '%s' returned an internal error with value = '%d'."},
    {strings::kWatchdogOnFailed,
     u"Device '%s' returned an error with value = '%d' enabling Link Watchdog with timeout = '%d'. All tags will be "
     u"invalidated."},
    {strings::kWatchdogOffFailed,
     u"Device '%s' returned an error with value = '%d' disabling Link Watchdog.  All tags will be invalidated."},
    {strings::kDriverName, u"AutomationDirect EBC"},
    {strings::kGenerationNoMemory, u"Memory allocation error"},
    {strings::kGenerationWrongModel, u"Incorrect device model.  Verify its IP address."},
    {strings::kGenerationUnsupportedFormat, u"Format version of protocol frame not supported."},
    {strings::kBaseGroup, u"BASE_%d\\"},
    {strings::kSlotGroup, u"SLOT_%0*d"},
    {strings::kDescBitInput, u"Bit input %d"},
    {strings::kDescBitOutput, u"Bit output %d"},
    {strings::kDescWordInput, u"Word input %d"},
    {strings::kDescWordOutput, u"Word output %d"},
    {strings::kDescDwordInput, u"DWord input %d"},
    {strings::kDescDwordOutput, u"DWord output %d"},
    {strings::kDescByteInput, u"Byte input %d"},
    {strings::kDescByteOutput, u"Byte output %d"},
    {strings::kDescDoubleInput, u"Double input %d"},
    {strings::kDescDoubleOutput, u"Double output %d"},
    {strings::kDescFloatInput, u"Float input %d"},
    {strings::kDescFloatOutput, u"Float output %d"},
    {strings::kDescBitInputs, u"Bit inputs %d - %d"},
    {strings::kDescBitOutputs, u"Bit outputs %d - %d"},
    {strings::kDescStopBits, u"# Stop bits = 0 Or 1"},
    {strings::kDescDataBits, u"# Data bits = 7 Or 8"},
    {strings::kDescParity, u"Parity: None = 0, Odd = 2, Even = 3"},
    {strings::kDescMode, u"Mode: Slave = 0, Master/Proxy = 1"},
    {strings::kDescUseRts, u"Don't Use RTS Line = 0, Use RTS Line = 1"},
    {strings::kDescPreTxDelay, u"If UseRTS, Pre-Transmit delay = delay in ms (times 2) before starting transmission"},
    {strings::kDescPostTxDelay, u"If UseRTS, Post-Transmit delay = delay in ms (times 2) after ending transmission"},
    {strings::kDescBaud, u"Baud rate = 9600"},
    {strings::kDescRxAvailable, u"RX Avaliable = # of bytes in serial port's RX queue"},
    {strings::kDescTxLeft, u"TX Left = # of bytes in serial port's TX queue"},
    {strings::kDescRxFlush, u"Flush RX Queue: FALSE = N/A, TRUE = Flush bytes out of serial port's RX queue"},
    {strings::kDescTxFlush, u"Flush TX Queue: FALSE = N/A, TRUE = Flush bytes out of serial port's TX queue"},
    {strings::kDescDataIn, u"Data bytes received from serial port's RX queue"},
    {strings::kDescDataOut, u"Data sent to serial port's TX queue."},
    {strings::kDescExtendedError, u"Extended Error Bit for Module Channel %d"},
    {strings::kDescDataInFlush, u"Flush DATAIN Buffer: FALSE = N/A, TRUE = Flush bytes out of local DATAIN Buffer"},
    {strings::kSummaryWatchdog, u"\r\nLink Watchdog: %s"},
    {strings::kSummaryWatchdogTimeout, u"\r\nWatchdog Timeout: %d msec.\r\n"},
    {strings::kSummaryEnabled, u"Enabled"},
    {strings::kSummaryDisabled, u"Disabled\r\n"},
    {strings::kSummaryPort, u"\r\nCommunications Port: %d\r\n"},
    {strings::kWatchdogDisclaimer,
     u"** DISCLAIMER**  Enabling the Watchdog Timer allows the EBC to turn OFF all outputs when the EBC loses "
     u"communications with the OPC Client after the specified Watchdog Timeout period.  When the Watchdog Timer is "
     u"disabled, there is no effect on the output states when the EBC loses communications with the OPC Client.  "
     u"Please consider the consequences to process or machine operation carefully before changing the Watchdog "
     u"Timer settings.  Do you wish to accept these changes?"},
    {strings::kUtilityTitle, u"NetEdit 3"},
    {strings::kUtilityNotLaunched,
     u"The Device ID Wizard uses AutomationDirect's NetEdit utility to browse for EBC devices.\r\rNetEdit could not "
     u"be launched [Path: '%s'  OS Error: '%d'].\rPlease contact AutomationDirect to obtain NetEdit."},
    {strings::kSummaryGenerationPort, u"Auto Tag Database Generation Port: %d\r\n"},
};

// Hands the table over during static initialization, so these texts cannot be relied on from
// static constructors in other source files, whose order against this one is not fixed. The table
// itself is a constant with static storage and outlives any user of the registrar.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
