/*
 * Drives the slave's half of a polled serial exchange from received bytes and ticks. ReceiveByte
 * feeds the client and lets it answer; Reply sends at once or stores the frame, which Tick then
 * carries through raising and dropping RTS.
 */
#include "drivers/kit/transport/serial_slave_line.h"

namespace nx::kit {

void SerialSlaveLine::ReceiveByte(std::uint8_t byte) {
  CancelHeldReply();
  m_silentMs = 0;
  const bool wasAssembling = m_client.Assembling();
  const bool whole = m_client.Feed(byte);
  // Read only as assembly starts, so a request keeps one time-out throughout.
  if (!wasAssembling && m_client.Assembling()) m_requestTimeoutMs = m_client.RequestTimeoutMs();
  if (whole) m_client.Answer(*this);
}

void SerialSlaveLine::Reply(std::span<const std::uint8_t> frame, CDevice* device, const SlaveReplyRts& rts) {
  if (!rts.manual) {
    m_port.Send(frame, false, device);
    return;
  }
  m_heldReply.assign(frame.begin(), frame.end());
  m_heldDevice = device;
  m_replyState = ReplyState::Raising;
  m_rtsRaised = false;
  m_rtsCounterMs = static_cast<long>(rts.raiseMs);
  m_rtsDropMs = rts.dropMs;
}

void SerialSlaveLine::CancelHeldReply() {
  if (m_replyState == ReplyState::None) return;
  m_port.SetRts(false);
  m_replyState = ReplyState::None;
  m_heldReply.clear();
}

void SerialSlaveLine::RunHeldReply(std::uint32_t elapsedMs) {
  if (m_replyState == ReplyState::Raising) {
    if (!m_rtsRaised) {
      m_port.SetRts(true);
      m_rtsRaised = true;
    }
    m_rtsCounterMs -= static_cast<long>(elapsedMs);
    if (m_rtsCounterMs > 0) return;
    m_port.Send(m_heldReply, true, m_heldDevice);
    m_heldReply.clear();
    m_replyState = ReplyState::Dropping;
    // Counted from the next tick: with dropMs 10 and ticks of 8 it goes 10, 2, -6, and RTS falls
    // on the second.
    m_rtsCounterMs = static_cast<long>(m_rtsDropMs);
    return;
  }
  if (m_replyState == ReplyState::Dropping) {
    m_silentMs = 0;
    m_rtsCounterMs -= static_cast<long>(elapsedMs);
    if (m_rtsCounterMs > 0) return;
    m_port.SetRts(false);
    m_replyState = ReplyState::None;
  }
}

void SerialSlaveLine::Tick(std::uint32_t elapsedMs) {
  RunHeldReply(elapsedMs);
  if (m_client.Assembling() && m_replyState == ReplyState::None) {
    m_silentMs += elapsedMs;
    // Equality still waits: with a time-out of 50, ticks of 25 drop the request on the third.
    if (m_silentMs > m_requestTimeoutMs) m_client.DropPartial();
  }
}

}  // namespace nx::kit
