// The PPI driver's string table.
#include "drivers/siemens/drv_s7_ppi/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7ppi::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kBlockOutOfRange,
     u"The block starting at address %s for a length of %d bytes may have some addresses out of range for %s."},
    {strings::kMasterIdSummary, u"\r\nMaster ID: %d\r\n"},
    {strings::kMasterIdConflictsWithDevice, u"The Master ID conflicts with the ID assigned to device '%s'"},
    {strings::kDeviceIdConflictsWithMaster, u"The Device ID conflicts with the Master ID assigned to channel  '%s'."},
    {strings::kDriverName, u"drv_s7_ppi"},
    {strings::kFamilyName, u"Siemens"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
