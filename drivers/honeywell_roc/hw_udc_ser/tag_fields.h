// The UDC serial driver's fields of a scan tag record (kept in its driver area), filled from an
// analysed address, and where the tag is read: an array on its own, a coil or register in its
// area's block of the device, a group value in a block of its own. Block keys carry the device
// (high 8 bits), the area code (next 8) and the block's start (low 16).
#pragma once

#include <cstdint>

#include "drivers/honeywell_roc/hw_udc_ser/address.h"
#include "drivers/protocols/common/word_order.h"

class CScanTag;

namespace nx::udc_ser {

// Zero bytes are the fields of a record never parsed.
struct UdcSerFields {
  std::uint8_t area = 0;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;  // 0: read only
  bool zeroBased = false;
  bool firstWordLow = false;
  bool readBeforeWrite = false;  // a register bit: the register is read, then written back
  std::uint16_t address = 0;     // the wire address, or a group's index
  std::uint16_t bitMask = 0;     // a register bit, in the register's value; 0 without one
  // The request being served: the first coil and the coils a coil read asked for, and the
  // byte count its reply must carry.
  std::uint16_t coilStart = 0;
  std::uint16_t coilCount = 0;
  std::uint16_t expectedBytes = 0;
};

UdcSerFields& FieldsOf(CScanTag& record);
const UdcSerFields& FieldsOf(const CScanTag& record);

inline bool IsCoilArea(std::uint8_t area) { return area == kOutputCoilsArea || area == kInputCoilsArea; }
inline bool IsGroupArea(std::uint8_t area) { return area >= kGroupWordArea; }
inline bool IsFloatGroup(std::uint8_t area) { return area >= kGroupFloatArea; }
// The group number of a group area.
inline std::uint8_t GroupOf(std::uint8_t area) {
  return static_cast<std::uint8_t>(area - (IsFloatGroup(area) ? kGroupFloatArea : kGroupWordArea));
}

// The order of 32-bit values of the record: each register high byte first, the first word as
// the device's setting says.
protocols::WordOrder OrderOf(const UdcSerFields& fields);

// Stores the fields of a valid address in the record and places it.
void PlaceTag(const SerialAddress& address, bool firstWordLow, bool zeroBased, int deviceNumber, CScanTag& record);

}  // namespace nx::udc_ser
