// The torque-tool driver's string table.
#include "drivers/weather_host_tools/drv_torque_tcp/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::torque::strings;

// The placeholders are a contract with the code that formats each text: their number, order and
// types must match the arguments passed, for instance the tag before the device in the read and
// write errors. Each summary text starts with its own line break, so the entries can be appended
// one after another. The last tightening range text is compared word for word by the device pages
// test.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kReadParseError, u"Unable to read tag %s: Device '%s' encountered a parsing error."},
    {strings::kReadErrorResponse, u"Unable to read tag %s: Device '%s' received an error response (Error %u)."},
    {strings::kWriteParseError, u"Unable to write tag %s: Device '%s' encountered a parsing error."},
    {strings::kWriteInvalidData, u"Unable to write tag %s: Device '%s' received invalid data for write."},
    {strings::kWriteErrorResponse, u"Unable to write tag %s: Device '%s' received an error response (Error %u)."},
    {strings::kSubscriptionFailed, u"Subsciption failed for device '%s', %s subscription."},
    {strings::kLastTighteningRange, u"Enter a number between 0 and 5, or 999."},
    {strings::kDriverName, u"Torque Tool Ethernet"},
    {strings::kFamilyName, u"Tool Drivers"},
    {strings::kSummaryPort, u"\r\nPort Number: %d"},
    {strings::kSummaryVinRevision, u"\r\nVIN Revsion: %d"},
    {strings::kSummaryLastRevision, u"\r\nLas Tightening Revsion: %d"},
    {strings::kSummaryOldRevision, u"\r\nOld Tightening Revsion: %d"},
    {strings::kSummaryPollTime, u"\r\nKeep Alive Poll Time: %d"},
    {strings::kSummaryKeepAliveTimeout, u"\r\nKeep Alive Timeout: %d"},
    {strings::kSummaryKeepAliveAttempts, u"\r\nKeep Alive Attempts: %d"},
    {strings::kSummaryDisableOnLtr, u"\r\nDisable on LTR: %d"},
    {strings::kDeviceIdHint, u"Type the IP address of the tightening controller: 192.168.1.10."},
};

// Its constructor runs during static initialisation, and nothing else here refers to it. kStrings
// is constexpr, so it is ready by then whatever the order in which static objects are set up.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
