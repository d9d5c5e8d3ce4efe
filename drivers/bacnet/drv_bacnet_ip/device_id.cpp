/*
 * Reads a BACnet device's ID text and finds devices that share one. ParseDeviceId turns the text
 * into numbers, while FindDuplicateDeviceId compares the raw texts and never parses them.
 * DuplicateDeviceIdMessage then words a duplicate found that way. Both duplicate functions fall
 * back to the device's parent channel.
 */
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::bacnet {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Null when the parent is missing or no channel; the type check is what makes the cast valid.
CChannel* ChannelOf(CDevice& device) {
  CTableObj* parent = device.GetParent();
  return parent != nullptr && parent->GetType() == kRecordChannel ? static_cast<CChannel*>(parent) : nullptr;
}

// The view borrows the device's own string and must not outlive it.
std::u16string_view IdOf(CDevice& device) {
  const WCHAR* id = device.GetStringId();
  return id != nullptr ? std::u16string_view(id) : std::u16string_view();
}

}  // namespace

std::optional<DeviceId> ParseDeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  if (!IsDigit(cursor.Peek())) return std::nullopt;
  const std::optional<std::uint64_t> network = cursor.Number();
  if (!network || !cursor.Take(u'.') || !IsDigit(cursor.Peek())) return std::nullopt;
  const std::optional<std::uint64_t> instance = cursor.Number();
  if (!instance) return std::nullopt;
  if (!cursor.AtEnd() && !kit::IsBlank(cursor.Peek(), kit::Blanks::AnyWhiteSpace)) return std::nullopt;
  cursor.SkipBlanks(kit::Blanks::AnyWhiteSpace);
  if (!cursor.AtEnd()) return std::nullopt;
  // Checked before the casts narrow the values: 65537 would otherwise become network 1.
  if (*network < 1 || *network > 65534 || *instance > 0x3FFFFF) return std::nullopt;
  return DeviceId{static_cast<std::uint16_t>(*network), static_cast<std::uint32_t>(*instance)};
}

CDevice* FindDuplicateDeviceId(CDevice& device, CChannel* channel) {
  if (channel == nullptr) channel = ChannelOf(device);
  if (channel == nullptr) return nullptr;
  const std::u16string_view id = IdOf(device);
  // A null from GetDevice ends the walk. Two devices without an ID both read as empty text and so
  // match.
  for (int i = 0; CDevice* other = channel->GetDevice(i); ++i) {
    if (other != &device && IdOf(*other) == id) return other;
  }
  return nullptr;
}

CString DuplicateDeviceIdMessage(CDevice& device, CDevice& other, CChannel* channel) {
  CString format;
  format.LoadString(strings::kDuplicateDeviceId);
  if (channel == nullptr) channel = ChannelOf(device);
  CString text;
  text.Format(format, device.GetName(), other.GetName(), channel != nullptr ? channel->GetName() : u"");
  return text;
}

}  // namespace nx::bacnet
