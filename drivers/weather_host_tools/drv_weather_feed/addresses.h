// A weather tag's address: the feed name, a period and an item path of the tag catalogue
// (LiveOb.ob.temp, Forecast.forecasts.forecast[03].high). Blanks anywhere are dropped and only
// the first 255 characters count; feed and item are matched ignoring case; the text between an
// item's brackets stands for the catalogue row's index and is not examined.
#pragma once

#include <string>
#include <string_view>

#include "drivers/protocols/weather_feed/feed_request.h"

namespace nx::weather {

struct CatalogRow;

struct AddressCheck {
  int code = 0;  // drv_IsAddressValid's: valid, syntax error, bad data type or out of range
  Feed feed = Feed::LiveOb;
  std::u16string itemKey;  // the item path as written, blanks removed
  const CatalogRow* row = nullptr;
};

// Checks `address` and `dataType` (a Default data type, -1, becomes the row's; an array type
// is checked as its element type).
AddressCheck ValidateWeatherAddress(std::u16string_view address, int& dataType);

}  // namespace nx::weather
