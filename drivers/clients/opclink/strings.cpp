// The driver's string table.
#include "drivers/clients/opclink/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::opclink::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"The driver does not use the device ID: the channel's OPC server serves every device, and "
     u"any text tells the devices apart."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kConnectFailed, u"Failed to connect to server on channel '%s'."},
    {strings::kReconnectShutdown, u"Reconnecting server on channel '%s' due to shutdown notification."},
    {strings::kReconnectWatchdog, u"Reconnecting server on channel '%s' due to watchdog failure on device '%s'."},
    {strings::kReconnectStatus, u"Reconnecting server on channel '%s' due to GetStatus failure."},
    {strings::kAddGroupFailed, u"Failed to add group for device '%s'. Reason: 0x%08X."},
    {strings::kAddGroupFailedText, u"Failed to add group for device '%s'. Reason: 0x%08X '%s'."},
    {strings::kNoItemManagement, u"Failed to acquire item management interface for device '%s'."},
    {strings::kNoCallback, u"Failed to establish callback for device '%s'."},
    {strings::kAddItemFailed, u"Add item failed for '%s' on device '%s'. %s"},
    {strings::kWrite10Failed, u"Async Write 1.0 failed for '%s' on device '%s'. %s"},
    {strings::kWrite10CallbackError, u"Async Write 1.0 failed for '%s' on device '%s'. Callback item error: 0x%08X."},
    {strings::kWrite20Failed, u"Async Write 2.0 failed for '%s' on device '%s'. %s"},
    {strings::kWrite20CallbackError, u"Async Write 2.0 failed for '%s' on device '%s'. Callback item error: 0x%08X."},
    {strings::kImportNotValidated, u"Tag '%s' on device '%s' was not imported. Item failed OPC server validation."},
    {strings::kImportArray, u"Tag '%s' on device '%s' was not imported. Arrays are not supported by this driver."},
    {strings::kImportType, u"Tag '%s' on device '%s' was not imported. Data type is not supported by this driver."},
    {strings::kAddWatchdogFailed, u"Add watchdog item failed for '%s' on device '%s'. %s"},
    {strings::kUnsupportedType, u"Item '%s' on device '%s' has an unsupported datatype."},
    {strings::kReadTimeout, u"Read request timeout on device '%s'."},
    {strings::kWriteTimeout, u"Write request timeout on device '%s'."},
    {strings::kWorkerLeft,
     u"The server connection of channel '%s' did not stop within %d ms and is left to end on its own."},
    {strings::kWatchdogAdded, u"Successfully added watchdog item '%s' on device '%s'."},
    {strings::kDriverName, u"OPC DA Client Driver"},
    {strings::kContextInProc, u"InProc"},
    {strings::kContextLocal, u"Local"},
    {strings::kContextAny, u"Any"},
    {strings::kModeException, u"Exception"},
    {strings::kModePoll, u"Poll"},
    {strings::kLocalMachine, u"Local Machine"},
    {strings::kRemoteMachine, u"Remote Machine"},
    {strings::kNetwork, u"Network"},
    {strings::kRefresh, u"Refresh"},
    {strings::kBrowseConnectFailed, u"Cannot browse OPC server '%s' - failed to connect."},
    {strings::kBrowseNoInterface, u"Cannot browse OPC server '%s' - failed to obtain browse interface."},
    {strings::kBrowseNoGroup, u"Cannot browse OPC server '%s' - failed to add group used for item validation."},
    {strings::kBrowseNoItemManagement,
     u"Cannot browse OPC server '%s' - failed to obtain item management interface used for item validation."},
    {strings::kAccessReadable, u"Readable (R)"},
    {strings::kAccessWriteable, u"Writeable (W)"},
    {strings::kAccessEither, u"R and/or W"},
    {strings::kBrowseError, u"Error encountered during import item browse. Server '%s' may have stopped running."},
    {strings::kNoProgId, u"Please specify a server Prog ID."},
    {strings::kOwnProgId,
     u"The Prog ID entered is for this OPC server. Please enter the Prog ID of a different OPC server."},
    {strings::kBadMachineAddress,
     u"An invalid IP address was entered for the machine name. Please enter a valid IP address or computer name."},
    {strings::kFunctionError, u"Function error"},
    {strings::kSummaryProgId, u"\r\nProg ID: %s\r\n"},
    {strings::kSummaryMachine, u"Machine name: %s\r\n"},
    {strings::kSummaryConnectionType, u"Connection type: %s\r\n"},
    {strings::kSummaryRetry, u"\r\nRetry failed connection every %d seconds\r\n"},
    {strings::kSummaryStatus, u"Check server status every %d seconds\r\n"},
    {strings::kSummaryGroupName, u"\r\nGroup name: %s\r\n"},
    {strings::kSummaryUpdateMode, u"Update mode: %s\r\n"},
    {strings::kSummaryUpdateRate, u"Update rate (ms): %d\r\n"},
    {strings::kSummaryDeadband, u"Deadband: %f\r\n"},
    {strings::kSummaryLanguage, u"Language ID: %d\r\n"},
    {strings::kSummaryMaxRead, u"\r\nMax items per read: %d\r\n"},
    {strings::kSummaryMaxWrite, u"Max items per write: %d\r\n"},
    {strings::kSummaryReadTimeout, u"Read timeout (ms): %d\r\n"},
    {strings::kSummaryWriteTimeout, u"Write timeout (ms): %d\r\n"},
    {strings::kSummaryWatchdogOn, u"\r\nWatchdog enabled: Yes\r\n"},
    {strings::kSummaryWatchdogOff, u"\r\nWatchdog enabled: No\r\n"},
    {strings::kSummaryWatchdogItem, u"Watchdog item ID: %s\r\n"},
    {strings::kSummaryWatchdogPeriods, u"Watchdog timeout (updates): %d\r\n"},
    {strings::kItemError, u"Item error"},
    {strings::kUnknown, u"Unknown"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
