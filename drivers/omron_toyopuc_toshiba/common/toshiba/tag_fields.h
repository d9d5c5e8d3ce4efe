// What a Toshiba tag keeps in its scan record once its address is parsed, and its place in the
// framework's read blocks: tags of one device, one register type (I and O as X and Y) and one
// window of 32 registers share a block; a counter's or timer's element with its contact takes
// 6 bytes (value, contact, a word left as it is), any other register 2; a string is read alone.
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/common/toshiba/addresses.h"

class CScanTag;

namespace nx::toshiba {

inline constexpr std::uint32_t kBlockRegisters = 32;
inline constexpr std::uint32_t kElementBytes = 6;

struct ToshibaTagFields {
  std::uint8_t model = 0;
  std::uint16_t mask = 0xFFFF;
  std::uint8_t type = 0;  // the driver's register type
  Name name = Name::C;    // as remapped
  Name typed = Name::C;   // as the address names it (for messages)
  std::uint16_t number = 0;
  std::uint8_t bit = 0;
  StringOrder order = StringOrder::None;
  bool statusElement = false;
  // An error answer was logged for the tag; its next good request clears it.
  bool errorLogged = false;
};

void PlaceToshibaTag(CScanTag& record, const ToshibaAddress& parsed, std::size_t model, int deviceNumber);
ToshibaTagFields& FieldsOf(CScanTag& record);
const ToshibaTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::toshiba
