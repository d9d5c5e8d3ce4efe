// A simulated communication module of a Triconex controller, a Tricon or a Trident, on
// tests/sim: it takes a subscription (the bins and the period) and answers it with a first
// update of the subscribed bins; it carries out write messages on its bins and answers each
// with a write response (its code and sub reason set by the test). The updates a real module
// pushes at its period are sent by the test (`UpdateFrames`, through the server's
// SendToLastSender), so that a test decides when the module falls silent. The fault plan's
// CRC, sequence and station faults work on its messages.
//
//   sim::TriconexCm cm(5, tsaa::Family::Tricon);
//   cm.SetWord(10, 0, 0x3F800000);
//   sim::Simulator simulator(cm);
//   sim::UdpServer server(simulator, address, 1500);
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "drivers/protocols/tsaa/tsaa_messages.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class TriconexCm final : public Codec {
 public:
  TriconexCm(std::uint8_t node, protocols::tsaa::Family family);

  void SetBit(int bin, int index, bool value);
  void SetWord(int bin, int index, std::uint32_t value);
  bool Bit(int bin, int index) const;
  std::uint32_t Word(int bin, int index) const;
  // The time stamp a Trident's blocks carry, microseconds since 1970.
  void SetStamp(std::uint64_t micros);
  // The code and sub reason of the write responses from now on (0, 0: success).
  void SetWriteResult(std::uint8_t code, std::uint8_t subReason);
  // The longest frame of an update; a larger update goes out in several frames.
  void SetLongestFrame(std::size_t bytes);

  // The last subscription's bins and period; 0 before any.
  std::uint16_t SubscribedBins() const;
  std::uint16_t SubscribedPeriod() const;
  int Subscriptions() const;
  // The write messages carried out so far, in order.
  std::vector<Bytes> Writes() const;

  // The frames of the next update of the subscribed bins (none before a subscription).
  Frames UpdateFrames();

  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;

 private:
  Frames UpdateFramesLocked();
  Bytes Apply(std::span<const std::uint8_t> request);

  const std::uint8_t m_node;
  const protocols::tsaa::Family m_family;
  mutable std::mutex m_lock;
  std::vector<Bytes> m_bits;                        // by bin, 0 or 1 a bit; empty for word bins
  std::vector<std::vector<std::uint32_t>> m_words;  // by bin; empty for bits bins
  std::uint64_t m_stamp = 0;
  std::uint8_t m_code = 0;
  std::uint8_t m_subReason = 0;
  std::size_t m_longestFrame = 1472;
  std::uint16_t m_bins = 0;
  std::uint16_t m_period = 0;
  int m_subscriptions = 0;
  std::uint8_t m_update = 0;
  std::uint8_t m_frame = 0;
  std::vector<Bytes> m_writes;
};

}  // namespace nx::sim
