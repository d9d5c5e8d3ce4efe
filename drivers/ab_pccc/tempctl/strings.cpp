// The temperature controller driver's string table.
#include "drivers/ab_pccc/tempctl/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::tempctl::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::framework_strings::kPageInUse, u"Items on this page may not be changed while the driver is processing tags."},
    {strings::kDeviceError, u"Device '%s' responded with error.(Tag '%s') - Details: '%s'."},
    {strings::kDeviceRecovered, u"Device '%s' Recovered from error. (Tag '%s')."},
    {strings::kScalingFactorSummary, u"Process Value Scaling Factor: %#4.2f\r\n"},
    {strings::kScalingSummary, u"\r\nProcess Value Scaling: %s\r\n"},
    {strings::kEnabled, u"Enabled"},
    {strings::kDisabled, u"Disabled"},
    {strings::kDriverName, u"tempctl"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kFirstGroup + 0, u"Adjustment"},
    {strings::kFirstGroup + 1, u"Advanced"},
    {strings::kFirstGroup + 2, u"Communication"},
    {strings::kFirstGroup + 3, u"Initial"},
    {strings::kFirstGroup + 4, u"Operation"},
    {strings::kFirstGroup + 5, u"Protect"},
    {strings::kFirstGroup + 6, u"Operation\\Services"},
    {strings::kInputTypeSummary, u"InputType : %s\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
