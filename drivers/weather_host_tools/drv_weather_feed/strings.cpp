// The weather driver's string table.
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::weather::strings;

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
    {strings::kDriverName, u"WeatherBug Driver"},
    {strings::kGeneratingTags, u"Attempting to automatically generate tags for Device '%s.%s'."},
    {strings::kLineEnd, u"\r\n"},
    {strings::kServiceIdLine, u"WeatherBug Service ID: %s"},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace
