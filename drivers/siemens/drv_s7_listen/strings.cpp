// The S7 listener driver's string table.
#include "drivers/siemens/drv_s7_listen/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7listen::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"drv_s7_listen"},
    {strings::kFamilyName, u"Siemens"},
    {strings::kListenFailed, u"Failure to start unsolicited communications on Port %d."},
    {strings::kLineBreak, u"\r\n"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryRack, u"CPU Rack Number: %d"},
    {strings::kSummarySlot, u"CPU Slot Number: %d"},
    {strings::kRackSlotTaken, u"Unable to change the rack/slot value. A device ('%s') with that value already exists."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
