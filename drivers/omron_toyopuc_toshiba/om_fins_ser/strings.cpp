// The FINS serial driver's string table.
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/strings.h"

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_code_texts.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::omron::fins_ser::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type the unit (0 to 31), network (0 to 127) and node (0 to 254) joined by dots: 0.0.0 is "
     u"unit 0 of the PLC on the line."},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Omron FINS Serial"},
    {strings::kSummaryRequestSize, u"\r\nRequest size in bytes: %d\r\n"},
    {strings::kFamilyName, u"Omron"},
    {strings::kSummaryMonitorSwitchOn, u"\r\nWrites refused in RUN mode switch to MONITOR mode once"},
    {strings::kSummaryMonitorSwitchOff, u"\r\nWrites refused in RUN mode fail"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kEndCodeRegistrar{nx::omron::kEndCodeTextsWithCodes};

}  // namespace
