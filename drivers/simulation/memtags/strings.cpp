// The memory-based driver's string table (the framework's own messages come with the
// framework).
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {2500, u"Please enter a data file."},
    {2501, u"Please enter a unique data file."},
    {2502, u"Could not load item state data. Reason: %s"},
    {2503, u"Could not save item state data. Reason: %s"},
    {2504, u"Could not allocate memory for memory-based device."},
    {3500, u"Item state data restored."},
    {4500, u"Memory Based"},
    {4501, u"\r\nItem persistence: Enabled\r\n"},
    {4502, u"\r\nItem persistence: Disabled\r\n"},
    {4503, u"Item persistence data file: '%s'"},
    {4504, u"Data Persistence File (*.DAT)|*.DAT|(*.*)|*.*|"},
    {4505, u"Select Storage Location"},
    {4506, u"The persistence file failed CRC validation."},
    {4507, u"The persistence file could not be loaded."},
    {4508, u"Persistent items were not restored.  All data has been cleared."},
    {4509, u"Simulation"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
