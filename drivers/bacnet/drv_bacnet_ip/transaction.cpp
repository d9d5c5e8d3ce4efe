#include "drivers/bacnet/drv_bacnet_ip/transaction.h"

#include <algorithm>
#include <variant>

#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

constexpr std::size_t kMessagesPerStep = 5;
constexpr std::uint8_t kAbortOther = 0;
// The APDU header of a segmented Confirmed-Request.
constexpr std::size_t kSegmentedRequestHeader = 6;

// A window of 0 is outside the standard's range; it counts as 1 so that nothing divides by it.
std::uint8_t Window(std::uint8_t window) { return window == 0 ? 1 : window; }

}  // namespace

ClientTransaction::ClientTransaction(TransactionPeer& peer, const ApduParameters& local, const ApduParameters& remote,
                                     const std::uint16_t& channelNetwork)
    : m_peer(peer), m_local(local), m_remote(remote), m_channelNetwork(channelNetwork) {}

bool ClientTransaction::BeginConfirmed(ConfirmedRequest request, std::uint8_t invokeId, ExpectedReply reply,
                                       const RequestTiming& timing) {
  if (Busy()) return false;
  m_request = std::move(request);
  m_function = BvllFunction::OriginalUnicastNpdu;
  m_invokeId = invokeId;
  m_expected = reply;
  m_timing = timing;
  m_attemptsLeft = std::max<std::uint32_t>(timing.attempts, 1);
  m_state = TransactionState::SendFirst;
  return true;
}

bool ClientTransaction::BeginWhoIs(const WhoIsRequest& request, BvllFunction function) {
  if (Busy()) return false;
  m_whoIs = request;
  m_function = function;
  m_state = TransactionState::SendUnconfirmed;
  return true;
}

bool ClientTransaction::BeginRegistration(std::uint16_t timeToLive, const RequestTiming& timing) {
  if (Busy()) return false;
  m_timeToLive = timeToLive;
  m_function = BvllFunction::RegisterForeignDevice;
  m_expected = ExpectedReply::SimpleAck;
  m_timing = timing;
  m_attemptsLeft = std::max<std::uint32_t>(timing.attempts, 1);
  m_state = TransactionState::SendFirst;
  return true;
}

void ClientTransaction::Step(ReceiveQueue& queue) {
  Act();
  for (std::size_t taken = 0; taken < kMessagesPerStep && !ActionPending(); ++taken) {
    std::optional<ReceivedMessage> message = queue.Pop();
    if (!message) break;
    Handle(*message);
  }
}

// A frame to send or a result to hand on comes before the next message: a segment taken
// while its acknowledgement is still to go must not skip that acknowledgement.
bool ClientTransaction::ActionPending() const {
  switch (m_state) {
    case TransactionState::SendFirst:
    case TransactionState::SendNext:
    case TransactionState::SendUnconfirmed:
    case TransactionState::AckSegment:
    case TransactionState::AckLastSegment:
    case TransactionState::Done:
      return true;
    default:
      return false;
  }
}

void ClientTransaction::Act() {
  switch (m_state) {
    case TransactionState::SendFirst:
      m_start = GetTickCount();
      if (!BuildConfirmedRequest() || !m_peer.SendFrame(m_frame)) return Complete(false, false);
      if (!m_lastSegment) {
        m_state = TransactionState::AwaitSegmentAck;
      } else if (m_expected == ExpectedReply::SimpleAck) {
        m_state = TransactionState::AwaitSimpleAck;
      } else if (m_expected == ExpectedReply::ComplexAck) {
        m_state = TransactionState::AwaitReply;
      } else {
        Complete(false, false);
      }
      return;
    case TransactionState::SendNext:
      if (!BuildConfirmedRequest() || !m_peer.SendFrame(m_frame)) return Complete(false, false);
      if (m_lastSegment) {
        m_state = TransactionState::AwaitLastSegmentAck;
      } else if (m_sequence % m_actualWindow == 0) {
        m_state = TransactionState::AwaitSegmentAck;
      }
      return;
    case TransactionState::SendUnconfirmed: {
      m_start = GetTickCount();
      m_frame.clear();
      BeginBvll(m_frame, m_function);
      WriteNpdu(m_frame, Destination(), false);
      WriteApduHeader(m_frame, {.type = PduType::UnconfirmedRequest,
                                .serviceChoice = static_cast<std::int32_t>(UnconfirmedService::WhoIs)});
      const bool built = EncodeWhoIs(m_frame, *m_whoIs) == Status::Ok;
      FinishBvll(m_frame);
      if (!built || !m_peer.SendFrame(m_frame)) return Complete(false, false);
      Clear();
      return;
    }
    case TransactionState::AckSegment:
      if (!SendSegmentAck(false)) return Complete(false, false);
      m_state = TransactionState::AwaitReplySegment;
      return;
    case TransactionState::AckLastSegment:
      if (!SendSegmentAck(false)) return Complete(false, false);
      m_state = TransactionState::Done;
      return;
    case TransactionState::Done:
      return Complete(m_request && m_peer.OnResult(*m_request), false);
    case TransactionState::AwaitSegmentAck:
    case TransactionState::AwaitLastSegmentAck:
    case TransactionState::AwaitReply:
    case TransactionState::AwaitReplySegment:
    case TransactionState::AwaitSimpleAck:
      return CheckTimeOut();
    case TransactionState::Idle:
      return;
  }
}

