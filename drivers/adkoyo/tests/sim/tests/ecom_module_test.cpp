/*
 * Tests a simulated module over a real UDP socket, so that requests built by the master's frame
 * code travel as datagrams through the simulator and back. The fixture sends a frame, gathers what
 * comes back until the line goes quiet, and hands it to the master's own parser. Exchange expects
 * an acknowledge followed by a response; tests of garbled frames and faults use Send and Receive
 * directly, because their datagram counts differ. The effect of a request is checked on the module
 * itself, through its words and its list of received requests.
 */
#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"

#include <gtest/gtest.h>

#include <chrono>

#include "drivers/protocols/koyo/ecom_frames.h"
#include "platform/net/socket.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::sim {
namespace {

using namespace std::chrono_literals;
using koyo::EcomReply;
using koyo::EcomReplyCheck;

// A master's socket connected to the simulated module.
class EcomModuleTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test sends on a socket that
  // was not created or connected.
  void SetUp() override {
    ASSERT_TRUE(server.Listening());
    ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, socket), 0);
    ASSERT_EQ(socket.Connect(server.Endpoint(), 1000ms, nullptr), 0);
  }

  // Returns void because ASSERT_EQ needs it; a failed send leaves only this function and the
  // calling test goes on.
  void Send(const Bytes& frame) {
    std::size_t sent = 0;
    ASSERT_EQ(socket.Send(frame.data(), frame.size(), sent), 0);
  }

  // The datagrams that come within `wait` of each other.
  Frames Receive(net::Timeout wait = 500ms) {
    Frames frames;
    for (;;) {
      Bytes buffer(1024);
      std::size_t received = 0;
      // An error and a receive of zero bytes both end the collection, so an empty result does not
      // tell silence from a failed receive.
      if (socket.Receive(buffer.data(), buffer.size(), received, wait, nullptr) != 0 || received == 0) return frames;
      buffer.resize(received);
      frames.push_back(std::move(buffer));
      // Only the first datagram gets the caller's wait; after it, 200 ms of quiet ends the
      // collection.
      wait = 200ms;
    }
  }

  // The response of an exchange whose acknowledge came first, with the same sequence.
  EcomReply Exchange(const Bytes& request, std::uint16_t sequence) {
    Send(request);
    // Kept in the fixture, not in a local, so the datagrams outlive this call until the next
    // Exchange replaces them.
    received = Receive();
    EcomReply reply;
    EXPECT_EQ(received.size(), 2u);
    // EXPECT_EQ does not return, so the count is tested again before the frames are indexed; the
    // caller then gets a default reply.
    if (received.size() != 2) return reply;
    EXPECT_EQ(koyo::ParseEcomReply(received[0], reply), EcomReplyCheck::Good);
    EXPECT_EQ(reply.kind, EcomReply::Kind::Acknowledge);
    EXPECT_EQ(reply.sequence, sequence);
    EXPECT_EQ(reply.command, koyo::EcomCommandOf(request));
    // Parses into the same object, so the caller gets the response; the acknowledge's fields had
    // to be checked before this.
    EXPECT_EQ(koyo::ParseEcomReply(received[1], reply), EcomReplyCheck::Good);
    EXPECT_EQ(reply.kind, EcomReply::Kind::Response);
    EXPECT_EQ(reply.sequence, sequence);
    return reply;
  }

  // Declaration order matters: the simulator is built on the module and the server on the
  // simulator, and destruction in reverse takes the server down before what it uses.
  EcomModule module;
  Simulator simulator{module};
  UdpServer server{simulator, TestLoopbackAddress()};
  net::Socket socket;
  Frames received;
};

TEST_F(EcomModuleTest, ReadsAndWritesWordsAndBits) {
  module.SetWord(02000, 0x1234);
  module.SetWord(02001, 0xABCD);
  // The frames name V2000 as word 02001.
  EcomReply reply = Exchange(koyo::EcomRead(7, 02001, 4), 7);
  EXPECT_EQ(reply.error, 0);
  // Four bytes are two words, each low byte first: 0x1234 comes as 34 12 and 0xABCD as CD AB.
  EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), (Bytes{0x34, 0x12, 0xCD, 0xAB}));

  const Bytes data{0x01, 0x02, 0x03};  // the odd last byte writes the low byte alone
  reply = Exchange(koyo::EcomBlockWrite(8, 02001, data), 8);
  EXPECT_EQ(reply.error, 0);
  // 01 02 become 0x0201; the single 03 replaces just the CD of 0xABCD, which leaves 0xAB03.
  EXPECT_EQ(module.Word(02000), 0x0201);
  EXPECT_EQ(module.Word(02001), 0xAB03);

  // C1 is bit 1 of V40600.
  reply = Exchange(koyo::EcomBitWrite(9, true, 0xF001), 9);
  EXPECT_EQ(reply.command, koyo::kEcomBitCommand);
  EXPECT_EQ(module.Word(040600), 0x0002);
  Exchange(koyo::EcomBitWrite(10, false, 0xF001), 10);
  EXPECT_EQ(module.Word(040600), 0);
  EXPECT_EQ(module.Requests().size(), 4u);
}

