// The MPI driver's string table.
#include "drivers/siemens/drv_s7_mpi/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7mpi::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kConnectionTimeout, u"Connection timeout on MPI node %d"},
    {strings::kRequestTimeout, u"Request timeout on MPI node %d"},
    {strings::kBadBlockAddress, u"Bad address in block %s%d to %s%d on device %s, the block has been deactivated."},
    {strings::kBadElementAddress, u"Bad address in block %s%d to %s%d on device %s, the block has been deactivated."},
    {strings::kLocalAddressConflictsWithDevice,
     u"The Local Station address conflicts with the station address assigned to device '%s'."},
    {strings::kStationConflictsWithLocalAddress,
     u"The Station address conflicts with the Local Station address assigned to channel  '%s'."},
    {strings::kOnlyMasterSummary,
     u"\r\nPC is the only master on the bus\r\nLocal Station Address: %d\r\nHighest Station Address: %s\r\n"},
    {strings::kNotOnlyMasterSummary,
     u"\r\nPC is not the only master on the bus\r\nLocal Station Address: %d\r\nHighest Station Address: %s\r\n"},
    {strings::kDriverName, u"drv_s7_mpi"},
    {strings::kModelName, u"Siemens S7-300/400 family"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
