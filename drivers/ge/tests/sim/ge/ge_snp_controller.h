// A GE Series 90 controller on tests/sim answering an SNP master: the attach with its ID
// (24-byte response carrying the turnaround digits), the privilege change, reads and writes of
// system memory in a request mailbox, a write's text buffer after its mailbox, and a read of
// more than 6 bytes answered in a text buffer after the reply mailbox once the master has
// acknowledged it. Each mailbox and text buffer the master sends is acknowledged with ACK 0x00
// ahead of the reply. Memory outside its limits, and reads or writes below the privilege level
// they need, get an error reply (type 0xD1).
//
// Memory: GeSerialMemory's.
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault answers with NAK 0x00 in place of
// the acknowledge; kErrorReplyFault answers a request with an error reply that still announces
// a text buffer of `value` data bytes, and sends that buffer after the master's acknowledge.
//
//   sim::GeSnpController plc(u"PLC1");
//   plc.SetRegister(1, 1234);  // R1
//   sim::Simulator simulator(plc);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/ge/tests/sim/ge/ge_serial_memory.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class GeSnpController final : public Codec, public GeSerialMemory {
 public:
  static constexpr int kNakFault = 40;
  static constexpr int kErrorReplyFault = 41;

  // `id`: the SNP ID it answers an attach for (an attach with an empty ID reaches any).
  explicit GeSnpController(std::u16string id, std::uint16_t turnaroundDigits = 0x0000);

  // The privilege level reads need (writes need 2 on such a controller).
  void RequireReadLevel(int level);

  struct Request {
    std::uint8_t service;
    std::uint8_t selector;
    std::uint16_t offset;
    std::uint16_t length;
    std::vector<std::uint8_t> data;  // a write's
  };
  std::vector<Request> Requests() const;
  std::vector<int> PrivilegeChanges() const;
  int Attaches() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  Frames OnAttach(std::span<const std::uint8_t> request);
  Frames OnMailbox(std::span<const std::uint8_t> request);
  Frames OnText(std::span<const std::uint8_t> request);
  Frames OnAck();
  Frames Carry(const Request& request);
  Bytes Reply(std::uint8_t type, std::span<const std::uint8_t> data, std::uint16_t textBytes) const;
  bool IdMatches(std::span<const std::uint8_t> request) const;

  const std::u16string m_id;
  const std::uint16_t m_turnaround;
  mutable std::mutex m_mutex;
  mutable bool m_attached = false;
  int m_level = 1;
  int m_readLevel = 0;
  std::optional<Request> m_pendingWrite;  // its data comes in a text buffer
  Bytes m_pendingText;                    // a read's text buffer, sent after the master's ACK
  std::vector<Request> m_requests;
  std::vector<int> m_privilegeChanges;
  int m_attaches = 0;
  mutable std::size_t m_textLength = 0;  // of the text buffer the line's last mailbox announced
};

}  // namespace nx::sim