TEST_F(EcomModuleTest, RefusedBitWritesAnswerAnErrorWord) {
  module.SetBitWrites(false, 0x0105);
  const EcomReply reply = Exchange(koyo::EcomBitWrite(1, true, 0xF000), 1);
  EXPECT_EQ(reply.error, 0x0105);
  // The refusal has to leave the word as it was, besides answering the error.
  EXPECT_EQ(module.Word(040600), 0);
}

TEST_F(EcomModuleTest, GarbledRequestsGetNoAnswer) {
  Bytes frame = koyo::EcomRead(1, 02001, 2);
  // One bit changed after the frame was built: the module must neither acknowledge the frame nor
  // record it as a request.
  frame[12] ^= 1;
  Send(frame);
  EXPECT_TRUE(Receive(300ms).empty());
  EXPECT_TRUE(module.Requests().empty());
}

TEST_F(EcomModuleTest, OwnFaults) {
  module.SetWord(02000, 0x1111);
  module.SetWord(02001, 0x2222);
  const Bytes request = koyo::EcomRead(3, 02001, 4);
  struct Case {
    const char* what;
    Fault fault;
    std::size_t datagrams;
    EcomReplyCheck last;
    std::size_t lastData;  // of a good last reply
  };
  // The request asks for 4 bytes, and an undisturbed exchange gives 2 datagrams; each case states
  // how its fault departs from that. An oversized or stale response still parses as Good with 4
  // bytes, so the parser alone does not catch those two.
  const Case cases[] = {
      {"error word",
       {.kind = FaultKind::OwnFault, .value = 0x42, .custom = EcomModule::kErrorWordFault},
       2,
       EcomReplyCheck::Good,
       0},
      {"second acknowledge",
       {.kind = FaultKind::OwnFault, .custom = EcomModule::kSecondAcknowledgeFault},
       3,
       EcomReplyCheck::Good,
       4},
      {"length beyond the datagram",
       {.kind = FaultKind::OwnFault, .value = 2, .custom = EcomModule::kLongLengthFault},
       2,
       EcomReplyCheck::BadHeader,
       0},
      {"wrong data count",
       {.kind = FaultKind::OwnFault, .custom = EcomModule::kWrongCountFault},
       2,
       EcomReplyCheck::Good,
       2},
      {"oversized", {.kind = FaultKind::OwnFault, .custom = EcomModule::kOversizeFault}, 2, EcomReplyCheck::Good, 4},
      {"stale sequence", {.kind = FaultKind::WrongSequence, .at = -1}, 2, EcomReplyCheck::Good, 4},
      {"silence", {.kind = FaultKind::Silent}, 0, EcomReplyCheck::Good, 0},
  };
  for (const Case& c : cases) {
    FaultPlan plan;
    plan.From(1, c.fault);
    simulator.SetPlan(plan);
    Send(request);
    const Frames frames = Receive(300ms);
    ASSERT_EQ(frames.size(), c.datagrams) << c.what;
    // Silence has no last frame, and back() on an empty vector is undefined.
    if (frames.empty()) continue;
    EcomReply reply;
    EXPECT_EQ(koyo::ParseEcomReply(frames.back(), reply), c.last) << c.what;
    if (c.last == EcomReplyCheck::Good) {
      EXPECT_EQ(reply.data.size(), c.lastData) << c.what;
    }
  }
  // The oversized response is longer than a master takes.
  FaultPlan plan;
  plan.From(1, {.kind = FaultKind::OwnFault, .custom = EcomModule::kOversizeFault});
  simulator.SetPlan(plan);
  Send(request);
  EXPECT_GT(Receive().back().size(), koyo::kMaxEcomDatagram);
}

}  // namespace
}  // namespace nx::sim
