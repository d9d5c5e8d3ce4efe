// A CX tag's fields in its scan tag (CxTagFields) and where it is read. The measured data,
// alarm set points, loop parameters and set points, loop numbers and modes, ramp rates and the
// digital status are members of read blocks keyed by the device, the request type and the
// block's first record (records of a channel's or loop's data number, of a channel or of a
// loop); every other tag is read on its own with its request type's data length.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/yokogawa/yk_cx_eth/addresses.h"

class CScanTag;

namespace nx::yokogawa::yk_cx_eth {

struct CxTagFields {
  std::int16_t model = 0;
  std::int16_t kind = 0;
  std::int16_t channelItem = 0;
  std::int16_t loopItem = 0;
  std::int16_t valueItem = 0;
  std::int16_t pidItem = 0;
  std::int16_t itemNumber = 0;
  std::int16_t pidNumber = 0;
  std::int16_t request = 0;
  std::int16_t writeCommand = 0;
  std::int16_t offset = 0;  // of the value in the tag's record
  std::int32_t number = 0;
  std::int32_t dataNumber = 0;
  bool errorReported = false;
};

// The records of a request type read in blocks; nothing for one read on its own.
struct BlockShape {
  std::uint32_t recordBytes = 0;
  std::uint32_t recordsPerBlock = 1;
};
std::optional<BlockShape> BlockShapeOf(int request);

// The record's fields and block place; `deviceNumber` is the device's number in its channel.
void PlaceCxTag(CScanTag& record, const CxAddress& address, int deviceNumber);

const CxTagFields& CxFieldsOf(const CScanTag& record);

}  // namespace nx::yokogawa::yk_cx_eth