void ClientTransaction::CheckTimeOut() {
  if (nx::win::TickElapsed(GetTickCount(), m_start) <= m_timing.timeoutMs) return;
  --m_attemptsLeft;
  const bool last = m_attemptsLeft == 0;
  switch (m_state) {
    case TransactionState::AwaitSegmentAck:
    case TransactionState::AwaitLastSegmentAck:
      if (last) return Complete(false, false);
      m_start = GetTickCount();
      if (!m_segmentAckSeen) return Restart();
      m_sendOffset = m_ackedOffset;
      m_sequence = m_ackedSequence;
      m_state = TransactionState::SendNext;
      return;
    case TransactionState::AwaitReply:
    case TransactionState::AwaitReplySegment:
      if (last) return Complete(false, true);
      if (!m_replyCollecting) return Restart();
      m_start = GetTickCount();  // the reply is on its way: wait another time-out for its rest
      return;
    default:
      if (last) return Complete(false, true);
      return Restart();
  }
}

void ClientTransaction::Restart() {
  m_sendOffset = 0;
  m_ackedOffset = 0;
  m_segmentAckSeen = false;
  m_requestData.clear();
  m_state = TransactionState::SendFirst;
}

std::optional<NetworkAddress> ClientTransaction::Destination() const {
  const NetworkAddress& to = m_remote.address;
  if (to.network == m_channelNetwork && to.network != kGlobalBroadcastNetwork) return std::nullopt;
  return to;
}

bool ClientTransaction::BuildConfirmedRequest() {
  m_frame.clear();
  if (m_function == BvllFunction::RegisterForeignDevice) {
    m_frame = RegisterForeignDevice(m_timeToLive);
    m_lastSegment = true;
    return true;
  }
  if (!m_request) return false;
  BeginBvll(m_frame, m_function);
  WriteNpdu(m_frame, Destination(), true);
  const std::size_t npduLength = m_frame.size() - 4;
  if (m_requestData.empty()) {
    if (EncodeServiceParameters(m_requestData, *m_request) != Status::Ok) return false;
    m_sequence = 0;
  } else {
    ++m_sequence;
  }
  const std::size_t limit = std::min(m_local.maxApduLength, m_remote.maxApduLength);
  if (limit <= kSegmentedRequestHeader + npduLength || m_sendOffset >= m_requestData.size()) return false;
  const std::size_t payload = limit - kSegmentedRequestHeader - npduLength;
  const bool segmented = payload < m_requestData.size();
  if (segmented && !m_local.TransmitsSegmented()) return false;
  const std::size_t length = std::min(payload, m_requestData.size() - m_sendOffset);
  m_lastSegment = m_sendOffset + length >= m_requestData.size();
  WriteApduHeader(m_frame, {.type = PduType::ConfirmedRequest,
                            .segmented = segmented,
                            .moreFollows = !m_lastSegment,
                            .segmentedResponseAccepted = m_local.ReceivesSegmented(),
                            .maxSegmentsCode = static_cast<std::uint8_t>(m_local.maxSegmentsCode),
                            .maxApduCode = static_cast<std::uint8_t>(m_local.maxApduCode),
                            .invokeId = m_invokeId,
                            .sequenceNumber = m_sequence,
                            .window = Window(m_local.windowSize),
                            .serviceChoice = static_cast<std::int32_t>(ServiceOf(*m_request))});
  const auto segment = m_requestData.begin() + static_cast<std::ptrdiff_t>(m_sendOffset);
  m_frame.insert(m_frame.end(), segment, segment + static_cast<std::ptrdiff_t>(length));
  FinishBvll(m_frame);
  m_sendOffset += length;
  return true;
}

