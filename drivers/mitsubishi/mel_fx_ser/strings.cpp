// The FX programming-port driver's string table.
#include "drivers/mitsubishi/mel_fx_ser/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::mitsubishi::fx_ser::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kBlockLengthMismatch, u"Received block length of %d does not match expected length of %d"},
    {strings::kDriverName, u"Mitsubishi FX"},
    {strings::kFamilyName, u"Mitsubishi"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
