// The EtherNet/IP side of a PC that controllers send PCCC commands to: List Services, Register
// and UnRegister Session, and Send RR Data carrying the CIP Execute PCCC service (0x4B at the
// PCCC object, class 0x67 instance 1) with its requestor ID and the PCCC command. One request
// frame's answer: the reply (none for a few requests) and whether the connection is then
// closed. A malformed request (a length past what came, a data item too short for its
// command) is answered with status 3 and closed. Pure code: the PCCC command itself is the
// caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/protocols/enip/encapsulation.h"

namespace nx::enip {

inline constexpr std::uint8_t kExecutePccc = 0x4B;
inline constexpr std::uint16_t kPcccClass = 0x67;
// The service bits List Services names: CIP encapsulation over TCP.
inline constexpr std::uint16_t kCommunicationsCapability = 0x0020;

// A PCCC command's STS and read data.
struct PcccOutcome {
  std::uint8_t sts = 0;
  std::vector<std::uint8_t> data;
};
using PcccExecutor =
    std::function<PcccOutcome(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters)>;

struct TargetAnswer {
  std::vector<std::uint8_t> reply;  // empty: nothing is sent
  bool close = false;
};

// `frame` is one whole request as received (its header's length may state more than came:
// then it is malformed); `newSession` the handle a Register Session gets.
TargetAnswer AnswerPcccTarget(std::span<const std::uint8_t> frame, std::uint32_t newSession,
                              const PcccExecutor& execute);

}  // namespace nx::enip
