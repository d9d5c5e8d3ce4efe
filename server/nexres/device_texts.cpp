// The messages of the device table.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1838, u"The device could not be added."},
    {2853, u"Channel '%s' already has the most devices its model allows."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
