/*
 * Decides whether a PLC's clock is due to be set and builds the write frame for one step of doing
 * so. The caller counts the steps from 0 and sends the next one after the last was accepted, since
 * the order matters: the PLC takes the time from the registers when SM210 goes from off to on.
 */
#include "drivers/mitsubishi/mel_eth/clock_sync.h"

#include <array>

namespace nx::mitsubishi::mel_eth {
namespace {

constexpr std::uint8_t kSmCode = 0x91;
constexpr std::uint8_t kSdCode = 0xA9;
// The special relays and registers of the PLC's clock: SM213 and SM210 cleared, the time into
// SD210-SD213, then SM210 set.
constexpr std::uint32_t kFirstRelay = 213;
constexpr std::uint32_t kClockRelay = 210;
constexpr std::uint32_t kClockRegister = 210;
constexpr std::uint16_t kClockWords = 4;
constexpr std::uint8_t kOff = 0x00;
// Bit writes in binary 3E frames pack two points to a byte with the first in the high half, so a
// single point that is on is 0x10, not 0x01.
constexpr std::uint8_t kOn = 0x10;

}  // namespace

bool IsSyncDue(const SyncSchedule& schedule, MelsecSeries series, const ClockReading& now) {
  return series == MelsecSeries::Q && kit::IsSyncDue(schedule, now);
}

melsec::McRequest SyncStepRequest(int step, const melsec::Mc3eRoute& route, const melsec::McClock& clock) {
  using melsec::McUnits;
  switch (step) {
    case 0:
      return melsec::Mc3eWrite(route, kFirstRelay, kSmCode, McUnits::Bits, 1, std::array{kOff});
    case 1:
      return melsec::Mc3eWrite(route, kClockRelay, kSmCode, McUnits::Bits, 1, std::array{kOff});
    case 2:
      return melsec::Mc3eWrite(route, kClockRegister, kSdCode, McUnits::Words, kClockWords, melsec::McClockData(clock));
    default:
      return melsec::Mc3eWrite(route, kClockRelay, kSmCode, McUnits::Bits, 1, std::array{kOn});
  }
}

}  // namespace nx::mitsubishi::mel_eth
