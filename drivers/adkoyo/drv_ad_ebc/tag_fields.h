// The EBC driver's fields of a scan tag record: what the address check gave a tag's requests
// (its model, category, base, slot, element and data kind, the read and write codes, where its
// value lies in the module's image and the bit of a Boolean point) and whether it names the base
// controller's own slot. A GS drive's tag is a register of a block the framework reads whole.
#pragma once

#include <cstdint>

#include "drivers/adkoyo/drv_ad_ebc/addresses.h"

class CScanTag;

namespace nx::ebc {

struct EbcTagFields {
  std::int8_t model = 0;
  std::uint8_t category = 0;  // Category
  std::uint8_t base = 0;
  std::uint8_t slot = 0;
  std::uint16_t element = 0;
  std::uint8_t kind = 0;
  std::uint8_t readCode = kNoCode;
  std::uint8_t writeCode = kNoCode;
  std::uint8_t ownSlot = 0;  // "EBC:": the slot is the base controller's, by the base's format
  std::uint8_t action = 0;
  std::uint16_t byteOffset = 0;
  std::uint32_t mask = 0;        // a Boolean point's bit in the 32-bit word at byteOffset; 0: none
  std::uint16_t gsRegister = 0;  // a GS drive's parameter or status register
  std::uint8_t gsScaling = kNoScaling;
};

void PlaceTag(CScanTag& record, const EbcAddress& address, int driverNumber);

const EbcTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::ebc
