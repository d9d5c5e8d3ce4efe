// A fake SNMP agent: each request (an SNMPv1 or v2c message) is answered with a GetResponse of
// the request's version, community and request ID and one binding, sysDescr.0 = "fake agent",
// unless the agent is told to answer wrongly: with another request ID, a first octet other
// than 0x30, a version of two octets, or not at all; it can also answer SNMPv1 only. Requests
// that are no SNMP message go unanswered. Over TCP requests are cut by their outer SEQUENCE.
// The value can be made of `valueOctets` octets 'x' instead, and the binding repeated, for long
// answers; a fault plan's WrongSequence moves the answer's request ID on.
#pragma once

#include <atomic>
#include <cstdint>

#include "tests/sim/codec.h"

namespace nx::sim {

class SnmpAgentCodec final : public Codec {
 public:
  enum class Reply : int { Right, WrongId, NotASequence, TwoOctetVersion, Silent };

  std::atomic<Reply> reply{Reply::Right};
  std::atomic<bool> v1Only{false};
  // 0: the value is "fake agent".
  std::atomic<std::size_t> valueOctets{0};
  std::atomic<std::size_t> bindingCopies{1};

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;

 private:
  Bytes Response(const Bytes& version, const Bytes& community, std::uint32_t requestId) const;
};

// The length of the SNMP message at the head of `input` (its outer SEQUENCE), once it has all
// arrived; 0 while more is needed.
std::size_t SnmpMessageLength(std::span<const std::uint8_t> input);

// The version, community and request ID of an SNMP request, read with the discovery's codec.
struct SnmpRequestSeen {
  bool decoded = false;
  int version = 0;
  Bytes community;
  std::uint32_t requestId = 0;
};
SnmpRequestSeen ReadSnmpRequest(std::span<const std::uint8_t> request);

}  // namespace nx::sim
