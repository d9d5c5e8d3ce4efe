// The driver's string table.
#include "drivers/bacnet/drv_bacnet_ip/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::bacnet::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDuplicateDeviceId,
     u"Devices '%s' and '%s' on channel '%s' are currently configured with same Device ID. Each Device ID must be "
     u"unique to its channel."},
    {strings::kSummaryPort, u"\r\nPort: %d (0x%4X)\r\n"},
    {strings::kSummaryNetworkNumber, u"Network number: %d\r\n"},
    {strings::kSummaryForeignYes, u"\r\nRegister as Foreign Device: Yes\r\n"},
    {strings::kSummaryForeignNo, u"\r\nRegister as Foreign Device: No\r\n"},
    {strings::kSummaryBbmdAddress, u"Remote BBMD IP: %d.%d.%d.%d\r\n"},
    {strings::kSummaryTimeToLive, u"Time To Live: %d sec\r\n"},
    {strings::kSummaryMaxSegments, u"\r\nMax segments accepted: %s\r\n"},
    {strings::kSummaryMaxWindow, u"Max window size accepted: %d\r\n"},
    {strings::kSummaryMaxApdu, u"Max APDU length accepted: %d\r\n"},
    {strings::kSummaryMaxItems, u"Max items per request: %d\r\n"},
    {strings::kSummaryCommandPriority, u"\r\nCommand priority: %d\r\n"},
    {strings::kSummaryCovMode, u"\r\nCOV mode: %s\r\n"},
    {strings::kCovUnacknowledged, u"Unacknowledged"},
    {strings::kCovAcknowledged, u"Acknowledged"},
    {strings::kCovNone, u"None"},
    {strings::kSummaryCancelCov, u"Cancel COV subscriptions on shutdown\r\n"},
    {strings::kSummaryKeepCov, u"Do not cancel COV subscriptions\r\n"},
    {strings::kSummaryResubscription, u"COV resubscription interval: %d (sec)\r\n"},
    {strings::kSummaryImportObjects, u"Import objects:\r\n"},
    {strings::kSummaryFirstObjectType + 0, u"  Analog Inputs\r\n"},
    {strings::kSummaryFirstObjectType + 1, u"  Analog Outputs\r\n"},
    {strings::kSummaryFirstObjectType + 2, u"  Analog Values\r\n"},
    {strings::kSummaryFirstObjectType + 3, u"  Binary Inputs\r\n"},
    {strings::kSummaryFirstObjectType + 4, u"  Binary Outputs\r\n"},
    {strings::kSummaryFirstObjectType + 5, u"  Binary Values\r\n"},
    {strings::kSummaryFirstObjectType + 6, u"  Averaging\r\n"},
    {strings::kSummaryFirstObjectType + 7, u"  Calendar\r\n"},
    {strings::kSummaryFirstObjectType + 8, u"  Command\r\n"},
    {strings::kSummaryFirstObjectType + 9, u"  Device\r\n"},
    {strings::kSummaryFirstObjectType + 10, u"  Event Enrollment\r\n"},
    {strings::kSummaryFirstObjectType + 11, u"  File\r\n"},
    {strings::kSummaryFirstObjectType + 12, u"  Group\r\n"},
    {strings::kSummaryFirstObjectType + 13, u"  Life Safety Point\r\n"},
    {strings::kSummaryFirstObjectType + 14, u"  Life Safety Zone\r\n"},
    {strings::kSummaryFirstObjectType + 15, u"  Loop\r\n"},
    {strings::kSummaryFirstObjectType + 16, u"  Multistate Input\r\n"},
    {strings::kSummaryFirstObjectType + 17, u"  Multistate Output\r\n"},
    {strings::kSummaryFirstObjectType + 18, u"  Multistate Value\r\n"},
    {strings::kSummaryFirstObjectType + 19, u"  Notification Class\r\n"},
    {strings::kSummaryFirstObjectType + 20, u"  Program\r\n"},
    {strings::kSummaryFirstObjectType + 21, u"  Schedule\r\n"},
    {strings::kSummaryFirstObjectType + 22, u"  Trend Log\r\n"},
    {strings::kSummaryRequiredOnly, u"Generate tags for required properties only\r\n"},
    {strings::kSummaryAllProperties, u"Generate tags for all properties\r\n"},
    {strings::kSummaryReadWrite, u"Generate tags as Read/Write if allowed\r\n"},
    {strings::kSummaryDefaultAccess, u"Generate tags with default access\r\n"},
    {strings::kSummaryObjectNames, u"Use object names for group names.\r\n"},
    {strings::kSummaryGenericNames, u"Use generic group names.\r\n"},
    {strings::kSummaryDiscoverYes, u"\r\nDiscover device using Who-Is/I-Am: Yes\r\n"},
    {strings::kSummaryDiscoverNo, u"\r\nDiscover device: No\r\n"},
    {strings::kSummaryDeviceAddress, u"IP: %d.%d.%d.%d\r\n"},
    {strings::kSummaryScope, u"Scope: %s\r\n"},
    {strings::kSummaryImportDevice, u"\r\nImport method: Device\r\n"},
    {strings::kSummaryImportFile, u"\r\nImport method: Cimetrics csv file\r\n"},
    {strings::kSummaryImportFileName, u"Import file: '%s'\r\n"},
    {strings::kMaxSegmentsFirst + 0, u"Unspecified"},
    {strings::kMaxSegmentsFirst + 1, u"2"},
    {strings::kMaxSegmentsFirst + 2, u"4"},
    {strings::kMaxSegmentsFirst + 3, u"8"},
    {strings::kMaxSegmentsFirst + 4, u"16"},
    {strings::kMaxSegmentsFirst + 5, u"32"},
    {strings::kMaxSegmentsFirst + 6, u"64"},
    {strings::kMaxSegmentsFirst + 7, u"Unlimited"},
    {strings::kScopeFirst + 0, u"Local"},
    {strings::kScopeFirst + 1, u"Global"},
    {strings::kScopeFirst + 2, u"Remote"},
};

const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
