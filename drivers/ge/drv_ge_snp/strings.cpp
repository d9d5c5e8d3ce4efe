// The SNP driver's string table.
#include "drivers/ge/drv_ge_snp/strings.h"

#include "drivers/ge/common/serial/device_id.h"
#include "drivers/ge/common/serial/invalid_tag.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ge::snp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {nx::framework_strings::kAddressNotValid, u"Address '%s' is not valid on device '%s'."},
    {nx::ge::kGeSerialDeviceIdHint,
     u"Type the CPU's SNP ID, up to 7 characters (6 on the models before 9030 - 341), or leave it empty for "
     u"the one CPU on the line: PLC1."},
    {nx::ge::kGeSerialInvalidTag, u"Invalid tag in block starting at %s for device %s."},
    {strings::kDriverName, u"GE SNP"},
    {strings::kFamilyName, u"GE"},
    {strings::kSummaryImportFile, u"\r\nVariable Import File Name: %s"},
    {strings::kSummaryDescriptions, u"\r\nDisplay Variable Import Descriptions: %s\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
