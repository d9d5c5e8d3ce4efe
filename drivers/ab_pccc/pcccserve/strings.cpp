// The unsolicited PCCC server's string table.
#include "drivers/ab_pccc/pcccserve/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::pcccserve::strings;

// Placeholders must keep their order and kind, because the arguments are supplied where a text is
// used; the port summary's %d is filled for the settings schema.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"pcccserve"},
    {strings::kFamilyName, u"Allen-Bradley"},
    {strings::kPortSummary, u"\r\nPort Number: %d\r\n"},
    {strings::kStartFailed, u"Failure to start unsolicited communications"},
    {strings::kStarted, u"AB Ethernet Manager Started"},
    {strings::kStopped, u"AB Ethernet Manager Stopped"},
};

// Registers the table during static initialization; kStrings is constexpr and therefore ready by
// then.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
