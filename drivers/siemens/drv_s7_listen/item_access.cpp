#include "drivers/siemens/drv_s7_listen/item_access.h"

#include "drivers/protocols/s7/server_messages.h"
#include "platform/bytes/byte_writer.h"

namespace nx::s7listen {
namespace {

using protocols::s7::ItemAddress;

// The reply's transport size and element size of each requested transport size 0x01-0x08,
// and whether the reply's length counts bytes rather than bits.
struct SizeRule {
  std::uint8_t replySize;
  std::size_t elementBytes;
  bool lengthInBytes;
};
constexpr SizeRule kSizeRules[] = {
    {0x03, 1, false},  // BIT: one byte holding 0 or 1, length 1 bit
    {0x04, 1, false},  // BYTE
    {0x09, 1, true},   // CHAR
    {0x04, 2, false},  // WORD
    {0x05, 2, false},  // INT
    {0x04, 4, false},  // DWORD
    {0x05, 4, false},  // DINT
    {0x07, 4, true},   // REAL
};

const SizeRule* RuleOf(std::uint8_t transportSize) {
  return transportSize >= 0x01 && transportSize <= 0x08 ? &kSizeRules[transportSize - 1] : nullptr;
}

// The image offset of the item's first byte and its byte count, or the refusing return code.
struct Place {
  std::size_t offset = 0;
  std::size_t bytes = 0;
  std::uint8_t refusal = 0;
};
Place PlaceOf(const ItemAddress& item) {
  const AreaStart area = FindArea(item.area, item.dataBlock);
  if (area.refusal != 0) return {.refusal = area.refusal};
  const SizeRule* rule = RuleOf(item.transportSize);
  if (rule == nullptr) return {.refusal = kUnsupportedSize};
  const std::size_t start = item.address >> 3;
  const std::size_t bytes = item.transportSize == protocols::s7::kAddressBit ? 1 : item.count * rule->elementBytes;
  if (start + bytes > kAreaBytes) return {.refusal = kOutOfRange};
  return {area.offset + start, bytes, 0};
}

std::uint8_t BitMask(const ItemAddress& item) { return static_cast<std::uint8_t>(1u << (item.address & 7)); }

}  // namespace

bool AppendReadItem(const VirtualS7Image& image, const ItemAddress& item, std::vector<std::uint8_t>& data) {
  bytes::ByteWriter w(data);
  const Place place = PlaceOf(item);
  if (place.refusal != 0) {
    w.u8(place.refusal);
    w.u8(0x00);
    w.u16be(0x0000);
    return false;
  }
  const SizeRule& rule = *RuleOf(item.transportSize);
  w.u8(protocols::s7::kItemSuccess);
  w.u8(rule.replySize);
  const bool bit = item.transportSize == protocols::s7::kAddressBit;
  w.u16be(static_cast<std::uint16_t>(bit ? 1 : rule.lengthInBytes ? place.bytes : place.bytes * 8));
  const std::size_t at = data.size();
  data.resize(at + place.bytes);
  image.Read(place.offset, std::span(data).subspan(at));
  if (bit) data[at] = (data[at] & BitMask(item)) != 0 ? 0x01 : 0x00;
  if (place.bytes % 2 == 0) return false;
  data.push_back(0x00);
  return true;
}

std::uint8_t WriteItem(VirtualS7Image& image, const ItemAddress& item, std::uint8_t dataTransportSize,
                       std::uint16_t lengthField, std::span<const std::uint8_t> value) {
  const bool bit = item.transportSize == protocols::s7::kAddressBit;
  const SizeRule* rule = RuleOf(item.transportSize);
  if (rule == nullptr) return kUnsupportedSize;
  const std::size_t carried =
      bit ? lengthField : protocols::s7::DataItemBytes(dataTransportSize, lengthField) / rule->elementBytes;
  if (carried != item.count) return kCountMismatch;
  if (item.count == 0) return protocols::s7::kItemSuccess;
  const Place place = PlaceOf(item);
  if (place.refusal != 0) return place.refusal;
  if (value.size() < place.bytes) return kCountMismatch;
  if (bit) {
    image.SetBits(place.offset, BitMask(item), value[0] != 0);
  } else {
    image.Write(place.offset, value.first(place.bytes));
  }
  return protocols::s7::kItemSuccess;
}

}  // namespace nx::s7listen
