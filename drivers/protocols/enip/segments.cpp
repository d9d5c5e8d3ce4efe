/*
 * Encodes CIP path segments by appending them to the caller's byte vector, so a path grows in call
 * order, a name before its subscripts.
 */
#include "drivers/protocols/enip/segments.h"

#include <cassert>

#include "platform/bytes/byte_writer.h"

namespace nx::enip {

void AppendSymbolSegment(std::vector<std::uint8_t>& path, std::string_view name) {
  assert(name.size() <= 0xFF);
  path.push_back(kSymbolSegment);
  path.push_back(static_cast<std::uint8_t>(name.size()));
  path.insert(path.end(), name.begin(), name.end());
  // The pad keeps the path in whole words: a three-letter name takes 2 + 3 + 1 = 6 bytes, while
  // the length byte still says 3.
  if (name.size() % 2 != 0) path.push_back(0);
}

void AppendElementSegment(std::vector<std::uint8_t>& path, std::uint16_t index) {
  if (index > 0xFF) {
    AppendElement16Segment(path, index);
    return;
  }
  path.push_back(kElement8Segment);
  path.push_back(static_cast<std::uint8_t>(index));
}

void AppendElement16Segment(std::vector<std::uint8_t>& path, std::uint16_t index) {
  bytes::ByteWriter writer(path);
  writer.u8(kElement16Segment);
  writer.u8(0);
  writer.u16le(index);
}

}  // namespace nx::enip
