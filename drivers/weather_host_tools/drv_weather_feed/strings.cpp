// The weather driver's string table.
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::weather::strings;

// The placeholders are filled in order, so a reworded text must keep their number, order and
// types: kFeedFailedOnChannelDevice takes five strings, for the feed, path, channel, device and
// detail. The seven headings use IDs counted up from kSubscriptionHeadings, one per feed: 4511 + 3
// = 4514 is the forecast's, so moving a heading to another offset gives it to another feed.
// Entries aren't sorted by ID; 5300 stands before 4500. Adjacent literals join into one text,
// which makes the space at the end of a piece part of the message.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBindFailed, u"Unable to bind to adapter: '%s'."},
    {strings::kFeedFailedOnChannelDevice, u"Service '%s' [Path=%s] failed on Device '%s.%s'.\n\n%s"},
    {strings::kFeedFailedOnDevice, u"Service '%s' [Path=%s] failed on Device '%s'.\n\n%s"},
    {strings::kSocketError, u"Socket error '%d' occurred ."},
    {strings::kNoConnection, u"Unable to connect to data provider."},
    {strings::kConnectTimedOut, u"Timed out connecting to data provider."},
    {strings::kNotResponding, u"Data provider not responding."},
    {strings::kXmlParseError, u"XML parse error occurred.  Description = '%s'."},
    {strings::kMissingElement, u"Missing expected XML Element '%s'.  Request invalid."},
    {strings::kNoData,
     u"HTTP Status = '%s'.  No data in response.  Possible causes:\n\n1) Invalid parameter(s) provided.  Verify the "
     u"ZIP Code and Station ID are correct.\n2) WeatherBug Service ID has inproper credentials to access this service. "
     u" "
     u"Verify WeatherBug Service ID.\n3) Station not available.  Try another Station."},
    {strings::kInvalidServiceId,
     u"Invalid WeatherBug Service ID specified.  You will need to enter a valid WeatherBug Service ID to access the "
     u"WeatherBug services."},
    {strings::kInvalidZipCode,
     u"Invalid ZIP Code specified.  Please enter a 5 digit ZIP Code with no letters or special characters."},
    {strings::kInvalidStationId,
     u"Invalid Station ID specified.  You will need to enter a valid Station ID to access the Live Observations and "
     u"Station Information services."},
    {strings::kSettingsCaption, u"Settings"},
    {strings::kLocationCaption, u"Location"},
    {strings::kDriverName, u"WeatherBug Driver"},
    {strings::kGeneratingTags, u"Attempting to automatically generate tags for Device '%s.%s'."},
    {strings::kLineEnd, u"\r\n"},
    {strings::kServiceIdLine, u"WeatherBug Service ID: %s"},
    {strings::kSubscriptionHeadings + 0, u"Station List Settings"},
    {strings::kSubscriptionHeadings + 1, u"Station Information Settings"},
    {strings::kSubscriptionHeadings + 2, u"Live Observations Settings"},
    {strings::kSubscriptionHeadings + 3, u"Forecast Settings"},
    {strings::kSubscriptionHeadings + 4, u"Alerts Settings"},
    {strings::kSubscriptionHeadings + 5, u"Air Quality Settings"},
    {strings::kSubscriptionHeadings + 6, u"Ultraviolet Settings"},
    {strings::kZipCodeLine, u"ZIP Code: %s"},
    {strings::kStationIdLine, u"Station ID: %s"},
    {strings::kStationNameLine, u"Station Name: %s"},
    {strings::kStationLocationLine, u"Station Location: %s"},
    {strings::kStationTypeLine, u"Station Type: %s"},
    {strings::kPollRateLine, u"Poll Rate: %d hours, %d minutes"},
    {strings::kEnabledLine, u"Enabled: %s"},
    {strings::kUnitTypeLine, u"Unit Type: %s"},
    {strings::kTypeLine, u"Type: %s"},
    {strings::kPortLine, u"Port: %d"},
};

// Nothing in the code below refers to this object by name; it exists for the effect of its
// construction, which hands the whole table over. The table is constexpr at namespace scope, so it
// has static storage and outlives any use of it through the registrar. An entry added above needs
// no further step here.
const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
