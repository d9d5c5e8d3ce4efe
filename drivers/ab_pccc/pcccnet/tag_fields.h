// The Ethernet PCCC driver's fields of a scan tag record, kept in the record's driver area:
// what the address check found out about the tag and what the frames need to read or write it.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/common/read_failure_log.h"
#include "drivers/protocols/pccc/file_table.h"

class CScanTag;

namespace nx::pcccnet {

struct TagFields {
  std::uint8_t model = 0;
  std::uint8_t levelMask = 0;
  bool readModifyWrite = false;
  std::uint16_t bitMask = 0;
  std::uint16_t readSize = 0;
  std::uint16_t fileTypeCode = 0;
  std::uint16_t fileNumber = 0;
  std::uint16_t element = 0;
  std::uint16_t subElementOffset = 0;
  std::uint16_t oddLength = 0;
  std::uint16_t elementSize = 0;
  std::uint16_t blockSize = 0;
  // An array of bits: the bit of its first element in the first word; -1 for other tags.
  std::int8_t bitArrayStart = -1;
  // Read failures are logged once until the tag reads again.
  ab_pccc::ReadFailureLog readFailure;
};

// Whether the record is an array of bits, read and written as the words that hold them.
bool IsBitArray(const CScanTag& record);

// The record's scan tag fields: the driver area, its block key and offset, or a read of its own
// for arrays and strings.
void PlaceTag(CScanTag& record, const pccc::PcccTableAddress& address, int dataType, int driverNumber);

const TagFields& FieldsOf(const CScanTag& record);
TagFields& FieldsOf(CScanTag& record);

}  // namespace nx::pcccnet
