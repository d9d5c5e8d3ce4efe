// A DF1 slave on tests/sim: the PCCC responder behind DF1 framing on a serial line, as a
// full-duplex station (DLE ACK, then its reply; DLE NAK for a bad check; the reply again on the
// master's NAK, the last acknowledgement again on its ENQ), a half-duplex slave answering polls
// of its line station (its reply, or DLE EOT when it has none; a message sent again after a
// lost acknowledgement is taken once; with the KF2/KF3 rules the line station is the KF
// module's node, and the message's DST names the PLC behind it), or a radio modem (its reply,
// nothing else). Several stations share one line: PtyServer({&a, &b}).
//
//   sim::PcccResponder plc;  plc.AddFile(7, 64);
//   sim::Df1Slave slave(plc, 1, sim::Df1Mode::FullDuplex, pccc::Df1Check::Crc);
//   sim::Simulator simulator(slave);
//   sim::PtyServer line(simulator);
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault (DLE NAK for a good message),
// kNoAckFault (the reply without its DLE ACK; half duplex: the message queued unacknowledged),
// kEotOnlyFault (half duplex: DLE EOT to the poll though a reply waits), kEnqFault (DLE ENQ in
// place of the answer), and the responder's own (status, short and long data), framed.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>

#include "drivers/protocols/pccc/df1_frames.h"
#include "tests/sim/codec.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::sim {

enum class Df1Mode { FullDuplex, HalfDuplex, RadioModem };

class Df1Slave final : public Codec {
 public:
  static constexpr int kNakFault = 10;
  static constexpr int kNoAckFault = 11;
  static constexpr int kEotOnlyFault = 12;
  static constexpr int kEnqFault = 13;

  // `station`: the PLC's DST; `lineStation`: the half-duplex STN it answers (the PLC's own by
  // default; a KF module's node with the KF2/KF3 rules).
  Df1Slave(PcccResponder& plc, std::uint8_t station, Df1Mode mode, pccc::Df1Check check, int lineStation = -1);

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;

  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  // Another station's reply: DST and SRC moved on by one. Both these and a moved TNS carry
  // 0xEE in every data byte.
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Scanned {
    pccc::Df1Unit unit;
    Bytes message;
  };
  Scanned Scan(std::span<const std::uint8_t> bytes) const;
  Bytes Frame(std::span<const std::uint8_t> message) const;
  // The responder's reply to a message, framed; nothing for a message it does not answer.
  std::optional<Bytes> Reply(std::span<const std::uint8_t> message, std::optional<Frames> instead = std::nullopt);
  Frames AnswerUnit(const Scanned& s, int fault, std::optional<Frames> responderFault);

  PcccResponder& m_plc;
  const std::uint8_t m_station;
  const std::uint8_t m_lineStation;
  const Df1Mode m_mode;
  const pccc::Df1Check m_check;
  mutable std::mutex m_mutex;
  Bytes m_lastReply;           // full duplex: sent again on the master's NAK
  Bytes m_lastAcknowledge;     // full duplex: sent again on the master's ENQ
  std::deque<Bytes> m_queued;  // half duplex: replies waiting for a poll
  Bytes m_lastTaken;           // half duplex: the last message taken, to know it sent again
  bool m_awaitingAck = false;  // half duplex: a reply went out to a poll
};

}  // namespace nx::sim
