// A recorder tag's fields in its scan tag: what the address names, kept in the driver area
// (RecorderTagFields), and where it is read. Channel values and alarm setpoints are members of
// read blocks: their block key carries the device, the prefix and suffix kinds and the block
// number, so that a block holds the records of up to 560 consecutive channels of one suffix;
// every other tag is served on its own with its block kind's data length. The key is
// ((device * 16 + prefix kind) * 16 + suffix kind) * 1024 + the block's first record.
#pragma once

#include <cstdint>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/addresses.h"

class CScanTag;

namespace nx::yokogawa::recorder {

struct RecorderTagFields {
  std::int16_t model = 0;
  std::int16_t prefixKind = 0;
  std::int16_t suffixKind = 0;
  std::int16_t subKind = 0;
  std::int16_t blockKind = 0;
  std::int16_t writeCommand = 0;
  std::int16_t position = 0;
  std::int16_t suffixNumber = 0;
  std::int32_t number = 0;  // the channel, item or message number
  std::int32_t group = 0;
  bool errorReported = false;
  bool secondStepPending = false;  // an "SG" write waits for its second command
};

// The record's fields and block place; `deviceNumber` is the device's number in its channel
// (-1 without a device).
void PlaceRecorderTag(CScanTag& record, const AddressTables& tables, const RecorderAddress& address, int deviceNumber);

// The first and last channel a read of the record asks for: a block's from its key and length
// (records of `recordBytes`), a tag's own.
struct ChannelSpan {
  int first = 0;
  int last = 0;
};
ChannelSpan ChannelSpanOf(const CScanTag& record, int recordBytes);

const RecorderTagFields& RecorderFieldsOf(const CScanTag& record);
RecorderTagFields& RecorderFieldsOf(CScanTag& record);

}  // namespace nx::yokogawa::recorder
