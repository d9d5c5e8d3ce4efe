// The driver's string table.
#include "drivers/modbus/drv_memobus_plus/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::memobus_plus::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type DM and the routing path, five numbers of 0 to 255: DM.12.0.0.0.0 is node 12 on this "
     u"network. DS.1.0.0.0.0 makes the device a data slave."},
    {strings::kNoLibrary,
     u"Unable to start Memobus Plus Services.  Please make sure the Modicon MBP drivers are installed properly."},
    {strings::kOneChannelPerCard,
     u"Unable to load channel '%s'.  Only 1 channel is allowed per adapter.  Modify the project so each channel has "
     u"a unique adapter and reload."},
    {strings::kGlobalDataDisabled,
     u"Warning: Global Data Disabled, access requires Modicon's 4.0 low level system drivers."},
    {strings::kMemobusAdapterNotOpened, u"Unable to open adapter %d."},
    {strings::kBlockSizes, u"\r\nCoil block size: %d\r\nRegister block size: %d\r\n"},
    {strings::kOneBasedAddressing, u"\r\nUse one base addressing."},
    {strings::kZeroBasedAddressing, u"\r\nUse zero base addressing."},
    {strings::kFirstWordLow, u"\r\nFirst word low in 32 bit data types\r\n"},
    {strings::kFirstWordHigh, u"\r\nFirst word high in 32 bit data types\r\n"},
    {strings::kDriverName, u"Yaskawa Memobus Plus"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};
const nx::resources::StringTableRegistrar kLayerTable{nx::mbplus::messages::kTexts};

}  // namespace
