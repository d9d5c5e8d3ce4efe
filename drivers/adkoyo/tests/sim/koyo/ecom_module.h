// A DirectLOGIC Ethernet module on tests/sim, one UDP datagram a request: each well-formed request
// gets an acknowledge and then a response with the same sequence number. Reads answer with the
// words, block writes and bit writes carry the data out. Bit writes can be switched off: the
// module then answers them with the error word of SetBitWrites. Words are kept by V-memory
// address (the frames name the address + 1); bit addresses reach the words of their bit areas.
// A request that does not parse gets no answer.
//
// Its own faults (FaultKind::OwnFault's `custom`), each in place of the answer:
// kErrorWordFault answers with the error word `value` and carries nothing out;
// kSecondAcknowledgeFault sends the acknowledge twice before the response; kLongLengthFault
// names a length `value` bytes beyond the response; kWrongCountFault leaves a read's last word
// out (length and CRC fixed); kOversizeFault pads the response beyond 512 bytes.
//
//   sim::EcomModule module;
//   module.SetWord(02000, 1234);  // V2000
//   sim::Simulator simulator(module);
//   sim::UdpServer server(simulator, TestLoopbackAddress());
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class EcomModule final : public Codec {
 public:
  static constexpr int kErrorWordFault = 50;
  static constexpr int kSecondAcknowledgeFault = 51;
  static constexpr int kLongLengthFault = 52;
  static constexpr int kWrongCountFault = 53;
  static constexpr int kOversizeFault = 54;

  EcomModule();

  void SetWord(std::uint16_t address, std::uint16_t value);
  std::uint16_t Word(std::uint16_t address) const;
  // Whether the module carries bit writes out; when not, it answers them with `error`.
  void SetBitWrites(bool on, std::uint16_t error = 0x0008);
  // The word at `address` counts the well-formed requests served, each counted before its answer.
  void CountRequestsIn(std::uint16_t address);
  // The requests received, in order.
  std::vector<Bytes> Requests() const;

  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::uint16_t> m_words;
  bool m_bitWrites = true;
  std::uint16_t m_bitWriteError = 0;
  std::vector<Bytes> m_requests;
  std::optional<std::uint16_t> m_counter;
};

}  // namespace nx::sim
