// The 505 serial driver's string table.
#include "drivers/ti505/cpser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ti505::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBlockReadError, u"Unable to read block starting at '%s%d' for device '%s' : Error code %d"},
    {strings::kDrumStepBlockReadError, u"Unable to read block starting at '%s%d.%d' for device '%s' : Error code %d"},
    {strings::kDriverName, u"Simatic 505"},
    {strings::kNitpMode, u"Simatic 505 driver running in NITP MODE on channel %s"},
    {strings::kTransparentByteMode, u"Simatic 505 driver running in TRANSPARENT BYTE MODE on channel %s"},
    {strings::kBitOneIsMsb, u"Bit 1 is MSB"},
    {strings::kBitOneIsLsb, u"Bit 1 is LSB"},
    {strings::kSummaryBitOrder, u"\r\nBit Order for V, K, WX, WY: %s"},
    {strings::kSummaryBitBase, u"\r\nBit Addressing Base: %d-Based\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
