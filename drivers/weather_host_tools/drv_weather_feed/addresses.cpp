#include "drivers/weather_host_tools/drv_weather_feed/addresses.h"

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/weather_host_tools/drv_weather_feed/tag_catalog.h"
#include "platform/text/compare.h"

namespace nx::weather {
namespace {

constexpr std::size_t kMaxAddress = 255;
constexpr int kTypeDefault = -1;
constexpr int kTypeBoolean = 1;
constexpr int kTypeChar = 2;
constexpr int kTypeByte = 3;
constexpr int kTypeShort = 4;
constexpr int kTypeWord = 5;
constexpr int kTypeDword = 7;

std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c != u' ') out.push_back(c);
  }
  if (out.size() > kMaxAddress) out.resize(kMaxAddress);
  return out;
}

// The catalogue's form of an item key: the brackets' text made "%02d".
bool PatternOf(std::u16string_view key, std::u16string& pattern) {
  const std::size_t open = key.find(u'[');
  if (open == std::u16string_view::npos) {
    pattern = key;
    return true;
  }
  const std::size_t close = key.find(u']', open);
  if (close == std::u16string_view::npos) return false;
  pattern = std::u16string(key.substr(0, open)) + u"[%02d]" + std::u16string(key.substr(close + 1));
  return true;
}

const CatalogRow* FindRow(std::u16string_view feed, std::u16string_view pattern) {
  for (const CatalogRow& row : TagCatalog()) {
    if (nx::text::CompareNoCase(row.feed, feed) == 0 && nx::text::CompareNoCase(row.itemPath, pattern) == 0) {
      return &row;
    }
  }
  return nullptr;
}

// Whether a tag of `type` may read an item of the row's type.
bool Accepts(int rowType, int type) {
  switch (rowType) {
    case kTypeString:
    case kTypeFloat:
    case kTypeBoolean:
      return type == rowType;
    case kTypeLong:
      return type == kTypeLong || type == kTypeDword;
    case kTypeChar:
      return type == kTypeChar || type == kTypeByte;
    case kTypeShort:
      return type == kTypeShort || type == kTypeWord;
    default:
      return true;
  }
}

}  // namespace

AddressCheck ValidateWeatherAddress(std::u16string_view address, int& dataType) {
  AddressCheck check;
  const std::u16string text = WithoutBlanks(address);
  const std::size_t period = text.find(u'.');
  if (period == std::u16string::npos) {
    check.code = kAddressSyntaxError;
    return check;
  }
  const std::u16string_view feedName = std::u16string_view(text).substr(0, period);
  check.itemKey = text.substr(period + 1);
  std::u16string pattern;
  if (!PatternOf(check.itemKey, pattern)) {
    check.code = kAddressSyntaxError;
    return check;
  }
  check.row = FindRow(feedName, pattern);
  const std::optional<Feed> feed = FeedOfName(feedName);
  if (check.row == nullptr || !feed) {
    check.code = kAddressOutOfRange;
    return check;
  }
  check.feed = *feed;
  if (dataType == kTypeDefault) {
    dataType = check.row->dataType;
  } else if (!Accepts(check.row->dataType, ScalarType(dataType))) {
    check.code = kAddressBadDataType;
    return check;
  }
  check.code = kAddressValid;
  return check;
}

}  // namespace nx::weather
