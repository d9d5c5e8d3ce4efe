/*
 * Computes a single check by building a table for the model and using it once.
 */
#include "platform/bytes/crc.h"

namespace nx::bytes {

std::uint32_t ComputeCrc(const CrcModel& model, std::span<const std::uint8_t> bytes) {
  // CrcTable shifts by width - 8 and width - 1, so other widths must not reach it. A 0 can also be
  // a genuine check value.
  if (model.width < 8 || model.width > 32) return 0;
  return CrcTable(model).Compute(bytes);
}

}  // namespace nx::bytes
