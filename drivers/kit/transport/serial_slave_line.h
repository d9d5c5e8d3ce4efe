// The slave's side of a serial line, for drivers that answer a remote master's polls: received
// bytes go to the protocol's request assembler, a whole request is answered at once, and a
// request whose bytes stop coming is dropped after the client's request time-out. Under manual
// RTS the reply is held: RTS rises, the reply goes once the raise time is over, and RTS falls
// after the drop time; a byte that arrives before the held reply has gone cancels it (the
// master has moved on), so that the slave sends only while the line is quiet.
//
// What is protocol stays with the driver (`SerialSlaveClient`); bytes go out only through a
// `SerialPort`, and time reaches the line only as the ticks' elapsed milliseconds. The
// framework serialises Tick and ReceiveByte per channel, so the line needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/serial_master.h"

class CDevice;

namespace nx::kit {

class SerialSlaveLine;

class SerialSlaveClient {
 public:
  virtual ~SerialSlaveClient() = default;
  // Takes a received byte; true once a request is whole (good or bad: `Answer` judges it).
  virtual bool Feed(std::uint8_t byte) = 0;
  // Part of a request has come.
  virtual bool Assembling() const = 0;
  // The request's bytes stopped coming: what came of it is dropped.
  virtual void DropPartial() = 0;
  // Answers the whole request (`SerialSlaveLine::Reply`), or leaves it unanswered.
  virtual void Answer(SerialSlaveLine& line) = 0;
  // How long the bytes of a request may pause, read when a request starts.
  virtual std::uint32_t RequestTimeoutMs() = 0;
};

// How a reply goes out, read when it is made.
struct SlaveReplyRts {
  bool manual = false;
  std::uint32_t raiseMs = 0;
  std::uint32_t dropMs = 0;
};

class SerialSlaveLine {
 public:
  SerialSlaveLine(SerialPort& port, SerialSlaveClient& client) : m_port(port), m_client(client) {}
  SerialSlaveLine(const SerialSlaveLine&) = delete;
  SerialSlaveLine& operator=(const SerialSlaveLine&) = delete;

  void Tick(std::uint32_t elapsedMs);
  void ReceiveByte(std::uint8_t byte);

  // For the client, while it answers: the reply goes at once, or under manual RTS once raised.
  void Reply(std::span<const std::uint8_t> frame, CDevice* device, const SlaveReplyRts& rts);

 private:
  enum class ReplyState : std::uint8_t { None, Raising, Dropping };

  void RunHeldReply(std::uint32_t elapsedMs);
  void CancelHeldReply();

  SerialPort& m_port;
  SerialSlaveClient& m_client;
  std::uint32_t m_silentMs = 0;  // since the last byte of the request being assembled
  std::uint32_t m_requestTimeoutMs = 0;
  // The reply held under manual RTS.
  std::vector<std::uint8_t> m_heldReply;
  CDevice* m_heldDevice = nullptr;
  ReplyState m_replyState = ReplyState::None;
  bool m_rtsRaised = false;
  long m_rtsCounterMs = 0;
  std::uint32_t m_rtsDropMs = 0;
};

}  // namespace nx::kit
