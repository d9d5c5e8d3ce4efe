// An SLC 5/05 or PLC-5 on Ethernet for tests/sim: the 28-byte encapsulation in front of the
// PCCC responder. A connect request (submode 1) is answered with the header alone and a
// connection identifier; a command (submode 7) has its PCCC part (DST, 5, SRC, 0, CMD, STS,
// TNS big-endian, ...) answered by the responder and sent back in a reply header. Over TCP the
// requests are cut by the header's length field; over UDP each datagram is one.
//
// For the fault plan: the sequence number is the TNS at bytes 34-35, a "bad check" is a length
// field one more than the frame holds, and another station is a reply with another DST; the
// responder's own faults (statuses, short and long data) apply to commands.
//
//   sim::EncapDevice device;
//   device.plc.AddFile(7, 100);
//   sim::Simulator simulator(device);
//   sim::TcpServer server(simulator);
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "tests/sim/codec.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::sim {

class EncapDevice final : public Codec {
 public:
  static constexpr std::array<std::uint8_t, 4> kConnectionId{0x12, 0x34, 0x56, 0x78};

  PcccResponder plc;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

  // Connect requests and commands answered so far.
  unsigned Connects() const { return m_connects.load(); }
  unsigned Commands() const { return m_commands.load(); }

 private:
  std::atomic<unsigned> m_connects{0};
  std::atomic<unsigned> m_commands{0};
};

// The PCCC part of a command frame as the responder takes it (DST, SRC, CMD, STS, TNS
// little-endian, ...), and a responder's reply wrapped back over the request's header.
Bytes EncapMessage(std::span<const std::uint8_t> frame);
Bytes EncapReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> message);

}  // namespace nx::sim
