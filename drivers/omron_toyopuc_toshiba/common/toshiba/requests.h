// What a Toshiba request sends and what its answer fills, for both drivers: the read of a block
// record (its 32-register window part) or of a tag read alone (a string, a value that crosses its
// window), the write of a tag's value (a D bit's with the register as read right before), the
// data of a read answer into the block's data or the string's value, and a member's value from
// its block's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/protocols/toshiba/frames.h"

class CScanTag;

namespace nx::toshiba {

struct ReadPlan {
  Register reg = Register::D;
  std::uint16_t start = 0;
  std::uint16_t count = 0;  // registers, or elements
  bool elements = false;
  std::size_t dataLength = 0;  // of the answer
};
ReadPlan ReadPlanOf(const CScanTag& record);
Text ReadRequestOf(const CScanTag& record, const Dialect& dialect, int station);

// The D register of a D bit is read and written back with the bit changed.
bool WriteReadsFirst(const CScanTag& record);
// The read of the register a D bit's write changes.
Text ReadFirstRequestOf(const CScanTag& record, const Dialect& dialect, int station);
// The write of the record's value; `current`: the register read first (D bits). Nothing when
// the value cannot be sent (a contact).
std::optional<Text> WriteRequestOf(const CScanTag& record, const Dialect& dialect, int station,
                                   std::uint16_t current = 0);

// An answer's data into a block's data (a block record) or into the value of a tag read alone;
// false when they do not fill it.
bool StoreRead(CScanTag& record, const Dialect& dialect, std::string_view data);
// A member's value from its block's data.
bool DecodeFromBlock(CScanTag& record, const Dialect& dialect);

}  // namespace nx::toshiba
