/*
 * Computes the start, length and reply size of a 3964R request from a parsed address and its data
 * size.
 */
#include "drivers/siemens/s5_common/request_geometry.h"

namespace nx::s5 {
namespace {

bool TimerWordArray(const S5Address& a) { return a.array && (a.area == S5Area::Timers || a.format == S5Format::KT); }

bool CountedInBytes(S5Area area) { return area == S5Area::Inputs || area == S5Area::Outputs || area == S5Area::Flags; }

}  // namespace

// Turns block and offset back into an address number: data word 70 is block 1, offset 12, thus 64
// + 12 / 2 = 70. The factors 64, 32 and 128 must match the 3964R block sizes in PlaceInBlock.
std::uint8_t RequestStart(const S5Address& address, bool ownNumber) {
  if (ownNumber) return static_cast<std::uint8_t>(address.number);
  switch (address.area) {
    case S5Area::DataBlocks:
    case S5Area::ExtendedDataBlocks:
      return static_cast<std::uint8_t>(address.blockIndex * 64 + address.offset / 2);
    case S5Area::Timers:
    case S5Area::Counters:
      return static_cast<std::uint8_t>(address.blockIndex * 32 + address.offset / 2);
    default:
      return static_cast<std::uint8_t>(address.blockIndex * 128 + address.offset);
  }
}

std::uint16_t RequestLength(const S5Address& address, std::uint32_t dataSize) {
  // Ten timers have a data size of 40: 10 words are requested and the reply brings 20 bytes.
  if (TimerWordArray(address)) return static_cast<std::uint16_t>(dataSize / 4);
  return static_cast<std::uint16_t>(CountedInBytes(address.area) ? dataSize : dataSize / 2);
}

std::size_t ReplyDataBytes(const S5Address& address, std::uint32_t dataSize) {
  return TimerWordArray(address) ? dataSize / 2 : dataSize;
}

}  // namespace nx::s5
