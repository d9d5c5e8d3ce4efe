/*
 * Runs the client transaction by hand against a peer that records its calls, with no socket and no
 * real waiting. A test begins a request, pushes encoded frames into the receive queue and calls
 * Step, in which the transaction takes frames, sends its own and notices time-outs. Time moves
 * only when a test advances the simulated tick. What the transaction sent is decoded again from
 * the recorded frames, and its outcome is read from the peer's refusals, completions and result.
 * Some effects need a further Step, so the number of steps is part of several tests.
 */
#include "drivers/bacnet/drv_bacnet_ip/transaction.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/tests/test_frames.h"
#include "platform/win/clock.h"

namespace nx::bacnet {
namespace {

using test::ApduOf;
using test::Unicast;

// The transaction's surroundings: sending always succeeds, and what the tests check is kept in the
// order it came.
struct RecordingPeer final : TransactionPeer {
  std::vector<Bytes> sent;
  bool acceptNotifications = true;
  std::vector<std::pair<Refusal, std::uint8_t>> refusals;
  std::vector<std::pair<bool, bool>> completions;
  std::optional<ConfirmedRequest> result;

  bool SendFrame(std::span<const std::uint8_t> frame) override {
    // Copied, since the span only views the sender's bytes.
    sent.emplace_back(frame.begin(), frame.end());
    return true;
  }
  bool AcceptNotification(const CovNotification&) override { return acceptNotifications; }
  void OnUnconfirmed(const UnconfirmedRequest&, const ReceivedMessage&) override {}
  void OnBvlcResult(std::uint16_t) override {}
  void OnRefused(Refusal refusal, std::uint8_t reason) override { refusals.emplace_back(refusal, reason); }
  bool OnResult(ConfirmedRequest& request) override {
    // The request comes back with the value read inside it; the copy keeps that for TextRead after
    // the transaction has moved on.
    result = request;
    return true;
  }
  // Every call is kept, so a request completed twice would show.
  void OnCompleted(bool success, bool timedOut) override { completions.emplace_back(success, timedOut); }

  // The APDU of sent frame `i` (unicast, no destination network).
  Apdu SentApdu(std::size_t i) const {
    // An index past the frames sent throws from at(), which fails the test rather than reading
    // beyond the vector.
    Datagram datagram;
    EXPECT_EQ(DecodeDatagram(sent.at(i), datagram), DatagramResult::Ok);
    return datagram.apdu.value_or(Apdu{});
  }
};

ReadPropertyRequest ReadPresentValue() {
  ReadPropertyRequest read;
  // Analog input 1; property 85 is its present value.
  read.object = {0, 1};
  read.property = 85;
  return read;
}

// A write of 100 characters: more than a 50-byte APDU takes.
WritePropertyRequest LongWrite() {
  WritePropertyRequest write;
  write.object = {0, 1};
  write.property = 77;
  write.value = Value::Text(std::string(100, 'y'));
  return write;
}

// A ReadProperty acknowledgement of AI 1's present value holding a string of `length` (4 to 252)
// characters.
Bytes StringAck(std::size_t length) {
  // The length byte counts the character set byte too, hence the + 1. That sets the limits: 4
  // characters give 5, the least that needs a length byte of its own, and 252 give 253, the most
  // that a single byte holds. 100 characters make 112 bytes in all.
  Bytes data{0x0C, 0x00, 0x00, 0x00, 0x01, 0x19, 0x55, 0x3E, 0x75, static_cast<std::uint8_t>(length + 1), 0x00};
  data.insert(data.end(), length, 'x');
  data.push_back(0x3F);
  return data;
}

// The text that a completed ReadProperty read; "(none)" when it read none.
std::string TextRead(const RecordingPeer& peer) {
  // No result means that the transaction never reported one. A result of another request type
  // would make std::get throw.
  if (!peer.result) return "(none)";
  const auto& read = std::get<ReadPropertyRequest>(*peer.result);
  return read.value && read.value->text ? *read.value->text : "(none)";
}

// One transaction with all it depends on. Tests change the parameters after construction and the
// transaction follows them, so the members it is given must be declared before it and outlive it.
struct BacnetTransaction : ::testing::Test {
  win::SimulatedTick tick{1000};
  win::ScopedTickSource source{tick};
  RecordingPeer peer;
  ApduParameters local, remote;
  std::uint16_t network = 1;
  ClientTransaction transaction{peer, local, remote, network};
  ReceiveQueue queue;

