// The weather tag address check: feed and item ignoring case, blanks dropped, indices not
// examined, and the data types each catalogue type takes.
#include "drivers/weather_host_tools/drv_weather_feed/addresses.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"
#include "platform/text/utf.h"

namespace nx::weather {
namespace {

// Runs ValidateWeatherAddress over a hand-written table and then over the addresses
// SubscriptionTags generates, so that the checker and the tag catalogue are held to one another.
// The check takes the data type by reference: on success the default is replaced by the
// catalogue's type, while in the table's failing rows the caller's value stays as it was. The
// AddressCheck it returns carries the code, the feed and the item key that the tests compare.
constexpr int kDefault = -1;
// Accepted for an item of kTypeLong and kept as given, not turned into kTypeLong: see the
// Alerts.alerts.count rows.
constexpr int kDword = 7;
// Here 8 + 20 = 28; a float item takes it and leaves it unchanged.
constexpr int kFloatArray = kTypeFloat + 20;

TEST(WeatherAddresses, ChecksAsTheTableSays) {
  struct Case {
    const char16_t* address;
    int dataType;
    int code;
    int typeAfter;            // the data type after a valid check
    const char16_t* itemKey;  // of a valid one
  };
  const Case cases[] = {
      {u"LiveOb.ob.temp", kDefault, kAddressValid, kTypeFloat, u"ob.temp"},
      {u"liveob.OB.TEMP", kTypeFloat, kAddressValid, kTypeFloat, u"OB.TEMP"},
      {u" LiveOb . ob . temp ", kTypeFloat, kAddressValid, kTypeFloat, u"ob.temp"},
      {u"LiveOb.ob.temp", kTypeString, kAddressBadDataType, kTypeString, nullptr},
      {u"LiveOb.ob.temp", kFloatArray, kAddressValid, kFloatArray, u"ob.temp"},
      {u"LiveOb.ob.nothing", kDefault, kAddressOutOfRange, kDefault, nullptr},
      {u"Nowhere.ob.temp", kDefault, kAddressOutOfRange, kDefault, nullptr},
      {u"LiveOb", kDefault, kAddressSyntaxError, kDefault, nullptr},
      {u"", kDefault, kAddressSyntaxError, kDefault, nullptr},
      {u"Forecast.forecasts.forecast[03.high", kDefault, kAddressSyntaxError, kDefault, nullptr},
      {u"Forecast.forecasts.forecast[07].high", kTypeString, kAddressValid, kTypeString,
       u"forecasts.forecast[07].high"},
      {u"StationList.station[49].distance", 6, kAddressBadDataType, 6, nullptr},
      {u"StationList.station[49].distance", kTypeFloat, kAddressValid, kTypeFloat, u"station[49].distance"},
      {u"Alerts.alerts.count", kTypeLong, kAddressValid, kTypeLong, u"alerts.count"},
      {u"Alerts.alerts.count", kDword, kAddressValid, kDword, u"alerts.count"},
      {u"Alerts.alerts.count", kTypeFloat, kAddressBadDataType, kTypeFloat, nullptr},
      // The brackets' text is not examined (Left to the implementer: kept as accepted).
      {u"StationList.station[3].id", kDefault, kAddressValid, kTypeString, u"station[3].id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nx::text::Utf16ToUtf8(c.address));
    // A copy, because the check writes through this argument and the table's row is const.
    int dataType = c.dataType;
    const AddressCheck check = ValidateWeatherAddress(c.address, dataType);
    EXPECT_EQ(check.code, c.code);
    EXPECT_EQ(dataType, c.typeAfter);
    // Rows that must fail hold nullptr, so nothing is claimed about the key of a refused address.
    // A valid key keeps the caller's letter case.
    if (c.itemKey != nullptr) {
      EXPECT_EQ(check.itemKey, c.itemKey);
    }
  }
}

TEST(WeatherAddresses, EveryGeneratedAddressIsValidWithItsType) {
  for (const Feed feed : {Feed::StationList, Feed::StationInfo, Feed::LiveOb, Feed::Forecast, Feed::Alerts,
                          Feed::AirQuality, Feed::Ultraviolet}) {
    for (const GeneratedTag& tag : SubscriptionTags(feed)) {
      // The tag's own type goes in, not kDefault, so a catalogue type that the check refuses for
      // its item fails here.
      int dataType = tag.dataType;
      const AddressCheck check = ValidateWeatherAddress(tag.address, dataType);
      // ASSERT ends the test at the first refused address instead of reporting a fault of the
      // checker once per generated tag.
      ASSERT_EQ(check.code, kAddressValid) << nx::text::Utf16ToUtf8(tag.address);
      EXPECT_EQ(check.feed, feed);
    }
  }
}

}  // namespace
}  // namespace nx::weather
