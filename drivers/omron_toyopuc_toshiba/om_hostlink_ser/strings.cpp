// The Host Link driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::hostlink::strings;

// The texts are printf-style formats, so arguments must match them in number, order and type.
// kBadAddressInBlock takes two letters and a word number for each end of the block, then tag and
// device, which gives "DM0100 to DM0100" for one word.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBadAddressInBlock, u"Bad address in block [%c%c%04d to %c%c%04d], Tag '%s' on device '%s.'"},
    {strings::kSummaryDelay, u"\r\nIntercharacter Delay: %d milliseconds.\r\n"},
    {strings::kDriverName, u"Omron Host Link"},
    {strings::kFamilyName, u"Omron"},
    {strings::kSummaryMonitorSwitchOn, u"\r\nWrites refused in RUN mode switch to MONITOR mode once"},
    {strings::kSummaryMonitorSwitchOff, u"\r\nWrites refused in RUN mode fail"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
