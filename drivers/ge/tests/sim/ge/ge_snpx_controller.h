// A GE Series 90 controller on tests/sim answering an SNPX master: the broadcast attach puts it
// into SNPX mode (no answer); an X message with its ID reads or writes system memory, answered
// by a reply that carries its own length ('X', 0x81 for a read, 0x82 for a write); a write
// whose data follow in a text buffer gets the go-ahead ('x' 0x82) first. Memory it does not
// have gets status 0x040F. Several controllers share a line: each answers its own ID.
//
// Memory: GeSerialMemory's.
//
// Its own fault (FaultKind::OwnFault's `custom`): kInvalidFault answers with status 0x040F;
// a babbling line is the fault plan's noise.
//
//   sim::GeSnpxController plc(u"PLC1");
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

class GeSnpxController final : public Codec, public GeSerialMemory {
 public:
  static constexpr int kInvalidFault = 50;

  explicit GeSnpxController(std::u16string id);

  struct Request {
    std::uint8_t code;
    std::uint8_t selector;
    std::uint16_t offset;
    std::uint16_t length;
    std::vector<std::uint8_t> data;  // a write's
    bool text;                       // its data came in a text buffer
  };
  std::vector<Request> Requests() const;
  int BroadcastAttaches() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  Frames Carry(Request request);
  bool IsMine(std::span<const std::uint8_t> request) const;

  const std::u16string m_id;
  mutable std::mutex m_mutex;
  bool m_snpx = false;                    // a broadcast attach has come
  std::optional<Request> m_pendingWrite;  // its data comes in a text buffer
  mutable bool m_awaitingText = false;    // this controller gave the go-ahead
  std::vector<Request> m_requests;
  int m_broadcasts = 0;
  mutable std::size_t m_textLength = 0;  // of the text buffer the line's last X message announced
};

// A reply of the SNPX protocol: `kind` 'X' or 'x', its code, status and data.
Bytes SnpxReply(std::uint8_t kind, std::uint8_t code, std::uint16_t status, std::span<const std::uint8_t> data);

}  // namespace nx::sim
