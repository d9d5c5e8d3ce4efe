// The project's texts: its events and captions, the project files' events and message
// boxes, and the events of the project's client adapters.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    // The project.
    {1870, u"The topic '%s' is not defined."},
    {2818, u"Unable to write to '%s'. The tag is read only."},
    {2850, u"Unable to write to '%s'. The write was not accepted."},
    {2880, u"Unable to write to '%s'. The device is disabled."},
    {5181, u"Untitled project"},
    {5244, u"Scaling type"},
    // The project's editing operations.
    {1839, u"Unable to add the tag group."},
    {2000, u"The generated tag '%s' already exists and was not replaced."},
    // The project files.
    {1805, u"A channel of the project '%s' has no driver."},
    {1806, u"No driver file was found for the project '%s'."},
    {1817, u"Unable to open the project file: %s"},
    {1818, u"The project could not be loaded."},
    {1828, u"Unable to read the driver file '%s'."},
    {1829, u"The file is not a project file."},
    {1830, u"Unable to write the project file: %s"},
    {1904, u"The XML project could not be read: %s"},
    {1905, u"The XML project '%s' was not opened."},
    {1906, u"The XML project '%s' could not be loaded: %s"},
    {1907, u"The schema file '%s' is missing."},
    {1909, u"Unable to make the backup copy '%s'."},
    {1910, u"Unable to make the backup copy '%s': %s"},
    {1913, u"The XML project '%s' does not exist."},
    {1914, u"Unable to create the XML project '%s': %s"},
    {2828, u"CSV import, row %d: the tag name is longer than %d characters. The row is skipped."},
    {2831, u"CSV import, row %d: the tag has no address."},
    {2832, u"CSV import, row %d: the address is longer than %d characters. The row is skipped."},
    {2833, u"CSV import, row %d: the address is invalid: %s"},
    {2845, u"CSV import, row %d: the scaling does not fit the data type."},
    {2849, u"CSV import, row %d: a group name is longer than %d characters. The row is skipped."},
    {2876, u"At most %d channels may use the driver '%s'. The project '%s' is not loaded."},
    {3805, u"Loading the project '%s'."},
    {3806, u"Closing the project '%s'."},
    // The project's client adapters.
    {1814, u"Unable to add item '%s'. The item ID could not be resolved."},
    {1835, u"Unable to add DDE item '%s'. The item ID could not be resolved."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