  BacnetTransaction() { remote.address = {1, {0xC0, 0xA8, 0x01, 0x0A, 0xBA, 0xC0}}; }

  // Sends a read with invoke ID 7 and a time-out of 1000 ms. The step puts the request on its way,
  // so frame 0 is the request itself.
  void StartRead(int attempts = 3) {
    ASSERT_TRUE(transaction.BeginConfirmed(ReadPresentValue(), 7, ExpectedReply::ComplexAck,
                                           {kit::RequestAttempts(attempts), 1000}));
    transaction.Step(queue);
  }
  void Receive(const Apdu& header, const Bytes& data = {}) {
    // Wrapped as a real datagram, so that the reply passes through the decoder like one from the
    // network.
    queue.Push({.raw = Unicast(ApduOf(header, data))});
    transaction.Step(queue);
  }
  // Segment `sequence` of a Complex-ACK to invoke ID 7 carrying `data`.
  void ReceiveSegment(std::uint8_t sequence, bool more, std::uint8_t window, const Bytes& data) {
    Receive({.type = PduType::ComplexAck,
             .segmented = true,
             .moreFollows = more,
             .invokeId = 7,
             .sequenceNumber = sequence,
             .window = window,
             .serviceChoice = 12},
            data);
  }
  // The sequence numbers acknowledged, in sending order and with repeats; the request and its
  // repetitions are passed over.
  std::vector<std::uint8_t> SegmentAcksSent() const {
    std::vector<std::uint8_t> acked;
    for (std::size_t i = 0; i < peer.sent.size(); ++i) {
      const Apdu apdu = peer.SentApdu(i);
      if (apdu.type == PduType::SegmentAck) acked.push_back(apdu.sequenceNumber);
    }
    return acked;
  }
};

TEST_F(BacnetTransaction, SilenceUsesEveryAttemptThenTimesOut) {
  StartRead(3);
  // More passes than three attempts can use: the remaining ones show that nothing more is sent and
  // that completion is reported only once.
  for (int pass = 0; pass < 10; ++pass) {
    tick.Advance(1001);
    transaction.Step(queue);
  }
  EXPECT_EQ(peer.sent.size(), 3U);
  // A repeated request keeps its invoke ID, so a late reply to an earlier attempt still matches.
  EXPECT_EQ(peer.SentApdu(2).invokeId, 7);
  ASSERT_EQ(peer.completions.size(), 1U);
  EXPECT_EQ(peer.completions[0], std::make_pair(false, true));
  EXPECT_FALSE(transaction.Busy());
}

TEST_F(BacnetTransaction, UnsegmentedAckCompletesTheRead) {
  StartRead();
  // Another invoke ID, then the right one with another service: both ignored.
  Receive({.type = PduType::ComplexAck, .invokeId = 8, .serviceChoice = 12}, StringAck(10));
  Receive({.type = PduType::ComplexAck, .invokeId = 7, .serviceChoice = 14}, StringAck(10));
  EXPECT_TRUE(peer.completions.empty());
  // An ignored reply does not make the request go again.
  EXPECT_EQ(peer.sent.size(), 1U);
  Receive({.type = PduType::ComplexAck, .invokeId = 7, .serviceChoice = 12}, StringAck(10));
  transaction.Step(queue);
  ASSERT_EQ(peer.completions.size(), 1U);
  EXPECT_TRUE(peer.completions[0].first);
  EXPECT_EQ(TextRead(peer), std::string(10, 'x'));
}

TEST_F(BacnetTransaction, SegmentedAckIsAcknowledgedByWindowAndReassembled) {
  for (const std::uint8_t window : {std::uint8_t{4}, std::uint8_t{0}}) {
    SCOPED_TRACE(int(window));
    // The transaction keeps referring to this same object, so assigning a fresh one clears the
    // record between the rounds.
    peer = RecordingPeer{};
    StartRead();
    const Bytes whole = StringAck(100);
    // 112 / 10 + 1 = 12 bytes a segment: nine full ones make 108, and the last carries 4. The
    // std::min calls below keep that one inside the data.
    const std::size_t segments = 10, size = whole.size() / segments + 1;
    for (std::size_t s = 0; s < segments; ++s) {
      const auto from = whole.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), s * size));
      const auto to = whole.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), (s + 1) * size));
      ReceiveSegment(static_cast<std::uint8_t>(s), s + 1 < segments, window, Bytes(from, to));
      transaction.Step(queue);
    }
    transaction.Step(queue);
    // A window of 0 counts as 1: every segment is acknowledged.
    const std::vector<std::uint8_t> expected =
        window == 4 ? std::vector<std::uint8_t>{0, 4, 8, 9} : std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // With a window of 4, segment 0 is acknowledged at once, then every fourth one (4 and 8), and
    // 9 because nothing follows it.
    EXPECT_EQ(SegmentAcksSent(), expected);
    ASSERT_EQ(peer.completions.size(), 1U);
    EXPECT_TRUE(peer.completions[0].first);
    EXPECT_EQ(TextRead(peer), std::string(100, 'x'));
  }
}

