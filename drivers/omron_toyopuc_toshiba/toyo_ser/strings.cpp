// The Toyopuc serial driver's string table.
#include "drivers/omron_toyopuc_toshiba/toyo_ser/strings.h"

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::toyopuc::serial::strings;

// The arguments of the block message are the area's letter, the word in four hex digits and the
// device's name, in that order: R, 5 and Channel1.Device1 give "[R0005] on device
// 'Channel1.Device1.'"
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBadAddressInBlock, u"Bad address in block starting at [%c%04X] on device '%s.'"},
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Toyopuc Serial"},
    {strings::kFamilyName, u"Toyopuc"},
};

constexpr auto kStatisticTexts = nx::toyopuc::StatisticTexts(strings::kFirstStatisticName, false);

// The registrars are objects of namespace scope, so the tables are handed over without a call from
// the driver's code.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kStatisticRegistrar{kStatisticTexts};

}  // namespace
