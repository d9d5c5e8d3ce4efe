/*
 * Builds the request in one buffer; only the payload goes through DoubleMarkers, so the closing
 * DLE stays single and marks the end.
 */
#include "drivers/protocols/s5/as511_link.h"

namespace nx::protocols::as511 {

std::vector<std::uint8_t> RequestBuffer(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> out(std::begin(kDleAck), std::end(kDleAck));
  const std::vector<std::uint8_t> doubled = DoubleMarkers(payload);
  out.insert(out.end(), doubled.begin(), doubled.end());
  out.insert(out.end(), {kDle, kEot});
  return out;
}

}  // namespace nx::protocols::as511
