// A ROC tag's fields in its scan tag record, and its place in the framework's read blocks: the
// tags of one point (point type and logical number) whose parameters end in the same window of
// the point's data (240 bytes on ROC, 220 on ROC Plus) are read with one request, from the
// lowest parameter of the block's members to the highest. A member's offset in the block is its
// offset in the point's data, so that the block's data sit at the offset of its first member.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/vallib_3/tag_fields.h"

class CScanTag;

namespace nx::roc {

struct RocTagFields {
  std::uint8_t pointType = 0;
  std::uint8_t logical = 0;
  std::uint8_t parameter = 0;
  std::uint8_t bitMask = 0;  // 0: no bit
  std::uint16_t modelFlags = 0;
  std::uint16_t offset = 0;  // in the point's data
  std::uint16_t size = 0;
  bool threeBytes = false;
  bool hasBit = false;
};

inline const RocTagFields& FieldsOf(const CScanTag& record) { return TagFields<RocTagFields>(record); }

// The record's fields and block place after a good check; `windowBytes` the block window.
void PlaceTag(CScanTag& record, const CheckedAddress& checked, const AddressRules& rules, int driverNumber,
              int windowBytes);

// What a read of a block (or of a tag on its own) asks for: the point, the first parameter and
// how many follow; nothing when the block's bytes fit no parameters of the tables.
struct ParameterRun {
  std::uint8_t pointType = 0;
  std::uint8_t logical = 0;
  std::uint8_t first = 0;
  std::uint8_t count = 0;
};
std::optional<ParameterRun> RunOf(const CScanTag& record, const AddressRules& rules);

}  // namespace nx::roc
