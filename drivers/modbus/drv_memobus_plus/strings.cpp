// The driver's string table.
#include "drivers/modbus/drv_memobus_plus/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = memobus_plus::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kNoLibrary,
     u"Unable to start Memobus Plus Services.  Please make sure the Modicon MBP drivers are installed properly."},
    {strings::kNoResources, u"Unable to create system resources required to run this driver."},
    {strings::kChannelNotInitialised, u"Unable to initialize channel '%s'."},
    {strings::kOneChannelPerCard,
     u"Unable to load channel '%s'.  Only 1 channel is allowed per adapter.  Modify the project so each channel has "
     u"a unique adapter and reload."},
    {strings::kAdapterNotOpened, u"Unable to open adapter %d."},
    {strings::kBadBlockAddress, u"Bad address in block [%06d to %06d] on device '%s.'"},
    {strings::kBadHexBlockAddress, u"Bad address in block [H%d%04X to H%d%04X] on device '%s'"},
    {strings::kPathNotOpened, u"Error opening MBPLUS path: %s."},
    {strings::kBlockLength, u"Received block length of %d does not match expected length of %d"},
    {strings::kNoGlobalData, u"Global data not available from device '%s'"},
    {strings::kGlobalDataReadError, u"Error reading global data from device '%s'"},
    {strings::kBlockException, u"Block address [%06d to %06d] on device '%s' responded with exception '%d'."},
    {strings::kWriteException,
     u"Unable to write to address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kReadException,
     u"Unable to read from address '%s' on device '%s.', device responded with exception '%d'."},
    {strings::kHexBlockException, u"Block address [H%d%04X to H%d%04X] on device '%s' responded with exception '%d'."},
    {strings::kGlobalDataDisabled,
     u"Warning: Global Data Disabled, access requires Modicon's 4.0 low level system drivers."},
    {strings::kMemobusAdapterNotOpened, u"Unable to open adapter %d."},
    {strings::kBlockSizes, u"\r\nCoil block size: %d\r\nRegister block size: %d\r\n"},
    {strings::kOneBasedAddressing, u"\r\nUse one base addressing."},
    {strings::kZeroBasedAddressing, u"\r\nUse zero base addressing."},
    {strings::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {strings::kDriverName, u"Yaskawa Memobus Plus"},
    {strings::kAdapterNumber, u"Adapter Number: %d"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
