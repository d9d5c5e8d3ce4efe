#include "drivers/protocols/s7/job_items.h"

#include "drivers/protocols/s7/value_coding.h"

namespace nx::protocols::s7 {
namespace {

bool IsAnalog(MemoryClass c) { return c == MemoryClass::S200AnalogInputs || c == MemoryClass::S200AnalogOutputs; }
bool IsS7CounterOrTimer(MemoryClass c) { return c == MemoryClass::Counter || c == MemoryClass::Timer; }

std::uint16_t DataBlockOf(const ItemPlace& place) {
  return AreaCode(place.memoryClass) == AreaCode(MemoryClass::DataBlock) ? place.dataBlock : 0;
}

// Counters and timers are addressed by element, every other area by bit.
std::uint32_t AddressOf(const ItemPlace& place, int bit) {
  if (IsCounterOrTimer(place.memoryClass)) return place.startByte / ElementBytes(place.memoryClass);
  return place.startByte * 8 + static_cast<std::uint32_t>(bit < 0 ? 0 : bit);
}

}  // namespace

ItemAddress ReadItemAddress(const ItemPlace& place, std::uint32_t bytes) {
  ItemAddress item{.transportSize = kAddressByte,
                   .count = static_cast<std::uint16_t>(bytes),
                   .dataBlock = DataBlockOf(place),
                   .area = AreaCode(place.memoryClass),
                   .address = AddressOf(place, -1)};
  if (IsAnalog(place.memoryClass)) {
    item.transportSize = kAddressWord;
    item.count = static_cast<std::uint16_t>(bytes / 2);
  } else if (IsCounterOrTimer(place.memoryClass)) {
    item.transportSize = item.area;
    item.count = static_cast<std::uint16_t>(bytes / ElementBytes(place.memoryClass));
  }
  return item;
}

WriteItem WriteItemOf(const ItemPlace& place, DATATYPE type, int bit, std::vector<std::uint8_t> value) {
  WriteItem item;
  const bool isBit = type == DATATYPE_BOOLEAN;
  item.address = ReadItemAddress(place, static_cast<std::uint32_t>(value.size()));
  item.address.address = AddressOf(place, isBit ? bit : -1);
  if (isBit) {
    item.address.transportSize = kAddressBit;
    item.address.count = 1;
  } else if (IsCounterOrTimer(place.memoryClass)) {
    item.address.count = 1;
  }
  item.dataTransportSize = isBit ? kDataBit : IsS7CounterOrTimer(place.memoryClass) ? kDataOctets : kDataBytes;
  item.lengthField = WriteLengthField(type, place.memoryClass, value.size(), false);
  item.value = std::move(value);
  return item;
}

}  // namespace nx::protocols::s7