TEST_F(BacnetTransaction, AGapInTheSegmentsReacknowledgesTheLastOneTaken) {
  StartRead();
  ReceiveSegment(0, true, 8, {0x0C});
  transaction.Step(queue);
  ReceiveSegment(1, true, 8, {0x00});
  // Segment 2 is missing, so 3 is not taken. In a window of 8 segment 1 would not be acknowledged
  // yet; the 1 in the list below is the answer to the gap.
  ReceiveSegment(3, true, 8, {0x00});
  transaction.Step(queue);
  EXPECT_EQ(SegmentAcksSent(), (std::vector<std::uint8_t>{0, 1}));
  EXPECT_TRUE(peer.completions.empty());
}

TEST_F(BacnetTransaction, ALongWriteGoesInSegmentsAndANegativeAckResends) {
  local.SetMaxApduCode(0);  // 50 bytes
  ASSERT_TRUE(transaction.BeginConfirmed(LongWrite(), 9, ExpectedReply::SimpleAck, {kit::RequestAttempts(3), 1000}));
  transaction.Step(queue);
  ASSERT_EQ(peer.sent.size(), 1U);
  EXPECT_TRUE(peer.SentApdu(0).segmented);
  EXPECT_EQ(peer.SentApdu(0).sequenceNumber, 0);
  // Only segment 0 goes out before the device has named its window. This acknowledgement grants
  // two more, segments 1 and 2.
  const Apdu ack{.type = PduType::SegmentAck, .fromServer = true, .invokeId = 9, .sequenceNumber = 0, .window = 2};
  Receive(ack);
  transaction.Step(queue);
  transaction.Step(queue);
  transaction.Step(queue);  // the window of two is out: it waits
  ASSERT_EQ(peer.sent.size(), 3U);
  EXPECT_EQ(peer.SentApdu(2).sequenceNumber, 2);
  // Still sequence number 0: the device holds nothing beyond segment 0, so both segments of the
  // window are due again.
  Apdu nak = ack;
  nak.negative = true;
  Receive(nak);
  transaction.Step(queue);
  ASSERT_GE(peer.sent.size(), 4U);
  EXPECT_EQ(peer.SentApdu(3).sequenceNumber, 1);  // again after the last positive acknowledgement
}

