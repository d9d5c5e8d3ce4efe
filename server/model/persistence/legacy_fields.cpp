/*
 * Decodes the one or two words that open a legacy list into a version and an item count, leaving
 * the archive just behind them.
 */
#include "server/model/persistence/legacy_fields.h"

namespace nx::model {
namespace {

constexpr std::uint32_t kVersionMarker = 0x80000000u;

}  // namespace

bool ReadLegacyListHead(bytes::ByteReader& archive, LegacyListHead& head) {
  std::uint32_t first = 0;
  if (!archive.u32le(first)) return false;
  // The single word 5 means version 1 with 5 items; 0x80000002 followed by 5 means version 2 with
  // 5 items.
  if ((first & kVersionMarker) == 0) {
    head = {1, first};
    return true;
  }
  head.version = static_cast<int>(first & ~kVersionMarker);
  return archive.u32le(head.count);
}

}  // namespace nx::model
