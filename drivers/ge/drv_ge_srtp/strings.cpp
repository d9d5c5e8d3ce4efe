// The GE Ethernet driver's string table.
#include "drivers/ge/drv_ge_srtp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ge::srtp::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kReadError, u"Device '%s' returned error code 0x%04X reading %d byte(s) starting at %s%u"},
    {strings::kReadErrorInBlock, u"Device '%s' returned error code 0x%04X reading %d byte(s) starting at %s%u%s"},
    {strings::kDriverName, u"GE Ethernet"},
    {strings::kFamilyName, u"GE"},
    {strings::kSummaryCommunications, u"\r\nTCP/IP port number: %d\r\nRequest size: %d bytes\r\n"},
    {strings::kSummaryImportFile, u"\r\nVariable Import File Name: %s"},
    {strings::kSummaryDescriptions, u"\r\nDisplay Variable Import Descriptions: %s\r\n"},
    {strings::kSummaryProgramName, u"\r\nProgram Name: %s\r\n"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
