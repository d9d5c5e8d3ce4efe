#include "drivers/modbus/drv_wago_tcp/process_image.h"

#include <algorithm>

namespace nx::wago {
namespace {

// Status (or control) registers, then each analog channel's share of the module's words.
int Registers(int digital, int analog, int statusRegisters, int words) {
  const int status = std::min(statusRegisters, digital + analog);
  return status + (analog > 0 ? analog * (words / analog) : 0);
}

SlotImage SizesOf(const ModuleRecord& module) {
  SlotImage image;
  if (module.Empty()) return image;
  if (HasByteTags(module)) {
    const int registers = IsFiveByteSerialModule(module.index) ? 3 : 2;
    image.inputRegisters.count = registers;
    image.holdingRegisters.count = registers;
    return image;
  }
  const ModuleCounts& c = module.counts;
  image.inputCoils.count = c.digitalInputs;
  image.outputCoils.count = c.digitalOutputs;
  image.inputRegisters.count = Registers(c.digitalInputs, c.analogInputs, c.statusRegisters, c.inputWords);
  image.holdingRegisters.count = Registers(c.digitalOutputs, c.analogOutputs, c.controlRegisters, c.outputWords);
  return image;
}

}  // namespace

std::array<SlotImage, kSlotCount> LayOutImage(const SlotList& slots) {
  std::array<SlotImage, kSlotCount> layout;
  SlotImage next{{1, 0}, {1, 0}, {1, 0}, {1, 0}};
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    SlotImage image = SizesOf(slots[slot]);
    for (auto span :
         {&SlotImage::inputCoils, &SlotImage::outputCoils, &SlotImage::inputRegisters, &SlotImage::holdingRegisters}) {
      (image.*span).first = (next.*span).first;
      (next.*span).first += (image.*span).count;
    }
    layout[slot] = image;
  }
  return layout;
}

}  // namespace nx::wago
