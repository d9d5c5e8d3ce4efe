#include "drivers/ab_pccc/serlink/rtc_writes.h"

#include <algorithm>

#include "common/values/datatype.h"

namespace nx::serlink {

std::size_t RtcValueWidth(int dataType) {
  switch (dataType) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return 4;
    default:
      return 2;
  }
}

RtcWrites::Clock& RtcWrites::Of(CDevice* device, std::uint16_t instance) {
  for (Clock& clock : m_clocks) {
    if (clock.device == device && clock.instance == instance) return clock;
  }
  m_clocks.push_back({.device = device, .instance = instance});
  return m_clocks.back();
}

const RtcWrites::Clock* RtcWrites::Find(CDevice* device, std::uint16_t instance) const {
  for (const Clock& clock : m_clocks) {
    if (clock.device == device && clock.instance == instance) return &clock;
  }
  return nullptr;
}

void RtcWrites::ClearIfStale(Clock& clock) {
  if (!clock.stale) return;
  clock.pending.fill(0);
  clock.marks.fill(0);
  clock.stale = false;
}

bool RtcWrites::Merge(Clock& clock, const pccc::PcccAddress& address, int dataType, const pccc::PcccValue& value,
                      const pccc::PcccDialect& dialect) {
  ClearIfStale(clock);
  const std::size_t width = RtcValueWidth(dataType);
  if (address.subElementOffset + width > kRtcBytes) return false;
  if (!pccc::StoreTagValue(address, dataType, value, clock.pending, dialect)) return false;
  std::fill_n(clock.marks.begin() + address.subElementOffset, width, 0xFF);
  return true;
}

std::size_t RtcWrites::Build(Clock& clock, const pccc::MessageHeader& header, const pccc::PcccAddress& address,
                             std::span<const std::uint8_t> lastRead, std::span<std::uint8_t> out) {
  const std::size_t length = pccc::BuildRtcWrite(header, address, clock.pending, clock.marks, lastRead, out);
  clock.stale = true;
  return length;
}

void RtcWrites::Written(Clock& clock) { ClearIfStale(clock); }

std::array<std::uint8_t, kRtcBytes> RtcWrites::View(const Clock& clock, std::span<const std::uint8_t> lastRead) {
  std::array<std::uint8_t, kRtcBytes> view{};
  for (std::size_t i = 0; i < kRtcBytes; ++i) {
    view[i] = clock.marks[i] == 0xFF || i >= lastRead.size() ? clock.pending[i] : lastRead[i];
  }
  return view;
}

}  // namespace nx::serlink
