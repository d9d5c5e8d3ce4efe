// What a Toyopuc serial tag keeps in its scan record once its address is parsed, and its place
// in the framework's read blocks: tags of one device and area in one 48-word window share a
// block, read with one block-read command; a device's "#" tags share its multi-point block,
// read with the multi-point register and read commands; statistics tags are answered alone.
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/multi_point_turns.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/addresses.h"

class CScanTag;

namespace nx::toyopuc::serial {

struct SerialTagFields {
  std::uint16_t word = 0;       // the word number in its area
  std::uint16_t statistic = 0;  // the statistic's number; 0: a device tag
  std::uint8_t area = 0;        // in kAreas
  ByteHalf half = ByteHalf::None;
  bool multiPoint = false;
  PointState point = PointState::Waiting;  // a multi-point block member's part in the read
};

void PlaceSerialTag(CScanTag& record, const SerialAddress& parsed, int deviceNumber);
SerialTagFields& FieldsOf(CScanTag& record);
const SerialTagFields& FieldsOf(const CScanTag& record);

// Whether a block record is a device's multi-point block.
bool IsMultiPointBlock(const CScanTag& block);

}  // namespace nx::toyopuc::serial