TEST_F(BacnetTransaction, EachWindowTheDeviceAcknowledgesHasEveryAttemptAgain) {
  local.SetMaxApduCode(0);  // 50 bytes: three segments
  ASSERT_TRUE(transaction.BeginConfirmed(LongWrite(), 9, ExpectedReply::SimpleAck, {kit::RequestAttempts(2), 1000}));
  // Just past the time-out of 1000 ms, with two steps so that the expiry and the repeat can both
  // take place.
  const auto timeOut = [&] {
    tick.Advance(1001);
    transaction.Step(queue);
    transaction.Step(queue);
  };
  transaction.Step(queue);
  timeOut();  // segment 0 again, on the last attempt
  ASSERT_EQ(peer.sent.size(), 2U);
  Receive({.type = PduType::SegmentAck, .fromServer = true, .invokeId = 9, .sequenceNumber = 0, .window = 1});
  transaction.Step(queue);
  ASSERT_EQ(peer.sent.size(), 3U);
  EXPECT_EQ(peer.SentApdu(2).sequenceNumber, 1);
  timeOut();  // segment 1 again: the acknowledged window gave the rest both attempts
  EXPECT_TRUE(peer.completions.empty());
  ASSERT_EQ(peer.sent.size(), 4U);
  EXPECT_EQ(peer.SentApdu(3).sequenceNumber, 1);
  timeOut();
  EXPECT_EQ(peer.sent.size(), 4U);
  // The second time-out on segment 1 ends the request. It is not reported as timed out, unlike
  // plain silence, since the device had acknowledged a part.
  EXPECT_EQ(peer.completions, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(BacnetTransaction, AnOversizedRequestFailsUnsentWithoutSegmentation) {
  local.SetMaxApduCode(0);
  // We may take segments but not send them, so a write that does not fit into 50 bytes cannot go
  // at all. It fails in the first step, without waiting for a time-out.
  local.segmentation = Segmentation::Receive;
  ASSERT_TRUE(transaction.BeginConfirmed(LongWrite(), 9, ExpectedReply::SimpleAck, {kit::RequestAttempts(3), 1000}));
  transaction.Step(queue);
  EXPECT_TRUE(peer.sent.empty());
  ASSERT_EQ(peer.completions.size(), 1U);
  EXPECT_FALSE(peer.completions[0].first);
}

TEST_F(BacnetTransaction, RejectAndAbortFailTheRequest) {
  for (const PduType type : {PduType::Reject, PduType::Abort}) {
    peer = RecordingPeer{};
    StartRead();
    // A refusal is final: the request completes in this step, though attempts remain.
    Receive({.type = type, .invokeId = 7, .reason = 9});
    ASSERT_EQ(peer.refusals.size(), 1U);
    EXPECT_EQ(peer.refusals[0].first, type == PduType::Reject ? Refusal::Reject : Refusal::Abort);
    EXPECT_EQ(peer.refusals[0].second, 9);
    EXPECT_EQ(peer.completions, (std::vector<std::pair<bool, bool>>{{false, false}}));
  }
}

TEST_F(BacnetTransaction, DeviceRequestsAreAbortedUnlessTheyAreOurNotifications) {
  // ConfirmedCOVNotification: process 1, device 5, AI 1, 60 s left, no values.
  const Bytes notification{0x09, 0x01, 0x1C, 0x02, 0x00, 0x00, 0x05, 0x2C,
                           0x00, 0x00, 0x00, 0x01, 0x39, 0x3C, 0x4E, 0x4F};
  const Apdu request{.type = PduType::ConfirmedRequest, .invokeId = 40, .serviceChoice = 1};
  // No request of ours is under way here; the device's requests are answered all the same.
  Receive(request, notification);
  peer.acceptNotifications = false;
  Receive(request, notification);
  Apdu segmented = request;
  segmented.segmented = true;
  segmented.moreFollows = true;
  Receive(segmented, notification);
  ASSERT_EQ(peer.sent.size(), 3U);
  EXPECT_EQ(peer.SentApdu(0).type, PduType::SimpleAck);
  EXPECT_EQ(peer.SentApdu(0).serviceChoice, 1);
  EXPECT_EQ(peer.SentApdu(1).type, PduType::Abort);
  EXPECT_EQ(peer.SentApdu(2).type, PduType::Abort);
  // The answer carries the invoke ID of the device's request, by which the device matches it.
  EXPECT_EQ(peer.SentApdu(2).invokeId, 40);
}

TEST_F(BacnetTransaction, WhoIsNamesTheNetworkOfItsScope) {
  struct Case {
    std::uint16_t network;
    BvllFunction function;
  };
  for (const Case& c :
       {Case{kGlobalBroadcastNetwork, BvllFunction::OriginalBroadcastNpdu},
        Case{2, BvllFunction::OriginalBroadcastNpdu}, Case{2, BvllFunction::DistributeBroadcastToNetwork}}) {
    peer = RecordingPeer{};
    // An address without a MAC stands for every device on that network.
    remote.address = {c.network, {}};
    // The range 5 to 5 asks for a single device instance.
    ASSERT_TRUE(transaction.BeginWhoIs({5, 5}, c.function));
    transaction.Step(queue);
    EXPECT_FALSE(transaction.Busy());  // nothing is awaited
    ASSERT_EQ(peer.sent.size(), 1U);
    Datagram datagram;
    ASSERT_EQ(DecodeDatagram(peer.sent[0], datagram), DatagramResult::Ok);
    EXPECT_EQ(datagram.function, c.function);
    ASSERT_TRUE(datagram.npdu->destination);
    EXPECT_EQ(*datagram.npdu->destination, (NetworkAddress{c.network, {}}));
    // Who-Is is an unconfirmed service (choice 8), so the frame must not ask the network for a
    // reply.
    EXPECT_FALSE(datagram.npdu->expectingReply);
    EXPECT_EQ(datagram.apdu->serviceChoice, 8);
  }
}

}  // namespace
}  // namespace nx::bacnet
