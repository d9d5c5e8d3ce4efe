/*
 * Splits an address at its first bar and first exclamation mark and settles the tag's data type on
 * the way. Each check returns at once with its code, so their order decides which error a doubtful
 * address gets, and the caller's type changes only for an address that is accepted.
 */
#include "drivers/clients/ddelink/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/compare.h"
#include "platform/text/numbers.h"

namespace nx::ddelink {
namespace {

// The services whose "_DDEDATA" topics serve this server's own data: its own and the one
// projects of the product it replaces name.
constexpr std::u16string_view kOwnServices[] = {u"NEXDDE", u"VALDDE"};

// The part must be given in upper case, since only the text is folded.
bool Contains(std::u16string_view text, std::u16string_view part) {
  return kit::UpperAscii(text).find(part) != std::u16string::npos;
}

bool IsOwnDataTopic(std::u16string_view service, std::u16string_view topic) {
  // Quotes are dropped for this comparison alone; the parsed service keeps them.
  std::u16string bare(service);
  std::erase(bare, u'\'');
  const std::u16string upper = kit::UpperAscii(bare);
  return std::find(std::begin(kOwnServices), std::end(kOwnServices), upper) != std::end(kOwnServices) &&
         Contains(topic, u"_DDEDATA");
}

}  // namespace

std::u16string ParsedAddress::Normal() const { return parts.service + u"|" + parts.topic + u"!" + parts.item; }

ParsedAddress ParseDdeAddress(std::u16string_view address, int& dataType) {
  ParsedAddress parsed;
  if (!address.empty() && address.front() == u'=') address.remove_prefix(1);
  if (nx::text::CompareNoCase(address, kReinitializeTagName) == 0) {
    parsed.special = true;
    if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_BOOLEAN;
    parsed.code = dataType == DATATYPE_BOOLEAN ? kAddressValid : kAddressBadDataType;
    return parsed;
  }
  const std::size_t bar = address.find(u'|');
  const std::size_t bang = address.find(u'!');
  // Service, topic and item must each hold at least one character. For "srv|top!itm" bar is 3 and
  // bang is 7, so the topic is the 3 characters from index 4. A second "!" stays part of the item.
  if (bar == std::u16string_view::npos || bang == std::u16string_view::npos || bang < bar || bar == 0 ||
      bang == bar + 1 || bang + 1 == address.size()) {
    parsed.code = kAddressSyntaxError;
    return parsed;
  }
  parsed.parts.service = address.substr(0, bar);
  parsed.parts.topic = address.substr(bar + 1, bang - bar - 1);
  parsed.parts.item = address.substr(bang + 1);
  if (IsOwnDataTopic(parsed.parts.service, parsed.parts.topic) || address == kAddressHintText ||
      Contains(parsed.parts.service, u"NDDE$")) {
    parsed.code = kAddressOutOfRange;
    return parsed;
  }
  if (dataType == DATATYPE_BCD || dataType == DATATYPE_LBCD) {
    parsed.code = kAddressBadDataType;
    return parsed;
  }
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_DWORD;
  parsed.code = kAddressValid;
  return parsed;
}

bool IsValidDeviceId(std::u16string_view id) { return nx::text::ParseLong(id).value == 0; }

}  // namespace nx::ddelink
