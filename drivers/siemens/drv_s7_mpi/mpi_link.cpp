#include "drivers/siemens/drv_s7_mpi/mpi_link.h"

#include <array>

#include "drivers/protocols/s7/mpi_frames.h"

namespace nx::s7mpi {
namespace {

namespace s5 = protocols::s5;
namespace s7 = protocols::s7;

constexpr std::array<std::uint8_t, 1> kStxByte{s7::kMpiStx};
constexpr std::array<std::uint8_t, 1> kDleByte{s7::kMpiDle};
constexpr std::array<std::uint8_t, 2> kEncapsulatedAck{s7::kMpiDle, s7::kMpiStx};

}  // namespace

void MpiLink::SendStx() {
  m_state = State::StxSent;
  m_output(kStxByte, Sent::Turn);
}

void MpiLink::SendFrame(std::span<const std::uint8_t> framed) {
  m_state = State::FrameSent;
  m_output(framed, Sent::Turn);
}

MpiLink::Event MpiLink::Fail() {
  m_state = State::Broken;
  return Event::Broken;
}

MpiLink::Event MpiLink::Feed(std::uint8_t byte) {
  switch (m_state) {
    case State::Broken:
      return Event::None;
    case State::StxSent:
      if (byte != s7::kMpiDle) return Fail();
      m_state = State::FrameSent;
      return Event::StxAnswered;
    case State::FrameSent:
      if (byte != s7::kMpiDle) return Fail();
      m_state = State::AwaitStx;
      return Event::Acknowledged;
    case State::Idle:
    case State::AwaitStx:
      if (byte != s7::kMpiStx) return Fail();
      m_output(kDleByte, Sent::Answer);
      m_receiver.Restart();
      m_received = 0;
      m_state = State::Receiving;
      return Event::None;
    case State::Receiving:
    case State::Dropping:
      return Receive(byte);
  }
  return Event::None;
}

MpiLink::Event MpiLink::Receive(std::uint8_t byte) {
  const s5::TelegramReceiver::Progress progress = m_receiver.Feed(byte);
  if (++m_received > kReceiveBuffer) m_state = State::Dropping;
  switch (progress) {
    case s5::TelegramReceiver::Progress::More:
      return Event::None;
    case s5::TelegramReceiver::Progress::Bad:
      return Fail();
    case s5::TelegramReceiver::Progress::Ended:
      break;
  }
  if (m_state == State::Dropping) {
    m_state = State::AwaitStx;
    return Event::None;
  }
  m_frame = m_receiver.payload();
  if (m_encapsulated) {
    m_output(kEncapsulatedAck, Sent::Answer);
  } else {
    m_output(kDleByte, Sent::Answer);
  }
  m_state = State::Idle;
  return Event::FrameReceived;
}

}  // namespace nx::s7mpi
