#include "drivers/bacnet/drv_bacnet_ip/transaction.h"

#include <algorithm>
#include <variant>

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
  Begin(timing);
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
  Begin(timing);
  return true;
}

void ClientTransaction::Begin(const RequestTiming& timing) {
  m_timing = timing;
  StartAttempts();
  m_state = TransactionState::SendFirst;
}

void ClientTransaction::StartAttempts() {
  // A time-out of 0 ms ends an attempt at the first step after its frame went.
  m_cycle.Begin(m_timing.attempts, std::max<DWORD>(m_timing.timeoutMs, 1));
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
      if (!BuildConfirmedRequest() || !m_peer.SendFrame(m_frame)) return Complete(false, false);
      m_cycle.Sent(true);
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
      m_cycle.Sent(true);
      if (m_lastSegment) {
        m_state = TransactionState::AwaitLastSegmentAck;
      } else if (m_sequence % m_actualWindow == 0) {
        m_state = TransactionState::AwaitSegmentAck;
      }
      return;
    case TransactionState::SendUnconfirmed: {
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
      return m_cycle.Tick();  // the reply's time-out
    case TransactionState::Idle:
      return;
  }
}

// The attempt after one that timed out; its first frame goes at once.
void ClientTransaction::Resend() {
  switch (m_state) {
    case TransactionState::AwaitSegmentAck:
    case TransactionState::AwaitLastSegmentAck:
      if (m_segmentAckSeen) {
        SendFromAcknowledged();
      } else {
        Restart();
      }
      break;
    case TransactionState::AwaitReply:
    case TransactionState::AwaitReplySegment:
      if (m_replyCollecting) {
        m_cycle.Sent(true);  // the reply is on its way: another time-out for its rest
        return;
      }
      Restart();
      break;
    default:
      Restart();
      break;
  }
  Act();
}

// A request awaiting a Segment-ACK failed; one awaiting its reply timed out.
void ClientTransaction::OnAttemptsSpent() {
  const bool sending = m_state == TransactionState::AwaitSegmentAck || m_state == TransactionState::AwaitLastSegmentAck;
  Complete(false, !sending);
}

void ClientTransaction::Restart() {
  m_sendOffset = 0;
  m_ackedOffset = 0;
  m_segmentAckSeen = false;
  m_requestData.clear();
  m_state = TransactionState::SendFirst;
}

void ClientTransaction::SendFromAcknowledged() {
  m_sendOffset = m_ackedOffset;
  m_sequence = m_ackedSequence;
  m_state = TransactionState::SendNext;
}

void ClientTransaction::Answered() {
  m_state = TransactionState::Done;
  m_cycle.Finish();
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
  if (AnswersRequest(datagram)) {
    m_cycle.Reply(datagram);
    return;
  }
  if (!datagram.apdu) return;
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
    case PduType::ComplexAck:
      return HandleStrayComplexAck(apdu);
    case PduType::SegmentAck:
      return HandleStraySegmentAck(apdu);
    default:
      return;
  }
}

bool ClientTransaction::AnswersRequest(const Datagram& datagram) const {
  // A BVLC-Result (or any frame without an APDU) ends the request under way.
  if (!datagram.apdu) return Busy();
  const Apdu& apdu = *datagram.apdu;
  switch (apdu.type) {
    case PduType::SimpleAck:
      return IsReplyTo(apdu, ExpectedReply::SimpleAck);
    case PduType::ComplexAck:
      // A segment continues the reply when it is the first or the one after the last taken.
      return IsReplyTo(apdu, ExpectedReply::ComplexAck) &&
             (!apdu.segmented || apdu.sequenceNumber == 0 ||
              (m_replyCollecting && apdu.sequenceNumber == std::uint8_t(m_lastReceived + 1)));
    case PduType::SegmentAck:
      return Outstanding() &&
             (apdu.negative || (apdu.fromServer && apdu.invokeId == m_invokeId && m_expected != ExpectedReply::None));
    case PduType::Error:
      return Outstanding() && apdu.invokeId == m_invokeId;
    case PduType::Reject:
    case PduType::Abort:
      return Outstanding();
    default:
      return false;
  }
}

