// The message that reports a failing counter, chosen by the status of its value: most go to
// the event log, the negative-calculation ones only to the debugger output.
#pragma once

#include <cstdint>

namespace nx::sysmon {

inline constexpr std::uint32_t kNoStatus = 0xFFFFFFFFu;

enum CounterMessageId : std::uint32_t {
  kMsgNoMachine = 2500,
  kMsgNoObject = 2501,
  kMsgNoInstance = 2502,
  kMsgNoCounter = 2503,
  kMsgInvalidData = 2504,
  kMsgNegativeDenominator = 2505,
  kMsgNegativeTimebase = 2506,
  kMsgNegativeValue = 2507,
  kMsgNotValid = 2508,
  kMsgOtherError = 2509,
};

struct CounterMessage {
  CounterMessageId id;
  bool logged;      // to the event log; otherwise only to the debugger output
  bool withStatus;  // the status follows the item text
};

CounterMessage CounterMessageFor(std::uint32_t status);

}  // namespace nx::sysmon
