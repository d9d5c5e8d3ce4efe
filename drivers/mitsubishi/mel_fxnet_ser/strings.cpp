// The FX Net driver's string table.
#include "drivers/mitsubishi/mel_fxnet_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::mitsubishi::strings;

// The format specifiers fix the order and kind of arguments: kErrorCode takes the code before the
// device name, kInvalidRange the device before the two addresses.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kInvalidRange, u"Device '%s' reported an invalid address in the range %s to %s."},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kErrorCode, u"Error code %02Xh received from device '%s.'"},
    {strings::kDriverName, u"Mitsubishi FX Net"},
    {strings::kFamilyName, u"Mitsubishi"},
};

// Registers the table from its constructor during static initialization, so nothing has to call it
// by name.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
