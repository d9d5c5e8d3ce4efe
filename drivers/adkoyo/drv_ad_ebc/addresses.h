// The address check of the EBC driver: I/O points of modules (S1:X5, B2:S3:WO4), serial port
// items (EBC:SP0.BAUD, S3:SP1.DATAIN[2][10]), the extended error bytes of Terminator I/O modules
// (S2:STS.EXT5) and the parameters and status registers of GS drives (P01.02, ST00.07). Blanks
// are ignored and letters may be of any case. The check matches the address table, checks the
// numbers and the data type, and gives the canonical text and the fields a tag's requests use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/adkoyo/drv_ad_ebc/address_table.h"

namespace nx::ebc {

struct EbcAddress {
  const AddressRow* row = nullptr;  // the matching row
  bool ebcPrefix = false;           // "EBC:": the base controller's own slot
  std::uint32_t base = 0;
  std::uint32_t slot = 0;
  std::uint32_t element = 0;  // point, word, port, channel or parameter number
  std::uint32_t rows = 0;     // 0: no array
  std::uint32_t columns = 0;
  std::uint32_t arrayBytes = 0;
  std::uint32_t byteOffset = 0;
  std::uint32_t mask = 0;             // of a Boolean point; 0 for a whole value
  std::uint8_t scaling = kNoScaling;  // a GS row's on the device's model
  std::u16string canonical;

  bool Array() const { return rows != 0; }
};

// An address check code of drivers/vallib_3/driver_hooks.h. `model` is a model index; `type` is a
// DATATYPE (-1 asks for the row's default, an array type is taken as its scalar) and leaves as the
// type the tag has; `access` is 0 read only, 1 read/write or -1 for the row's.
int CheckAddress(int model, std::u16string_view text, int& type, int& access, EbcAddress& out);

}  // namespace nx::ebc
