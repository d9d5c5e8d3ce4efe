// The driver's string table.
#include "drivers/ge/drv_focas_tcp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::focas_tcp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the CNC's IP address: 192.168.1.10."},
    {strings::kLibraryNotStarted, u"Unable to start the GE Focas Data Window Library services."},
    {strings::kNoSlaveResources, u"Could not access necessary system resources for slave device: '%s'."},
    {2521, u"Failed to connect slave device '%s'.  Could not determine host IP address."},
    {2522, u"Failed to connect slave device '%s'.  Could not acquire library handle.  FWLIB error: %d."},
    {2523, u"Failed to connect slave device '%s'.  Could not set request timeout.  FWLIB error: %d."},
    {2524, u"Failed to connect slave device '%s'.  Could not set host IP."},
    {2525, u"Failed to connect slave device '%s'.  Could not set host port."},
    {2526, u"Failed to connect slave device '%s'.  Could not set transmission control PMC type."},
    {2527, u"Failed to connect slave device '%s'.  Could not set transmission control start address."},
    {2528, u"Failed to connect slave device '%s'.  Could not set message retries."},
    {2529, u"Failed to connect slave device '%s'.  Could not set message timeout."},
    {2530, u"Failed to connect slave device '%s'.  Could not set message alive time."},
    {2531, u"Failed to connect slave device '%s'.  Could not set number of data areas."},
    {2532, u"Failed to connect slave device '%s'.  Could not set communications type."},
    {2533, u"Failed to connect slave device '%s'.  Could not set data area type."},
    {2534, u"Failed to connect slave device '%s'.  Could not set data area start address."},
    {2535, u"Failed to connect slave device '%s'.  Could not set data area size."},
    {2536, u"Failed to connect slave device '%s'.  Could not set messaging parameters.  FWLIB data error %d."},
    {2537, u"Failed to connect slave device '%s'.  Could not set messaging parameters.  FWLIB error: %d."},
    {2538, u"Failed to connect slave device '%s'.  Could not start messaging session.  FWLIB error: %d."},
    {strings::kSocketError, u"Received socket error notification from unsolicited message server."},
    {strings::kServerShutdown, u"Received unsolicited message server shutdown notification."},
    {strings::kPowerUp, u"Received CNC power up notification from unsolicited message server."},
    {strings::kPowerDown,
     u"Received CNC power down notification from unsolicited message server.  Reconnecting slave devices."},
    {strings::kUnsolicitedStarted, u"Started unsolicited message service for device '%s'."},
    {strings::kServerNotRunning, u"Unsolicited message server does not seem to be running.  Attempting to launch."},
    {strings::kServerLaunchFailed, u"Attempt to launch unsolicited message server failed."},
    {strings::kServerLaunched, u"Launched unsolicited message server."},
    {strings::kNoUnsolicitedLibrary,
     u"Installed version of Focas Data Window Library does not support unsolicited communication.  Device '%s' "
     u"deactivated."},
    {strings::kAreaOrder,
     u"Invalid XML document. Reason: Error loading 'Unsolicited Data Areas' for device '%s.%s'. Invalid area order "
     u"or duplicate area number."},
    {strings::kAreaEndBeforeStart,
     u"Invalid XML document. Reason: Error loading 'Unsolicited Data Areas' for device '%s.%s'. End address can not "
     u"be less than start address for area '%d'."},
    {strings::kAreaTooLarge,
     u"Invalid XML document. Reason: Error loading 'Unsolicited Data Areas' for device '%s.%s'. Maximum size of area "
     u"'%d' is '%d' bytes."},
    {strings::kNoHandle, u"Could not acquire library handle for device '%s'. FWLIB error: %d."},
    {strings::kNoTimeout, u"Could not set request timeout for device '%s'.  FWLIB error: %d."},
    {strings::kReadException,
     u"Exception occurred while processing read request for address starting at '%s' on device '%s'."},
    {strings::kReadError, u"Read error occurred for address starting at '%s' on device '%s'.  FWLIB error: %d."},
    {strings::kWriteException, u"Exception occurred while processing write request for address '%s' on device '%s'."},
    {strings::kWriteError, u"Write error occurred for address '%s' on device '%s'.  FWLIB error: %d."},
    {strings::kVacantMacros, u"Could not read one or more vacant macros in range starting at '%s' on device '%s'."},
    {strings::kDriverName, u"GE Focas 1 Ethernet"},
    {strings::kFamilyName, u"GE"},
    {strings::kSummaryPort, u"\r\nPort number: %d\r\n"},
    {strings::kSummaryRequestSize, u"Request size: %d\r\n"},
    {strings::kSummarySlave, u"\r\nSlave device properties:\r\n"},
    {strings::kSummaryServerPort, u"  Unsolicited message server port number: %d\r\n"},
    {strings::kSummaryMemoryType, u"  Transfer control memory type: '%s'\r\n"},
    {strings::kSummaryStartAddress, u"  Transfer control start address: %d\r\n"},
    {strings::kSummaryRetries, u"  Message retries: %d\r\n"},
    {strings::kSummaryTimeout, u"  Message timeout: %d Sec.\r\n"},
    {strings::kSummaryAliveTime, u"  Message alive time: %d Sec.\r\n"},
    {strings::kSummaryAreaCount, u"  Number of data areas: %d\r\n"},
    {strings::kSummaryAreaType, u"\r\n  Data area %d data type: '%s'\r\n"},
    {strings::kSummaryAreaStart, u"  Data area %d start address: %d\r\n"},
    {strings::kSummaryAreaEnd, u"  Data area %d end address: %d\r\n"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
