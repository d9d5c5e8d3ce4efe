// The events of loading and saving channels and devices, and why an XML load refuses an
// element.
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
    // Why an XML load refused an element.
    {2870, u"The element lacks its attribute '%s'."},
    {2892, u"The element holds '%s', which is not one of its values."},
    {2893, u"A channel of driver '%s' needs the element '%s'."},
    {2894, u"The settings of driver '%s' cannot be loaded from XML."},
    {2896, u"Driver '%s' did not take the settings of this element."},
    {2897, u"The element '%s' is required here."},
    {2898, u"The attribute '%s' holds '%s', which is not one of its values."},
    {2899, u"The element '%s' could not be loaded."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
