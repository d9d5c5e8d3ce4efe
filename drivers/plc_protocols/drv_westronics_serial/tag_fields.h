// The serial driver's fields of a scan tag record (kept in its driver area), filled from a
// checked address; where the tag is read is the family's (common/westronics/tag_placement.h).
#pragma once

#include <cstdint>

#include "drivers/plc_protocols/common/westronics/address_check.h"
#include "drivers/plc_protocols/common/westronics/tag_placement.h"
#include "drivers/plc_protocols/common/westronics/values.h"

class CScanTag;

namespace nx::westronics_serial {

// Zero bytes are the fields of a record never parsed.
struct SerialFields {
  std::uint8_t area = 0;  // the area digit
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;  // 0: read only
  std::uint8_t width = 16;         // of the register: 1, 16 or 32
  bool oneBy32Float = false;
  bool sm100Float = false;
  std::uint16_t address = 0;  // on the wire
  std::uint16_t bitMask = 0;  // a coil's bit in its byte, or a register bit in the register's value
  // The request being served: the first coil and the coils a coil read asked for.
  std::uint16_t coilStart = 0;
  std::uint16_t coilCount = 0;
  // A refused read was logged; the next good read clears it.
  bool failureLogged = false;
};

SerialFields& FieldsOf(CScanTag& record);
const SerialFields& FieldsOf(const CScanTag& record);

inline bool IsCoilArea(std::uint8_t area) { return area == 0 || area == 1; }
// Bytes of one register of the record's range.
inline unsigned RegisterBytes(const SerialFields& f) { return westronics::RegisterBytesOf(f.width); }

westronics::ValueLayout LayoutOf(const SerialFields& fields, std::uint16_t placement);

// Stores the fields of a valid address in the record and places it.
void PlaceTag(const westronics::CheckedAddress& address, int deviceNumber, CScanTag& record);

}  // namespace nx::westronics_serial
