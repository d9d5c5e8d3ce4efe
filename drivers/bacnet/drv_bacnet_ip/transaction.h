// The one request a device client has under way, as the client side of BACnet's application
// layer: it builds and sends the request (in segments when it does not fit the smaller of
// both sides' APDU length), acknowledges and reassembles a segmented Complex-ACK, follows the
// device's Segment-ACKs, and takes Simple-ACK, Complex-ACK, Error, Reject and Abort. It also
// answers the confirmed COV notifications that come in between. It runs on the engine thread
// alone; what it decides goes to its TransactionPeer.
//
// Its attempts, time-outs and retries are the kit's request cycle (kit::RequestCycle): each
// attempt's first frame starts the reply's time-out, which a reply segment taken in order
// starts again without spending an attempt, as does the Segment-ACK of a request's last
// segment; a Segment-ACK of a window with more to send gives the rest of the request the
// device's attempts again. A time-out spends an attempt: the request goes again from its first
// segment (from the last window acknowledged, once the device acknowledged one), or, while a
// segmented reply is coming, it is awaited another time-out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/bacnet/drv_bacnet_ip/apdu_parameters.h"
#include "drivers/bacnet/drv_bacnet_ip/received_message.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/protocols/bacnet/services.h"
#include "platform/win/types.h"

namespace nx::bacnet {

enum class ExpectedReply : std::int8_t { None = -1, SimpleAck = 2, ComplexAck = 3 };

enum class TransactionState : std::uint8_t {
  Idle = 0,
  SendFirst = 1,
  SendNext = 2,
  AwaitSegmentAck = 3,
  AwaitLastSegmentAck = 4,
  SendUnconfirmed = 5,
  AwaitReply = 6,
  AwaitReplySegment = 7,
  AckSegment = 8,
  AckLastSegment = 9,
  AwaitSimpleAck = 10,
  Done = 11,
};

enum class Refusal : std::uint8_t { Reject, Abort };

// What the device client does with what its transaction decides.
class TransactionPeer {
 public:
  virtual ~TransactionPeer() = default;
  // Sends one frame to the device; false when it did not go.
  virtual bool SendFrame(std::span<const std::uint8_t> frame) = 0;
  // A ConfirmedCOVNotification from the device: true when it is for this client's subscription.
  virtual bool AcceptNotification(const CovNotification& notification) = 0;
  // An I-Am or an UnconfirmedCOVNotification.
  virtual void OnUnconfirmed(const UnconfirmedRequest& request, const ReceivedMessage& message) = 0;
  virtual void OnBvlcResult(std::uint16_t code) = 0;
  virtual void OnRefused(Refusal refusal, std::uint8_t reason) = 0;
  // The request's reply (an acknowledgement or an Error) is in `request`: true for success.
  virtual bool OnResult(ConfirmedRequest& request) = 0;
  virtual void OnCompleted(bool success, bool timedOut) = 0;
};

// A request's attempts (the device's) and the time-out of each reply.
struct RequestTiming {
  kit::RequestAttempts attempts{3};
  DWORD timeoutMs = 3000;
};

class ClientTransaction final : private kit::RequestCycleClient<const Datagram&>, private kit::RequestResend {
 public:
  // The two sides' limits and the channel's network stay the client's, read at every frame.
  ClientTransaction(TransactionPeer& peer, const ApduParameters& local, const ApduParameters& remote,
                    const std::uint16_t& channelNetwork);

  // Each starts a request and is false while another is under way.
  bool BeginConfirmed(ConfirmedRequest request, std::uint8_t invokeId, ExpectedReply reply,
                      const RequestTiming& timing);
  bool BeginWhoIs(const WhoIsRequest& request, BvllFunction function);
  bool BeginRegistration(std::uint16_t timeToLive, const RequestTiming& timing);

  // Runs the current state's action, then takes up to five received messages, stopping at one
  // that leaves a frame to send or a result to hand on for the next step.
  void Step(ReceiveQueue& queue);
  // Ends the request under way, as the engine's completion sees it.
  void Complete(bool success, bool timedOut);

  bool Busy() const { return m_state != TransactionState::Idle; }
  TransactionState State() const { return m_state; }

 private:
  // The cycle's hooks. The client starts each request itself, and the cycle is ticked only
  // while a reply is awaited: it is never idle on a tick, and a request's end starts nothing.
  void OnIdle() override {}
  void OnFinishedByReply() override {}
  void OnAttemptsSpent() override;
  void OnReply(const Datagram& reply) override;
  void Resend() override;

  void Begin(const RequestTiming& timing);
  void StartAttempts();
  bool ActionPending() const;
  void Act();
  void Restart();
  // Sends again from the first segment of the window the device acknowledged last.
  void SendFromAcknowledged();
  // The reply is in: its result goes on at the next step, and nothing more is awaited.
  void Answered();
  void Handle(const ReceivedMessage& message);
  // A frame the request under way waits for: a reply, a Segment-ACK, a reply segment in order.
  bool AnswersRequest(const Datagram& datagram) const;
  void HandleConfirmedRequest(const Apdu& apdu);
  // A Complex-ACK or Segment-ACK that answers nothing under way, or a segment out of order.
  void HandleStrayComplexAck(const Apdu& apdu);
  void HandleStraySegmentAck(const Apdu& apdu);
  void TakeComplexAck(const Apdu& apdu);
  void TakeSegmentAck(const Apdu& apdu);
  bool Outstanding() const;
  bool IsReplyTo(const Apdu& apdu, ExpectedReply reply) const;

  bool BuildConfirmedRequest();
  std::optional<NetworkAddress> Destination() const;
  bool SendSegmentAck(bool negative);
  bool SendAbort(std::uint8_t invokeId);
  bool SendSimpleAck(std::uint8_t invokeId, std::uint8_t service);
  bool SendApdu(const Apdu& apdu);
  void Clear();

  TransactionPeer& m_peer;
  const ApduParameters& m_local;
  const ApduParameters& m_remote;
  const std::uint16_t& m_channelNetwork;

  TransactionState m_state = TransactionState::Idle;
  std::optional<ConfirmedRequest> m_request;
  std::optional<WhoIsRequest> m_whoIs;
  std::uint16_t m_timeToLive = 0;
  BvllFunction m_function = BvllFunction::OriginalUnicastNpdu;
  ExpectedReply m_expected = ExpectedReply::None;
  RequestTiming m_timing;
  kit::RequestCycle<const Datagram&> m_cycle{*this, *this};

  Bytes m_requestData;
  Bytes m_frame;
  bool m_lastSegment = true;
  std::size_t m_sendOffset = 0;
  std::size_t m_ackedOffset = 0;
  std::uint8_t m_invokeId = 0;
  std::uint8_t m_sequence = 0;
  std::uint8_t m_ackedSequence = 0;
  std::uint8_t m_actualWindow = 1;
  bool m_segmentAckSeen = false;

  Bytes m_replyData;
  bool m_replyCollecting = false;
  std::uint8_t m_lastReceived = 0;
  std::uint8_t m_receiveWindow = 1;
};

}  // namespace nx::bacnet
