// The S7 listener driver's string table.
#include "drivers/siemens/drv_s7_listen/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::s7listen::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kLineBreak, u"\r\n"},
    {strings::kSummaryPort, u"Port Number: %d"},
    {strings::kSummaryRack, u"CPU Rack Number: %d"},
    {strings::kSummarySlot, u"CPU Slot Number: %d"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
