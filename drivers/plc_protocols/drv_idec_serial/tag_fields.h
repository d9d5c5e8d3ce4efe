// The Idec driver's fields of a scan tag: its model and operands, and how its link reads it:
// the read's kind, its area (the ENQ link's operand character, an echo link's area or bank
// character), the unit of its block (a word, byte, register or element) and how a unit becomes
// the element address a frame sends. A block's key carries the server device, the operand read
// and the area's bank, so that only tags of one operand, device and block share a read.
#pragma once

#include <cstdint>

#include "drivers/plc_protocols/drv_idec_serial/addresses.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::idec {

// The key's device number of a tag without a server device.
inline constexpr int kNoDriverNumber = 0x3FF;

enum class ReadKind : std::uint8_t {
  Enq,         // the ENQ link's read
  Text,        // the ENQ link's read of a DS text, on its own
  LinkByte,    // a byte (bits, a status byte; on Micro1 a counter's or timer's word)
  LinkWord,    // words by byte address ("1", model, area, address, count)
  LinkPreset,  // a counter's or timer's preset
  LinkLong,    // the Fa3s-cp12's long form
};

struct IdecTagFields {
  Model model = Model::Micro1;
  Operand operand = Operand::I;
  Operand readOperand = Operand::I;
  ReadKind kind = ReadKind::Enq;
  char area = 0;
  char code[2] = {0, 0};  // the long form's operand code
  std::uint8_t bit = kNoBit;
  std::uint8_t unitBytes = 2;
  std::uint8_t bitOffset = 0;  // IW, QW, MW, RW: the value's first bit in its first word
  std::uint16_t number = 0;
  std::uint16_t unit = 0;   // the tag's own unit
  std::uint16_t scale = 1;  // element address = unit x scale + base
  std::int16_t base = 0;
  std::uint16_t bitAddress = 0;  // the echo links' bit writes
  bool complained = false;       // a refusal or a bad address was logged for the tag
};

// Fills the record's fields, mask and block placement from a checked address.
void PlaceTag(CScanTag& record, const IdecAddress& address, int driverNumber);

const IdecTagFields& FieldsOf(const CScanTag& record);

// The element address of a unit.
inline int ElementOf(const IdecTagFields& f, int unit) { return unit * f.scale + f.base; }

}  // namespace nx::idec