bool ClientTransaction::SendApdu(const Apdu& apdu) {
  m_frame.clear();
  BeginBvll(m_frame, BvllFunction::OriginalUnicastNpdu);
  WriteNpdu(m_frame, Destination(), false);
  WriteApduHeader(m_frame, apdu);
  FinishBvll(m_frame);
  return m_peer.SendFrame(m_frame);
}

bool ClientTransaction::SendSegmentAck(bool negative) {
  return SendApdu({.type = PduType::SegmentAck,
                   .negative = negative,
                   .invokeId = m_invokeId,
                   .sequenceNumber = m_lastReceived,
                   .window = m_receiveWindow});
}

bool ClientTransaction::SendAbort(std::uint8_t invokeId) {
  return SendApdu({.type = PduType::Abort, .invokeId = invokeId, .reason = kAbortOther});
}

bool ClientTransaction::SendSimpleAck(std::uint8_t invokeId, std::uint8_t service) {
  return SendApdu({.type = PduType::SimpleAck, .invokeId = invokeId, .serviceChoice = service});
}

bool ClientTransaction::Outstanding() const {
  return m_request.has_value() && m_state != TransactionState::Idle && m_state != TransactionState::Done;
}

bool ClientTransaction::IsReplyTo(const Apdu& apdu, ExpectedReply reply) const {
  return Outstanding() && apdu.invokeId == m_invokeId && m_expected == reply &&
         apdu.serviceChoice == static_cast<std::int32_t>(ServiceOf(*m_request));
}

void ClientTransaction::Handle(const ReceivedMessage& message) {
  Datagram datagram;
  if (DecodeDatagram(message.raw, datagram) != DatagramResult::Ok) return;
  if (!datagram.apdu) {
    if (!Busy()) return;
    if (datagram.function == BvllFunction::Result) m_peer.OnBvlcResult(datagram.resultCode);
    return Complete(datagram.function == BvllFunction::Result, false);
  }
  const Apdu& apdu = *datagram.apdu;
  switch (apdu.type) {
    case PduType::ConfirmedRequest:
      return HandleConfirmedRequest(apdu);
    case PduType::UnconfirmedRequest: {
      UnconfirmedRequest request;
      if (DecodeUnconfirmedServiceRequest(static_cast<std::uint8_t>(apdu.serviceChoice), apdu.data, request) ==
          Status::Ok) {
        m_peer.OnUnconfirmed(request, message);
      }
      return;
    }
    case PduType::SimpleAck:
      if (!IsReplyTo(apdu, ExpectedReply::SimpleAck)) return;
      if (DecodeAck(*m_request, false, {}) != Status::Ok) return Complete(false, false);
      m_state = TransactionState::Done;
      return;
    case PduType::ComplexAck:
      return HandleComplexAck(apdu);
    case PduType::SegmentAck:
      return HandleSegmentAck(apdu);
    case PduType::Error:
      if (!Outstanding() || apdu.invokeId != m_invokeId) return;
      if (DecodeError(*m_request, apdu.data) != Status::Ok) return Complete(false, false);
      m_state = TransactionState::Done;
      return;
    case PduType::Reject:
    case PduType::Abort:
      if (!Outstanding()) return;
      m_peer.OnRefused(apdu.type == PduType::Reject ? Refusal::Reject : Refusal::Abort, apdu.reason);
      return Complete(false, false);
  }
}

