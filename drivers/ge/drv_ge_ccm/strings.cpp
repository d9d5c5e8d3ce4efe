// The CCM driver's string table.
#include "drivers/ge/drv_ge_ccm/strings.h"

#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ge::ccm::strings;

// The placeholders fix the arguments a caller must pass and their order: a byte count first in the
// two block texts, otherwise strings alone. The engine tests search the log for the endings
// "Invalid request." and "Framing error.", so a change of wording reaches them too.
constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {strings::kDriverName, u"GE CCM"},
    {strings::kFamilyName, u"GE"},
    {strings::kWriteInvalid, u"Unable to write to tag '%s' on device '%s'.  Invalid request."},
    {strings::kReadInvalid, u"Unable to read tag '%s' on device '%s'.  Invalid request."},
    {strings::kBlockInvalid, u"Unable to read '%d' byte(s) starting at '%s' on device '%s'.  Invalid request."},
    {strings::kWriteFraming, u"Unable to write to tag '%s' on device '%s'.  Framing error."},
    {strings::kReadFraming, u"Unable to read tag '%s' on device '%s'.  Framing error."},
    {strings::kBlockFraming, u"Unable to read '%d' byte(s) starting at '%s' on device '%s'.  Framing error."},
};

// The constructor does the work during static initialization, so no call is needed.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
