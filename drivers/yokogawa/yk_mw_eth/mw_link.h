// The MW100's link on the recorder channel's kit: one TCP connection a unit (port 34318), the
// recorder library's reply framer and matcher (the MW100's binary data with its 32-bit length),
// the unit's inter-request delay, and a state word of the start-up steps a connection owes: the
// log-in ("cc1", only once the unit has asked for it with code 501 or 502), the byte order, the
// system configuration (model, host name, serial number, modules), the clock set, measuring
// start and math start where the settings ask for them, and the channel configuration. A close
// sets the byte order and both readings pending again, and the clock set and math start owed
// again; the unit's cache is cleared as the system configuration is read again.
//
// Threads: the state word is atomic (the session's close runs on the loop); the cache is read
// and written under the driver's channel table.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "drivers/kit/channel/device_link.h"
#include "drivers/protocols/yokogawa/mw_unit.h"
#include "drivers/yokogawa/common/recorder/recorder_link.h"

namespace nx::yokogawa::yk_mw_eth {

enum MwLinkStep : std::uint32_t {
  kLoginPending = 0x0001,
  kByteOrderPending = 0x0002,
  kSystemPending = 0x0004,
  kConfigurationPending = 0x0008,
  kClockSetDone = 0x0010,
  kMeasuringStartDone = 0x0020,
  kMathStartDone = 0x0040,
  kReloadAsked = 0x0080,
};
inline constexpr std::uint32_t kReadAgain = kByteOrderPending | kSystemPending | kConfigurationPending;

struct MwLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed = recorder::RecorderLinkParts::kBindFailed;
  static constexpr bool kClosesOnNewTimeOut = true;
  static kit::LinkRules Rules(bool udp) { return recorder::RecorderLinkParts::Rules(udp); }
  // The unit's delay before each send.
  void Adjust(kit::LinkRules& rules) const { rules.interRequestDelayMs = interRequestDelayMs.load(); }
  // The log-in line never reaches the channel's diagnostics as it is.
  bool Conceals(std::span<const std::uint8_t> /*frame*/) const { return loginGoing.load(); }
  // Reads everything again on the connection there is, the start actions kept.
  void Reset();

  std::atomic<std::uint32_t> state{kReadAgain};
  std::atomic<bool> loginGoing{false};
  std::atomic<std::uint32_t> interRequestDelayMs{0};
  recorder::ReplyFormFramer framer;
  recorder::ReplyFormMatcher matcher{framer};
  recorder::RecorderSession session{state, kReadAgain, kClockSetDone | kMathStartDone};
  // Under the driver's channel table: the options the connection was made with, whether a
  // refused log-in was logged, and what the unit said.
  std::string options;
  bool loginFailureLogged = false;
  std::string errorText;  // of the last "E1" reply
  std::unique_ptr<mw::MwUnit> unit = std::make_unique<mw::MwUnit>();
};

using MwLink = kit::DeviceLink<MwLinkParts>;

}  // namespace nx::yokogawa::yk_mw_eth
