// The system monitor's string table.
#include "drivers/weather_host_tools/drv_sysmon/strings.h"

#include "drivers/weather_host_tools/drv_sysmon/counter_messages.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::sysmon::strings;

// The placeholders are a contract with the callers: their number, order and types must match the
// arguments. kMsgOtherError, for instance, takes the counter and then the status, so 0xC0000BC0 is
// shown as 0xc0000bc0. kExplainText is a bare placeholder so that an explain text is passed as an
// argument, where its own percent signs are not read as formatting.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint, u"Type the computer whose counters to read: localhost is this computer."},
    {strings::kConnectFailed, u"Failed to connect to machine '%s'."},
    {nx::sysmon::kMsgNoMachine, u"Unable to connect to machine '%s'."},
    {nx::sysmon::kMsgNoObject, u"Peformance object '%s' was not found."},
    {nx::sysmon::kMsgNoInstance, u"Instance '%s' was not found."},
    {nx::sysmon::kMsgNoCounter, u"Counter '%s' was not found."},
    {nx::sysmon::kMsgInvalidData, u"Counter '%s' contains invalid data."},
    {nx::sysmon::kMsgNegativeDenominator, u"Counter '%s' has a negative denominator."},
    {nx::sysmon::kMsgNegativeTimebase, u"Counter '%s' has a negative timebase."},
    {nx::sysmon::kMsgNegativeValue, u"Counter '%s' has a negative value."},
    {nx::sysmon::kMsgNotValid, u"Counter '%s' is not valid."},
    {nx::sysmon::kMsgOtherError, u"There was an error processing Counter '%s'. Error = '0x%08x'."},
    {strings::kGenerating, u"Attempting to automatically generate tags for Device '%s.%s'."},
    {strings::kExplainText, u"%s"},
    {strings::kDriverName, u"System Monitor"},
    {strings::kItemIdColumn, u"Item ID"},
    {strings::kRemoveSelectedText, u"Remove Selected Items"},
    {strings::kRemoveAllText, u"Remove All Items"},
    {strings::kAddSelectedText, u"Add Selected Items"},
    {strings::kWhatsThisText, u"What's this?"},
    {strings::kRefreshText, u"Refresh"},
    {strings::kSummaryTagCount, u"\r\nTag Count: %d\r\n"},
    {strings::kSummaryQuerySize, u"\r\nQuery Size: %d\r\n"},
};

// Exists for its constructor, which is given the table during static initialisation; no code
// refers to it by name.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
