// The GE Ethernet driver's fields of a scan tag record: the memory, segment selectors and
// offset its requests carry, its block of the device's block size (string forms: blocks of 128
// registers; system variables: one block of a service's reply), and what a read or write of it
// keeps between requests (the word a bit write builds, whether a value was read). A block's key
// is ((memory type + 1 | device number << 5) << 16 | block number), its second key the program
// block's index + 1 (0: none), so that blocks of two program blocks never share data.
#pragma once

#include <cstdint>

#include "drivers/ge/common/addressing/ge_address.h"

class CScanTag;

namespace nx::ge::srtp {

inline constexpr std::uint16_t kNoProgramBlock = 0xFFFF;
inline constexpr std::uint32_t kStringBlockBytes = 256;

struct GeSrtpTagFields {
  std::int8_t memoryType = 0;
  std::uint8_t wordSelector = 0;  // a system variable's service code
  std::uint8_t bitSelector = 0;
  bool discrete = false;
  bool highByteFirst = false;  // of a string: the two bytes of each register swapped
  bool systemVariable = false;
  bool readDone = false;  // a value of the tag was read, or read before a write
  bool errorLogged = false;
  std::uint16_t offset = 0;        // bits of discrete memory, registers of word memory
  std::uint16_t blockSize = 0;     // bytes
  std::uint16_t stringLength = 0;  // bytes
  std::uint16_t programBlock = kNoProgramBlock;
  std::uint16_t writeWord = 0;  // the word a bit write of word memory builds
  std::uint16_t mask = 0;       // a system variable's mask
  std::uint8_t shift = 0;       // a system variable's shift
  std::uint8_t byteOffset = 0;  // a system variable's place in its reply
  // A published variable: its address and the table version it came from, its controller type
  // code (kSymbolNotLookedUp before a lookup), length, bit number and whether it is of bits.
  bool symbolic = false;
  bool symbolBits = false;
  std::uint8_t symbolType = 0;
  std::uint8_t symbolBit = 0;
  std::uint16_t symbolLength = 0;
  std::int32_t symbolAddress = 0;  // kNoSymbolAddress: none
  std::uint32_t symbolVersion = 0;
};

inline constexpr std::int32_t kNoSymbolAddress = -1;
inline constexpr std::uint8_t kSymbolNotLookedUp = 255;

// Fills the record's driver area, bit mask and block fields; false for a program-block name on
// a memory other than L or a program-block table that cannot grow (`programBlock`: the name's
// index, kNoProgramBlock when it has none).
void PlaceGeTag(CScanTag& record, const _tagGEADDRESS& address, int driverNumber, std::uint16_t programBlock);

GeSrtpTagFields& GeFieldsOf(CScanTag& record);
const GeSrtpTagFields& GeFieldsOf(const CScanTag& record);

// The block number a block record's key carries.
std::uint16_t BlockNumberOf(const CScanTag& record);

}  // namespace nx::ge::srtp
