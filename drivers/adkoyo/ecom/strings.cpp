// The Ethernet module driver's string table.
#include "drivers/adkoyo/ecom/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ecom::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the ECOM module's IP address: 192.168.1.10."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kDriverName, u"AutomationDirect ECOM"},
    {strings::kFamilyName, u"AutomationDirect"},
    {strings::kSummaryImportFile, u"\r\nTag Import File Name: %s"},
    {strings::kSummaryDescriptions, u"\r\nDisplay Tag Descriptions: %s\r\n"},
    {strings::kSummaryPort, u"\r\nPort Number: %d\r\n"},
    {strings::kUtilityTitle, u"NetEdit 3"},
    {strings::kUtilityNotLaunched,
     u"The Device ID Wizard uses AutomationDirect's NetEdit utility to browse for ECOM devices.\r\rNetEdit could "
     u"not be launched [Path: '%s'  OS Error: '%d'].\rPlease contact AutomationDirect to obtain NetEdit."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
