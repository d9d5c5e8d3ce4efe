#include "drivers/siemens/drv_s7_ppi/ppi_receiver.h"

#include "drivers/protocols/s7/ppi_frames.h"
#include "drivers/protocols/s7/s7_messages.h"

namespace nx::s7ppi {
namespace {

namespace s7 = protocols::s7;

constexpr std::size_t kHeaderBytes = 10;  // redundancy to error code
constexpr std::size_t kPpmTrailerBytes = 2;

}  // namespace

void PpiReceiver::Expect(std::uint8_t station, std::uint8_t master, bool write, bool ppm) {
  m_station = station;
  m_master = master;
  m_write = write;
  m_ppm = ppm;
}

void PpiReceiver::Restart() {
  m_state = m_awaited == Awaited::Acknowledge ? State::AckStart : State::ReplyStart;
  m_error = 0;
  m_reference = 0;
  m_data.clear();
}

kit::SerialReceiver::Result PpiReceiver::Whole(Outcome outcome) {
  m_outcome = outcome;
  m_state = State::Ignore;
  return Result::Frame;
}

kit::SerialReceiver::Result PpiReceiver::Accept(State next) {
  m_state = next;
  return Result::Progress;
}

kit::SerialReceiver::Result PpiReceiver::Summed(std::uint8_t byte, State next) {
  m_sum = static_cast<std::uint8_t>(m_sum + byte);
  return Accept(next);
}

kit::SerialReceiver::Result PpiReceiver::Feed(std::uint8_t byte, std::size_t) {
  const auto spoil = [this] {
    m_state = State::Ignore;
    return Result::Pending;
  };
  switch (m_state) {
    case State::AckStart:
      if (byte == s7::kPpiShortAcknowledge) return Whole(Outcome::Acknowledged);
      return byte == s7::kPpiFixedStart ? Accept(State::FixedDestination) : Result::Progress;
    case State::ReplyStart:
      if (byte == s7::kPpiShortAcknowledge) return Whole(Outcome::NotReady);
      return byte == s7::kPpiVariableStart ? Accept(State::Length) : Result::Progress;
    case State::Length:
      m_length = byte;
      return Accept(State::LengthAgain);
    case State::LengthAgain:
      return byte == m_length ? Accept(State::SecondStart) : spoil();
    case State::SecondStart:
      return byte == s7::kPpiVariableStart ? Accept(State::Destination) : spoil();
    case State::Destination:
      if (byte != m_master) return spoil();
      m_sum = byte;
      return Accept(State::Source);
    case State::Source:
      return byte == m_station ? Summed(byte, State::Function) : spoil();
    case State::Function:
      return byte == s7::kPpiReplyFunction ? Summed(byte, State::Protocol) : spoil();
    case State::Protocol:
      return byte == s7::kProtocolId ? Summed(byte, State::MessageType) : spoil();
    case State::MessageType:
      if (byte != s7::kAckData) return Whole(Outcome::BadReply);
      m_headerAt = 0;
      return Summed(byte, State::Header);
    case State::Header:
      return OnHeader(byte);
    case State::ReplyFunction:
      return byte == (m_write ? s7::kFunctionWrite : s7::kFunctionRead) ? Summed(byte, State::ItemCount) : spoil();
    case State::ItemCount:
      return byte == 1 ? Summed(byte, State::ReturnCode) : spoil();
    case State::ReturnCode:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      if (byte != s7::kItemSuccess && m_error == 0) m_error = byte;
      if (m_write) return AfterItem();
      return Accept(State::TransportSize);
    case State::TransportSize:
      if (byte != 0x00 && byte != s7::kDataBytes && byte != s7::kDataOctets) return spoil();
      m_bitLength = byte != s7::kDataOctets;
      m_lengthAt = 0;
      m_dataLength = 0;
      return Summed(byte, State::DataLength);
    case State::DataLength:
      return OnDataLength(byte);
    case State::DataBytes:
      m_sum = static_cast<std::uint8_t>(m_sum + byte);
      m_data.push_back(byte);
      if (--m_dataLeft == 0) m_state = State::Check;
      return Result::Pending;
    case State::Check:
      return byte == m_sum ? Accept(State::End) : spoil();
    case State::End:
      if (byte != s7::kPpiEnd) return spoil();
      if (!m_ppm) return Whole(Outcome::Reply);
      m_trailerLeft = kPpmTrailerBytes;
      m_state = State::Trailer;
      return Result::Progress;
    case State::Trailer:
      return --m_trailerLeft == 0 ? Whole(Outcome::Reply) : Result::Pending;
    case State::FixedDestination:
      if (byte != m_master) return spoil();
      m_sum = byte;
      return Accept(State::FixedSource);
    case State::FixedSource:
      return byte == m_station ? Summed(byte, State::FixedFunction) : spoil();
    case State::FixedFunction:
      return Summed(byte, State::FixedCheck);
    case State::FixedCheck:
      return byte == m_sum ? Accept(State::FixedEnd) : spoil();
    case State::FixedEnd:
      return byte == s7::kPpiEnd ? Whole(Outcome::Acknowledged) : spoil();
    case State::Ignore:
      return Result::Pending;
  }
  return Result::Pending;
}

// Redundancy (2), PDU reference low and high (2), parameter length (2), data length (2), the
// error class and code (2).
kit::SerialReceiver::Result PpiReceiver::OnHeader(std::uint8_t byte) {
  const std::size_t at = m_headerAt++;
  const bool fits = (at != 3 || byte == 0) && (at != 4 || byte == 0) && (at != 5 || byte == 2 || byte == 0);
  if (!fits) {
    m_state = State::Ignore;
    return Result::Pending;
  }
  if (at == 2) m_reference = byte;
  if (at == 8) m_error = static_cast<std::uint16_t>(byte << 8);
  if (at == 9) m_error = static_cast<std::uint16_t>(m_error | byte);
  m_sum = static_cast<std::uint8_t>(m_sum + byte);
  if (m_headerAt < kHeaderBytes) return Result::Progress;
  if (m_error != 0) return Whole(Outcome::Reply);
  return Accept(State::ReplyFunction);
}

kit::SerialReceiver::Result PpiReceiver::OnDataLength(std::uint8_t byte) {
  m_sum = static_cast<std::uint8_t>(m_sum + byte);
  m_dataLength = static_cast<std::uint16_t>(m_dataLength << 8 | byte);
  if (++m_lengthAt < 2) return Result::Progress;
  m_dataLeft = m_bitLength ? m_dataLength / 8u : m_dataLength;
  if (m_dataLeft > kMaxData) {
    m_state = State::Ignore;
    return Result::Pending;
  }
  return AfterItem();
}

// After the item's header: its data, or at once the error it carries.
kit::SerialReceiver::Result PpiReceiver::AfterItem() {
  if (m_error != 0) return Whole(Outcome::Reply);
  if (m_write) m_dataLeft = 0;
  m_state = m_dataLeft > 0 ? State::DataBytes : State::Check;
  return Result::Progress;
}

}  // namespace nx::s7ppi
