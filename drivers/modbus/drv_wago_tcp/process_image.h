// Where a coupler's modules sit in its process image: for each slot, the input and output
// coils and the input and holding registers its channels, status and control registers take,
// numbered from 1 in slot order as the generated tags address them.
#pragma once

#include <array>

#include "drivers/modbus/drv_wago_tcp/catalogue.h"

namespace nx::wago {

struct ImageSpan {
  int first = 0;
  int count = 0;
  bool Holds(long number) const { return number >= first && number < first + count; }
};

struct SlotImage {
  ImageSpan inputCoils;
  ImageSpan outputCoils;
  ImageSpan inputRegisters;
  ImageSpan holdingRegisters;
};

// A serial interface module whose bytes are tags of their own (not Words).
inline bool HasByteTags(const ModuleRecord& module) {
  return IsSerialModule(module.index) && module.inputType == DATATYPE_BYTE;
}

std::array<SlotImage, kSlotCount> LayOutImage(const SlotList& slots);

}  // namespace nx::wago
