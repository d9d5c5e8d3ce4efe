// The K-Sequence driver's string table.
#include "drivers/adkoyo/ksequence/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ksequence::strings;

// The placeholders are filled in order: the address text takes the address first, then the device.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"K Sequence"},
    {strings::kFamilyName, u"AutomationDirect"},
    {strings::kSummaryImportFile, u"\r\nTag Import File Name: %s"},
    {strings::kSummaryDescriptions, u"\r\nDisplay Tag Descriptions: %s\r\n"},
};

// Registers the table from its constructor during static initialization; kStrings is constant data
// and is ready by then.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
