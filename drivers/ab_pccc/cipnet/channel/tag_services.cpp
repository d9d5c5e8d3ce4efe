/*
 * Builds the embedded request of one tag and reckons the size of its reply. A read takes path and
 * count from the block or else from the tag. A write sends masks for a single bit, or encodes the
 * value, plans its pieces and builds the first with BuildWriteFragment, which also builds the
 * later ones from the shared WriteValue.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_services.h"

#include <algorithm>

#include "drivers/ab_pccc/cipnet/tags/cip_values.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"
#include "drivers/ab_pccc/cipnet/tags/tag_values.h"
#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::cipnet {
namespace {

// A reply's head (service, reserved, status, extra words) and its type word.
constexpr std::size_t kReadReplyHead = 6;
// The same head without the type word: 6 - 2 = 4 bytes.
constexpr std::size_t kWriteReply = 4;
// An element's width before a reply told the tag's CIP type: a DINT's.
constexpr std::size_t kUnknownWidth = 4;

// Returns a copy, so nothing of the registry is held after `With`; an empty path makes both
// builders return nothing.
std::vector<std::uint8_t> RequestPathOf(const CScanTag& tag) {
  std::vector<std::uint8_t> path;
  TagRegistry().With(AreaOf(tag).owned, [&](const LogixTagOwned& owned) { path = owned.requestPath; });
  return path;
}

std::size_t WidthOf(std::uint8_t cipType) {
  const std::size_t width = cipType != 0 ? enip::CipTypeWidth(cipType) : 0;
  return width != 0 ? width : kUnknownWidth;
}

}  // namespace

// A 3 x 4 array gives 12. Zero columns count as one, and an array with no rows still asks for 1
// element.
std::uint16_t ElementCountOf(const CScanTag& tag) {
  if (tag.dataType == DATATYPE_STRING) return AreaOf(tag).stringLength;
  if (tag.flags.isArray)
    return static_cast<std::uint16_t>(std::max(1, tag.arrayRows * std::max<int>(tag.arrayColumns, 1)));
  return 1;
}

std::optional<TagService> BuildTagRead(const CScanTag& tag, const BlockRead* block, std::uint32_t byteOffset) {
  TagService service;
  const std::vector<std::uint8_t> path = block != nullptr ? block->path : RequestPathOf(tag);
  if (path.empty()) return std::nullopt;
  const std::uint16_t count = block != nullptr ? static_cast<std::uint16_t>(block->elementCount) : ElementCountOf(tag);
  enip::AppendReadTagFragmented(service.request, path, count, byteOffset);
  // Ten elements of a type not yet known are reckoned as 6 + 10 * 4 = 46 bytes.
  service.replySize = kReadReplyHead + count * WidthOf(GetTagCipType(tag));
  return service;
}

std::optional<TagService> BuildTagWrite(CScanTag& tag, std::vector<std::uint8_t> path) {
  const std::uint8_t cipType = GetTagCipType(tag);
  if (path.empty()) path = RequestPathOf(tag);
  if (cipType == 0 || path.empty()) return std::nullopt;
  const LogixTagArea& area = AreaOf(tag);
  TagService service;
  service.replySize = kWriteReply;
  // A bit of an integer goes as masks, so that the write leaves the integer's other bits alone.
  // Bits of a BOOL array take the ordinary path below.
  if (area.Has(kTagBit) && !area.Has(kTagBoolArray)) {
    // The masks are as wide as the integer that holds the bit, once a read told its type.
    const std::size_t typeWidth = enip::CipTypeWidth(cipType);
    const std::size_t width =
        typeWidth == 1 || typeWidth == 2 || typeWidth == 4 || typeWidth == 8 ? typeWidth : area.bitWidth;
    const bool value = tag.writeValue.GetBool();
    enip::AppendReadModifyWrite(service.request, path, enip::MasksForBit(area.bitNumber, value, width));
    return service;
  }
  auto value = std::make_shared<WriteValue>();
  value->path = std::move(path);
  value->cipType = cipType;
  value->elementCount = ElementCountOf(tag);
  value->data = EncodeCipValue(ShapeOf(tag), tag.writeValue, cipType, value->elementCount);
  if (value->data.empty()) return std::nullopt;
  const bool many = tag.dataType == DATATYPE_STRING || tag.flags.isArray;
  // At least 1, so that the planning is not given a room of zero or less.
  const auto room = static_cast<std::size_t>(std::max(area.replyRoom, 1));
  // A single value gets its own size as the room and is therefore not split.
  value->fragments = enip::PlanWriteFragments(value->data.size(), many ? room : value->data.size());
  service = BuildWriteFragment(*value, 0);
  // The first piece is built from `value` before this move empties the pointer.
  if (value->fragments.size() > 1) service.fragmented = std::move(value);
  return service;
}

TagService BuildWriteFragment(const WriteValue& value, std::size_t fragment) {
  TagService service;
  service.replySize = kWriteReply;
  // `at` throws for a piece number past the plan. Each piece names the whole value's element
  // count; its offset tells where its bytes belong.
  const enip::WriteFragment& piece = value.fragments.at(fragment);
  const std::span<const std::uint8_t> data(value.data.data() + piece.offset, piece.length);
  enip::AppendWriteTagFragmented(service.request, value.path, value.cipType, value.elementCount, piece.offset, data);
  return service;
}

}  // namespace nx::cipnet
