#include "drivers/protocols/s7/memory_areas.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::uint8_t kAreaCodes[kMemoryClassCount] = {0x04, 0x05, 0x06, 0x07, 0x1C, 0x1D, 0x1E, 0x1F,
                                                        0x20, 0x80, 0x80, 0x81, 0x82, 0x83, 0x84, 0x84};

}  // namespace

std::uint8_t AreaCode(MemoryClass memoryClass) { return kAreaCodes[static_cast<int>(memoryClass) % kMemoryClassCount]; }

std::uint32_t ElementBytes(MemoryClass memoryClass) {
  switch (memoryClass) {
    case MemoryClass::Counter:
    case MemoryClass::Timer:
      return 2;
    case MemoryClass::S200Counter:
      return 3;
    case MemoryClass::S200Timer:
    case MemoryClass::S200HighSpeed:
      return 5;
    default:
      return 1;
  }
}

bool IsCounterOrTimer(MemoryClass memoryClass) {
  return memoryClass >= MemoryClass::Counter && memoryClass <= MemoryClass::S200HighSpeed;
}

bool HasStatusByte(MemoryClass memoryClass) {
  return memoryClass >= MemoryClass::S200Counter && memoryClass <= MemoryClass::S200HighSpeed;
}

bool IsRightByte(ValueFormat format) { return format == ValueFormat::RightByte || format == ValueFormat::RightByteKr; }

}  // namespace nx::protocols::s7