void ClientTransaction::OnReply(const Datagram& reply) {
  if (!reply.apdu) {
    if (reply.function == BvllFunction::Result) m_peer.OnBvlcResult(reply.resultCode);
    return Complete(reply.function == BvllFunction::Result, false);
  }
  const Apdu& apdu = *reply.apdu;
  switch (apdu.type) {
    case PduType::SimpleAck:
      if (DecodeAck(*m_request, false, {}) != Status::Ok) return Complete(false, false);
      return Answered();
    case PduType::ComplexAck:
      return TakeComplexAck(apdu);
    case PduType::SegmentAck:
      return TakeSegmentAck(apdu);
    case PduType::Error:
      if (DecodeError(*m_request, apdu.data) != Status::Ok) return Complete(false, false);
      return Answered();
    case PduType::Reject:
    case PduType::Abort:
      m_peer.OnRefused(apdu.type == PduType::Reject ? Refusal::Reject : Refusal::Abort, apdu.reason);
      return Complete(false, false);
    default:
      return;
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

void ClientTransaction::HandleStrayComplexAck(const Apdu& apdu) {
  if (Outstanding() && apdu.invokeId != m_invokeId) return;
  if (!IsReplyTo(apdu, ExpectedReply::ComplexAck)) {
    if (apdu.segmented) SendAbort(apdu.invokeId);
    return;
  }
  // A segment out of order tells the device the last one taken again; the time-out runs on.
  m_state = TransactionState::AckSegment;
}

void ClientTransaction::HandleStraySegmentAck(const Apdu& apdu) {
  if (Outstanding() || apdu.fromServer) SendAbort(apdu.invokeId);
}

void ClientTransaction::TakeComplexAck(const Apdu& apdu) {
  if (!apdu.segmented) {
    if (DecodeAck(*m_request, true, apdu.data) == Status::Ok) return Answered();
    SendAbort(m_invokeId);
    return Complete(false, false);
  }
  // A first segment that comes again starts the reply again rather than appending it twice.
  if (apdu.sequenceNumber == 0) m_replyData.clear();
  m_replyData.insert(m_replyData.end(), apdu.data.begin(), apdu.data.end());
  m_replyCollecting = true;
  m_receiveWindow = Window(apdu.window);
  m_lastReceived = apdu.sequenceNumber;
  if (apdu.moreFollows) {
    // The reply goes on: its time-out runs from this segment, and no attempt is spent.
    m_cycle.Continue();
    m_state =
        apdu.sequenceNumber % m_receiveWindow == 0 ? TransactionState::AckSegment : TransactionState::AwaitReplySegment;
    return;
  }
  if (DecodeAck(*m_request, true, std::span<const std::uint8_t>(m_replyData)) == Status::Ok) {
    m_state = TransactionState::AckLastSegment;
    m_cycle.Finish();
    return;
  }
  SendAbort(m_invokeId);
  Complete(false, false);
}

// The frame that follows a Segment-ACK goes at the next step, which tells the cycle it went.
void ClientTransaction::TakeSegmentAck(const Apdu& apdu) {
  if (apdu.negative) {
    if (m_segmentAckSeen) return SendFromAcknowledged();
    return Restart();  // nothing was taken yet: from the first segment
  }
  m_actualWindow = Window(apdu.window);
  m_ackedSequence = apdu.sequenceNumber;
  m_ackedOffset = m_sendOffset;
  m_segmentAckSeen = true;
  if (m_sendOffset < m_requestData.size()) {
    StartAttempts();  // the device holds the segments so far: the rest has every attempt again
    m_state = TransactionState::SendNext;
    return;
  }
  m_cycle.Continue();  // every segment is in: the reply's time-out runs from here
  m_state = m_expected == ExpectedReply::ComplexAck ? TransactionState::AwaitReply : TransactionState::AwaitSimpleAck;
}

void ClientTransaction::Complete(bool success, bool timedOut) {
  m_peer.OnCompleted(success, timedOut);
  Clear();
}

void ClientTransaction::Clear() {
  m_cycle.Finish();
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
