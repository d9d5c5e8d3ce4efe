// An S5 controller on tests/sim answering a 3964/3964R partner over its memory image: DLE to
// the partner's STX, the request telegram checked (doubled DLEs, DLE ETX, with 3964R the block
// check) and acknowledged with DLE, then STX; after the partner's DLE the reply telegram
// (00 00 00, the error code, the data fetched), which the partner's DLE closes. Fetch ('E')
// reads every area, send ('A' to DB, 'O' to DX) writes data words; a missing data block or
// area is error 0x14. A telegram with a bad block check or out of place gets NAK.
//
// Its own faults (FaultKind::OwnFault's `custom`):
//   kErrorFault: the reply carries error code `value` (after 0x36 the DLE is answered NAK);
//   kConflictFault: the STX is answered with STX (a job of the controller's own, a fetch
//     telegram), which the partner must take and answer with the empty reaction first;
//   kOwnJobFault: in place of the reply the controller sends a job of its own; the reply
//     follows once the partner answered it;
//   kNakFault: the STX is answered with NAK.
//
//   sim::S5MemoryImage memory;
//   sim::Partner3964R controller(memory, protocols::s5::BlockCheck::Bcc);
//   sim::Simulator simulator(controller);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/s5/link_3964.h"
#include "drivers/siemens/tests/sim/s5/memory_image.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class Partner3964R final : public Codec {
 public:
  static constexpr int kErrorFault = 50;
  static constexpr int kConflictFault = 51;
  static constexpr int kOwnJobFault = 52;
  static constexpr int kNakFault = 53;

  Partner3964R(S5MemoryImage& memory, protocols::s5::BlockCheck check);

  // The request telegrams taken (DLEs single, no trailer), in order.
  std::vector<Bytes> Telegrams() const;
  // Empty reactions the partner sent to the controller's own jobs.
  int Reactions() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // What the next bytes from the partner are.
  enum class State : std::uint8_t {
    Idle,           // its STX
    Telegram,       // its request telegram
    ReplyStartAck,  // DLE to the controller's STX
    ReplyAck,       // DLE closing the reply
    JobAck,         // DLE to the controller's STX of its own job
    JobStx,         // after DLE closing the job: the partner's STX of its reaction
    Reaction,       // the reaction telegram
  };

  Bytes Carry(std::span<const std::uint8_t> telegram);
  Bytes OwnJob() const;
  std::optional<Bytes> Checked(std::span<const std::uint8_t> framed) const;
  std::size_t TelegramLength(std::span<const std::uint8_t> input) const;

  S5MemoryImage& m_memory;
  const protocols::s5::BlockCheck m_check;
  mutable std::mutex m_mutex;
  State m_state = State::Idle;
  Bytes m_reply;               // framed, after STX
  bool m_nakAfterAck = false;  // error 0x36 sent
  bool m_replyAfterJob = false;
  std::vector<Bytes> m_telegrams;
  int m_reactions = 0;
};

}  // namespace nx::sim
