// An Ethernet Global Data producer for the EGD driver's tests: one exchange sent as a datagram
// at each Produce, its request ID counting on, through a simulator whose fault plan shapes each
// production (a production is a request of the plan, counted from 1): missing (Silent), late
// (Late), garbled (Garble), short (HangUp: the first `at` bytes), long (NoiseAfter: `noise`
// behind it), from a foreign producer (OtherStation), an older one again (StaleReply), twice
// (RepeatedReply), and packets crafted by EgdFault (OwnFault with `custom` and `value`).
#pragma once

#include <cstdint>
#include <mutex>

#include "drivers/ge/tests/sim/ge/egd_peer.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

// The crafted packets: the header's type, version or status set to `value`, or the data cut
// to `value` bytes.
enum class EgdFault : int { Type = 1, Version, Status, DataLength };

class EgdProducerCodec final : public Codec {
 public:
  // `fields` head every packet (the request ID counts on from theirs); `foreign` is the
  // producer a foreign packet names (host byte order).
  EgdProducerCodec(EgdPacketFields fields, std::uint32_t foreign) : m_fields(fields), m_foreign(foreign) {}

  void SetData(Bytes data);

  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ToOtherStation(Bytes& frame) const override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  std::mutex m_mutex;
  EgdPacketFields m_fields;
  std::uint32_t m_foreign;
  Bytes m_data;
};

class EgdProducer {
 public:
  // Bound to `address` (host byte order), sending to `to`.
  EgdProducer(std::uint32_t address, const net::Endpoint& to, EgdPacketFields fields, std::uint32_t foreign);
  bool Bound() const { return m_peer.Bound(); }

  void SetData(Bytes data) { m_codec.SetData(std::move(data)); }
  void SetPlan(FaultPlan plan) { m_simulator.SetPlan(std::move(plan)); }
  // Productions so far.
  std::uint64_t Productions() const { return m_simulator.Requests(); }

  // One production as the plan shapes it, sent before it returns (a late one after its delay).
  void Produce();

 private:
  EgdPeer m_peer;
  net::Endpoint m_to;
  EgdProducerCodec m_codec;
  Simulator m_simulator{m_codec};
};

}  // namespace nx::sim
