// The DX Ethernet driver's string table, and the texts it shares with the other recorder
// drivers.
#include "drivers/yokogawa/yk_dx_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/generation_texts.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_dx_eth::strings;

// The address text takes the address first and the device second, so a new wording has to keep
// that order. The engine tests set "DefaultPassword" under the driver name given here.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Yokogawa DX"},
    {strings::kSummaryScaling, u"PV Value Scaling Method:  %s\r\n"},
    {strings::kDeviceTagnameEnhanced, u"Device Tagname (Enhanced)"},
    {strings::kScaledValue, u"Scaled value"},
    {strings::kRawValue, u"Raw value"},
};

// Nothing refers to the registrars by name: constructing them during static initialisation is
// their whole use, so this file has to be linked into the driver.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};
const nx::resources::StringTableRegistrar kGenerationRegistrar{nx::yokogawa::recorder::kGenerationTexts};
const nx::resources::StringTableRegistrar kDxGenerationRegistrar{nx::yokogawa::recorder::kDxGenerationTexts};
const nx::resources::StringTableRegistrar kAlarmTypeRegistrar{nx::yokogawa::recorder::kAlarmTypeTexts};

}  // namespace
