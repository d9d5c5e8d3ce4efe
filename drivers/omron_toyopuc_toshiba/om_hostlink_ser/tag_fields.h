// The Host Link driver's fields of a scan tag record: the area, word, bit or string length and
// string order. A word tag is a member of its area's block of 24 words (key: the device, the
// area code and the block number; offset: two bytes a word); strings and arrays are read on
// their own.
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"

class CScanTag;

namespace nx::omron::hostlink {

inline constexpr std::uint32_t kBlockWords = 24;
inline constexpr int kBlockBufferBytes = 48;

struct HostLinkTagFields {
  std::uint32_t word = 0;
  std::int32_t bitOrLength = -1;
  char letters[2] = {};
  char areaCode = 0;
  StringOrder order = StringOrder::None;
};

// Fills the record's driver area, mask, size and block fields.
void PlaceTag(CScanTag& record, const HostLinkAddress& address, int driverNumber);

const HostLinkTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::omron::hostlink
