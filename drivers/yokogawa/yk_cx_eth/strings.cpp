// The CX Ethernet driver's string table, and the texts it shares with the other recorder
// drivers.
#include "drivers/yokogawa/yk_cx_eth/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/yokogawa/common/recorder/recorder_texts.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::yokogawa::yk_cx_eth::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"Yokogawa CX"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};
const nx::resources::StringTableRegistrar kRecorderRegistrar{nx::yokogawa::recorder::kRecorderTexts};

}  // namespace
