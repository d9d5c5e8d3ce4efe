// The memory types of the 505 Ethernet driver, searched in table order by name in any case:
// the word, discrete, drum and timer types, the loop and alarm variables (numbered by their
// loop or alarm) and the force lists, which take no number. Each has its numbers, the protocol
// data-type code its requests carry, its default data type and access, and its bit form.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::ti505 {

enum class EthernetBitForm : std::uint8_t { None, Bit, DrumStep };

struct EthernetMemoryType {
  std::u16string_view name;
  std::uint32_t low;
  std::uint32_t high;
  std::uint8_t code;  // the protocol data-type code
  DATATYPE defaultType;
  bool readOnly;
  EthernetBitForm bit;
};

std::span<const EthernetMemoryType> EthernetMemoryTypes();
// The first row of the name in any case; null for none.
const EthernetMemoryType* FindEthernetMemoryType(std::u16string_view name);

// The rows of the table by what the rules tell apart.
bool IsForceList(const EthernetMemoryType& type);
bool IsDiscrete(const EthernetMemoryType& type);  // X, Y, C, CR: bits of packed words
// The loop and alarm flag words whose bits follow the loop and alarm bit order.
bool IsLoopAlarmFlags(const EthernetMemoryType& type);
// The rows after the word, discrete, drum and timer types.
bool IsLoopOrAlarm(const EthernetMemoryType& type);

}  // namespace nx::ti505
