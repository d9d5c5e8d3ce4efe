// An SNMP agent for the fault cases (tests/sim/fault_cases.h): each GetRequest (SNMPv1 or
// v2c) is answered with a GetResponse of its version, community and request ID that gives every
// name asked an INTEGER: kValueName the value the test sets, kCounterName the count of requests
// served (so that an answer to an older request reads lower), any other name 0. Over TCP
// requests are cut by their outer SEQUENCE.
//
// For the fault plan: the sequence number is the request ID, and an answer moved to another ID
// carries kPoisoned in every binding; a "bad check" is an outer length one more than the
// message holds (SNMP has no check code); its own fault kFewerBindings leaves the last binding
// out of the answer.
//
//   sim::CountingSnmpAgent agent;
//   sim::Simulator simulator(agent);
//   sim::UdpServer server(simulator, sim::TestLoopbackAddress());
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class CountingSnmpAgent final : public Codec {
 public:
  static constexpr int kFewerBindings = 1;
  static constexpr std::int32_t kPoisoned = 0xEEEE;
  static constexpr std::array<std::uint32_t, 9> kValueName{1, 3, 6, 1, 4, 1, 55555, 1, 0};
  static constexpr std::array<std::uint32_t, 9> kCounterName{1, 3, 6, 1, 4, 1, 55555, 2, 0};

  void SetValue(std::int32_t value) { m_value = value; }

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  std::atomic<std::int32_t> m_value{0};
  std::atomic<std::int32_t> m_served{0};
};

}  // namespace nx::sim