void ClientTransaction::HandleConfirmedRequest(const Apdu& apdu) {
  // A device's segmented request is never reassembled: this side is a client.
  if (apdu.segmented) return static_cast<void>(SendAbort(apdu.invokeId));
  CovNotification notification;
  if (apdu.serviceChoice != static_cast<std::int32_t>(ConfirmedService::ConfirmedCovNotification) ||
      DecodeConfirmedServiceRequest(static_cast<std::uint8_t>(apdu.serviceChoice), apdu.data, notification) !=
          Status::Ok) {
    return;
  }
  if (m_peer.AcceptNotification(notification)) {
    SendSimpleAck(apdu.invokeId, static_cast<std::uint8_t>(apdu.serviceChoice));
  } else {
    SendAbort(apdu.invokeId);
  }
}

void ClientTransaction::HandleComplexAck(const Apdu& apdu) {
  if (Outstanding() && apdu.invokeId != m_invokeId) return;
  if (!IsReplyTo(apdu, ExpectedReply::ComplexAck)) {
    if (apdu.segmented) SendAbort(apdu.invokeId);
    return;
  }
  if (!apdu.segmented) {
    if (DecodeAck(*m_request, true, apdu.data) == Status::Ok) {
      m_state = TransactionState::Done;
      return;
    }
    SendAbort(m_invokeId);
    return Complete(false, false);
  }
  if (apdu.sequenceNumber != 0 && (!m_replyCollecting || apdu.sequenceNumber != std::uint8_t(m_lastReceived + 1))) {
    m_state = TransactionState::AckSegment;  // tells the device the last segment taken again
    return;
  }
  // A first segment that comes again starts the reply again rather than appending it twice.
  if (apdu.sequenceNumber == 0) m_replyData.clear();
  m_replyData.insert(m_replyData.end(), apdu.data.begin(), apdu.data.end());
  m_replyCollecting = true;
  m_receiveWindow = Window(apdu.window);
  m_lastReceived = apdu.sequenceNumber;
  if (apdu.moreFollows) {
    m_state =
        apdu.sequenceNumber % m_receiveWindow == 0 ? TransactionState::AckSegment : TransactionState::AwaitReplySegment;
    return;
  }
  if (DecodeAck(*m_request, true, std::span<const std::uint8_t>(m_replyData)) == Status::Ok) {
    m_state = TransactionState::AckLastSegment;
    return;
  }
  SendAbort(m_invokeId);
  Complete(false, false);
}

void ClientTransaction::HandleSegmentAck(const Apdu& apdu) {
  if (!Outstanding()) {
    if (apdu.fromServer) SendAbort(apdu.invokeId);
    return;
  }
  if (apdu.negative) {
    if (!m_segmentAckSeen) return Restart();  // nothing was taken yet: from the first segment
    m_sendOffset = m_ackedOffset;
    m_sequence = m_ackedSequence;
    m_state = TransactionState::SendNext;
    return;
  }
  if (!apdu.fromServer || apdu.invokeId != m_invokeId || m_expected == ExpectedReply::None) {
    SendAbort(apdu.invokeId);
    return;
  }
  m_actualWindow = Window(apdu.window);
  m_ackedSequence = apdu.sequenceNumber;
  m_ackedOffset = m_sendOffset;
  m_segmentAckSeen = true;
  if (m_sendOffset < m_requestData.size()) {
    m_start = GetTickCount();
    m_attemptsLeft = std::max<std::uint32_t>(m_timing.attempts, 1);
    m_state = TransactionState::SendNext;
  } else {
    m_state = m_expected == ExpectedReply::ComplexAck ? TransactionState::AwaitReply : TransactionState::AwaitSimpleAck;
  }
}

void ClientTransaction::Complete(bool success, bool timedOut) {
  m_peer.OnCompleted(success, timedOut);
  Clear();
}

void ClientTransaction::Clear() {
  m_state = TransactionState::Idle;
  m_request.reset();
  m_whoIs.reset();
  m_expected = ExpectedReply::None;
  m_requestData.clear();
  m_frame.clear();
  m_replyData.clear();
  m_replyCollecting = false;
  m_lastSegment = true;
  m_sendOffset = 0;
  m_ackedOffset = 0;
  m_sequence = 0;
  m_ackedSequence = 0;
  m_actualWindow = 1;
  m_segmentAckSeen = false;
  m_lastReceived = 0;
  m_receiveWindow = 1;
}

}  // namespace nx::bacnet
