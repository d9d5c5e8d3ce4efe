// The simulator's string table (the framework's own messages come with the framework).
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {2500, u"Please enter a data file."},
    {2501, u"Please enter a unique data file."},
    {2502, u"Could not load item state data. Reason: %s"},
    {2503, u"Could not save item state data. Reason: %s"},
    {2504, u"Could not allocate memory for simulated device."},
    {4500, u"Simulator"},
    {4501, u"\r\nItem persistence: Enabled\r\n"},
    {4502, u"\r\nItem persistence: Disabled\r\n"},
    {4503, u"Item persistence data file: '%s'"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
