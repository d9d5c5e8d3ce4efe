// What a Toyopuc Ethernet tag keeps in its scan record once its address is parsed, and its
// place in the framework's read blocks: tags of one device, program number, area, 512-byte
// window and bank (or extension range) share a block, read with one command of at most that
// window; every "#" tag of a device and program number shares the device's multi-point block
// (those of extension ranges a second one), read in multi-point frames; arrays and statistics
// tags are read on their own.
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/multi_point_turns.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/addresses.h"
#include "drivers/protocols/toyopuc/binary_frames.h"

class CScanTag;

namespace nx::toyopuc::eth {

struct ToyopucTagFields {
  std::uint16_t byteAddress = 0;
  std::uint16_t bank = 0;          // 0: no bank area
  std::uint16_t mask = 0;          // a Boolean's bit; 0: none
  std::uint16_t bitAddress = 0;    // a PC2 bit area's Boolean
  std::uint16_t spannedBytes = 0;  // a Boolean array's
  std::uint16_t statistic = 0;     // the statistic's number; 0: a device tag
  std::uint8_t program = 0;
  std::uint8_t firstBit = 0;   // a Boolean array's
  std::uint8_t bitOfWord = 0;  // a Boolean bit of a word, plus one; 0: none
  bool bitArea = false;
  bool multiPoint = false;
  PointState point = PointState::Waiting;  // a multi-point block member's part in the read

  MemorySpot Spot() const { return {.byteAddress = byteAddress, .program = program, .bank = bank}; }
  bool BitOfWord() const { return bitOfWord != 0; }
  unsigned BitInByte() const;  // of a bit area's Boolean
};

void PlaceToyopucTag(CScanTag& record, const ToyopucAddress& parsed, int deviceNumber);
ToyopucTagFields& FieldsOf(CScanTag& record);
const ToyopucTagFields& FieldsOf(const CScanTag& record);

// Whether a block record is a device's multi-point block.
bool IsMultiPointBlock(const CScanTag& block);

}  // namespace nx::toyopuc::eth
