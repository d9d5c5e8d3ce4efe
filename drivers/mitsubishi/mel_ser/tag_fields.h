// The serial MELSEC driver's fields of a scan tag: the model and device of its address, its
// number and the kind of its text. A block holds the values of one device of one server device
// from its start; its key carries the server device's number in its channel, so that two PLCs
// of one model on one line never share a block. Arrays and texts are read on their own.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/mitsubishi/mel_ser/addresses.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi {

inline constexpr int kSerialNoDriverNumber = 255;

struct MelSerialTagFields {
  std::int32_t number = 0;
  std::uint8_t model = 0;  // 0 "A Series", 1 "Q Series"
  std::uint8_t device = 0;
  StringKind stringKind = StringKind::None;

  bool ASeries() const { return model == 0; }
};

// The block key of the block of `device` starting at `blockStart`.
DWORD SerialBlockKey(int driverNumber, int device, std::int32_t blockStart);

// Fills the record's driver area, mask, array and block fields from a checked address.
void PlaceSerialTag(CScanTag& record, const SerialAddress& address, int driverNumber);

const MelSerialTagFields& SerialFieldsOf(const CScanTag& record);

// The record's bit mask, or nothing.
std::optional<std::uint32_t> SerialMaskOf(const CScanTag& record);

}  // namespace nx::mitsubishi
