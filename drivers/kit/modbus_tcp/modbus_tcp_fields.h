// The Modbus fields of a scan tag record that a Modbus TCP channel object serves: what the
// driver's address parser found out about the tag, and the parameter words the channel object
// leaves there while it serves the request. Kept in the record's driver area.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/modbus/words.h"

class CScanTag;

namespace nx::modbus {

// Areas as the request codes number them.
enum class TcpArea : std::uint8_t { OutputCoils = 0, InputCoils = 1, HoldingRegisters = 2, InputRegisters = 3 };

inline bool IsCoilArea(TcpArea area) { return area == TcpArea::OutputCoils || area == TcpArea::InputCoils; }

// The digit that leads an area's addresses as users write them (0, 1, 3 and 4), which also
// numbers the areas in block keys and in the ranges that messages show; nothing for a digit that
// names no area.
std::optional<TcpArea> AreaOfDigit(unsigned digit);
unsigned AreaDigit(TcpArea area);

// Zero bytes are the fields of a record never parsed.
struct ModbusTcpFields {
  TcpArea area = TcpArea::OutputCoils;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint8_t unitId = 0;
  std::uint16_t address = 0;        // the tag's first register or coil, from 0
  std::uint16_t bitMask = 0;        // a bit of a register, in the register's value; 0: the whole register
  bool lowByteFirst = false;        // registers hold their low byte first
  bool firstWordLow = false;        // 32-bit values keep their low word in the first register
  bool firstDwordLow = false;       // 64-bit values keep their low double word first
  bool addressBaseOne = false;      // addresses in messages are shown one higher
  bool readBeforeBitWrite = false;  // a bit write reads its register first
  bool exceptionReported = false;   // an exception was logged; cleared by the next good reply
  bool booleanAsFloat = false;      // a Boolean held in registers as a 32-bit float
  bool byteTag = false;             // one byte of a register
  bool lowByte = false;             // byteTag: the register's low byte
  bool scaledFloat = false;         // a Float held as a signed register in tenths
  // Parameter words of the request being served.
  std::uint16_t expectedBytes = 0;
  std::uint16_t start = 0;
  std::uint16_t count = 0;
  std::uint16_t registerValue = 0;  // the register value a bit or byte write sent
};

ModbusTcpFields& TcpFieldsOf(CScanTag& record);
const ModbusTcpFields& TcpFieldsOf(const CScanTag& record);

// The byte and word order of the record's values.
inline WordOrder TcpWordOrder(const ModbusTcpFields& fields) {
  return WordOrderOf(!fields.lowByteFirst, fields.firstWordLow, fields.firstDwordLow);
}

}  // namespace nx::modbus
