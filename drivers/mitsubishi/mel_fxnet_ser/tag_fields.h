// The FX Net driver's fields of a scan tag: the model and device of its address and whether it
// is a 32-bit counter. A block holds the points of one device of one server device from its
// first point; its key carries the server device's number in its channel and the device, so
// that two PLCs of one model on one line never share a block. The block's start is the key's
// low 16 bits; a bit-offset block (read one character a point) counts its offsets in bits.
#pragma once

#include <cstdint>

#include "drivers/mitsubishi/mel_fxnet_ser/addresses.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi {

// The key's device number where a tag has no device.
inline constexpr int kFxNetNoDriverNumber = 0xFFF;

struct FxNetTagFields {
  std::uint8_t model = 0;
  FxDevice device = FxDevice::X;
  bool longCounter = false;
};

DWORD FxNetBlockKey(int driverNumber, FxDevice device, std::int32_t blockStart);

// Fills the record's driver area, mask and block fields from a checked address.
void PlaceFxNetTag(CScanTag& record, const FxNetAddress& address, int model, int driverNumber);

const FxNetTagFields& FxNetFieldsOf(const CScanTag& record);

}  // namespace nx::mitsubishi
