// The FX programming-port driver's fields of a scan tag: the controller and device of its
// address, the kind of its text, its own byte address and the force address of its bit. A block
// holds up to 62 bytes of one server device's memory from its start; its key carries the server
// device's number in its channel, so that two PLCs of one model on one line never share a block.
// (The file registers' blocks start at multiples of 62 bytes, which no other device's do.)
#pragma once

#include <cstdint>

#include "drivers/mitsubishi/mel_fx_ser/addresses.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi::fx_ser {

// The key's device number of a tag without a server device.
inline constexpr int kNoDriverNumber = 0xFFFF;

struct FxTagFields {
  std::uint32_t byteAddress = 0;   // the value's own (texts)
  std::uint16_t forceAddress = 0;  // bit devices
  FxController controller = FxController::FX;
  FxDevice device = FxDevice::X;
  StringKind stringKind = StringKind::None;
};

// Fills the record's driver area, mask and block fields from a checked address.
void PlaceFxTag(CScanTag& record, const FxAddress& address, int driverNumber);

const FxTagFields& FxFieldsOf(const CScanTag& record);

// The byte address a read or write of the record goes to, in the port's frames: the record's
// own for a text, else its block's start and its offset (file registers above 60000h).
std::uint32_t FxFrameAddress(const CScanTag& record);

}  // namespace nx::mitsubishi::fx_ser
