// The events of loading and saving channels and devices.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    // Also for a project's settings of a driver that is not installed.
    {1803, u"Driver '%s' is not installed."},
    {1832, u"Channel '%s' of the legacy project is damaged and was not loaded."},
    {1833, u"Device '%s' of the legacy project is damaged and was not loaded."},
    {2112, u"Network adapter '%s' of channel '%s' is not present: the default adapter is used."},
    {2857, u"Device ID '%s' of device '%s' on channel '%s' in '%s' is not valid for its model."},
    {2875, u"Encapsulation address '%s' of device '%s' on channel '%s' in '%s' is not an IP address."},
    {2877, u"A channel of this model holds at most %s devices: channel '%s' in '%s' has more."},
    {2878, u"Channel '%s' uses a modem and cannot be saved as XML."},
    {2879, u"The settings of driver '%s' cannot be saved as XML."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
