// Tag addresses of the UDC controllers: the HC900 grammar and analysis (hc900_common/address.h)
// on the UDC's smaller map: typed from 1, eight coils of each kind, registers 56 and 57 typed as
// they go on the wire, no arrays, BCD or float Booleans; bits of holding registers written back
// with function 6, 16-bit values always with function 6.
//
// Blocks never span the gaps of the controller's register map: each register belongs to a zone
// of the map, and a block holds registers of one zone only. Above register 10240 a block is four
// registers; the set-point programmer's Run and Hold registers (7693, 7694) are never read.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/honeywell_roc/hc900_common/address.h"
#include "platform/win/types.h"

namespace nx::udc {

// The zone of a register as the user numbers it (from 1, registers 56 and 57 as they are), in
// the table whose zones start at `base`.
std::uint32_t RegisterZone(std::uint32_t base, std::uint32_t number);

struct UdcAddress {
  hc900::AnalysedAddress analysed;
  std::uint32_t zone = 0;        // of the block key: a coil table's digit, or a register zone
  bool specialRegister = false;  // completed without a request
};

struct UdcBlocks {
  DWORD internal = 22;
  DWORD holding = 22;
};

UdcAddress AnalyseUdcAddress(std::u16string_view text, const UdcBlocks& blocks, int dataType, int access);

}  // namespace nx::udc
