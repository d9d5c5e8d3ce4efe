// The MELSEC drivers' fields of a scan tag: the series, device and number of its address, its
// bit or text length and byte order, and what the engine keeps per tag. A block holds the
// values of one device of one server device from its start; its key is the server device's
// number in its channel (255 without one), the device index and the block's start. Arrays and
// texts are read on their own.
#pragma once

#include <cstdint>

#include "drivers/mitsubishi/common/melsec_address.h"

class CScanTag;

namespace nx::mitsubishi {

inline constexpr int kNoDriverNumber = 255;
inline constexpr DWORD kNoBitMask = 0xFFFFFFFFu;

struct MelsecTagFields {
  std::int32_t number = 0;
  std::int32_t blockStart = 0;
  std::int16_t bitOrLength = -1;
  std::uint8_t device = 0;
  MelsecSeries series = MelsecSeries::A;
  MelsecTextOrder textOrder = MelsecTextOrder::None;
  bool errorReported = false;
  bool wordRead = false;  // the registers of a bit write were read into the tag
};

// Fills the record's driver area, mask, array and block fields from a checked address;
// `driverNumber` is the server device's number in its channel, or kNoDriverNumber; `wide` says
// how 32-bit values of registers are grouped.
void PlaceMelsecTag(CScanTag& record, const MelsecAddress& address, int driverNumber,
                    WideGrouping wide = WideGrouping::OwnBlocks);

MelsecTagFields& MelsecFieldsOf(CScanTag& record);
const MelsecTagFields& MelsecFieldsOf(const CScanTag& record);

// The block key of a value's block.
DWORD MelsecBlockKey(int driverNumber, int device, std::int32_t blockStart);

}  // namespace nx::mitsubishi
