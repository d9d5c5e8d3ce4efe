// The serial master's cycle on a recording port, with a client whose requests are one-byte
// frames and a receiver that takes a reply of two bytes as whole: delays, RTS, time-outs,
// attempts, the quiet line, broadcasts, the local budget, and late replies.
#include "drivers/kit/transport/serial_master.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace nx::kit {
namespace {

struct Sent {
  std::uint32_t at;
  std::uint8_t frame;
};

class RecordingPort final : public SerialPort {
 public:
  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override { sent.push_back({now, frame[0]}); }
  void SetRts(bool raised) override { rts.push_back({now, static_cast<std::uint8_t>(raised ? 1 : 0)}); }
  double CharacterTimeMs() override { return 1.0; }

  std::uint32_t now = 0;
  std::vector<Sent> sent;
  std::vector<Sent> rts;
};

// A reply is two bytes: the request's frame byte, then its value.
class PairReceiver final : public SerialReceiver {
 public:
  void Listen() override { count = 0; }
  void ListenAgain() override { count = 0; }
  Result Feed(std::uint8_t byte, std::size_t) override {
    last[count] = byte;
    if (++count < 2) return Result::Progress;
    count = 0;
    return Result::Frame;
  }
  std::size_t count = 0;
  std::uint8_t last[2] = {};
};

struct Request {
  std::uint8_t frame = 1;
  bool local = false;
  bool broadcast = false;
};

class Client final : public SerialClient {
 public:
  explicit Client(PairReceiver& receiver) : m_receiver(receiver) {}

  Taken TakeNextRequest(SerialMaster& master) override {
    if (requests.empty()) return Taken::Nothing;
    const Request request = requests.front();
    requests.pop_front();
    if (request.local) {
      ++servedLocally;
      return Taken::ServedLocally;
    }
    SerialTransaction t = transaction;
    t.broadcast = request.broadcast;
    master.Begin(t);
    current = request.frame;
    const std::uint8_t frame[] = {request.frame};
    master.SetFrame(frame);
    return Taken::Started;
  }
  Verdict OnFrame(SerialMaster& master, std::size_t) override {
    if (m_receiver.last[0] != current) return Verdict::Foreign;
    if (m_receiver.last[1] == kBadValue) {
      ++badReplies;
      return Verdict::TimeOutNow;
    }
    replies.push_back({current, m_receiver.last[1]});
    master.End();
    return Verdict::Done;
  }
  void OnTimedOut(SerialMaster& master) override {
    ++timedOut;
    master.End();
  }
  void OnSentWithoutReply(SerialMaster& master) override {
    ++broadcasts;
    master.End();
  }

  static constexpr std::uint8_t kBadValue = 0xEE;  // a reply that uses an attempt

  SerialTransaction transaction{.attempts = 1, .timeoutMs = 100};
  std::deque<Request> requests;
  std::uint8_t current = 0;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> replies;  // frame, value
  int timedOut = 0;
  int badReplies = 0;
  int broadcasts = 0;
  int servedLocally = 0;

 private:
  PairReceiver& m_receiver;
};

class SerialMasterTest : public ::testing::Test {
 protected:
  explicit SerialMasterTest(const SerialMasterRules& rules = {}) : master_(port_, client_, receiver_, rules) {}

  void Pass(std::uint32_t ms = 10) {
    port_.now += ms;
    master_.Tick(ms);
  }
  void RunUntil(std::uint32_t at) {
    while (port_.now < at) Pass();
  }
  void Reply(std::uint8_t frame, std::uint8_t value) {
    master_.ReceiveByte(frame, 1);
    master_.ReceiveByte(value, 0);
  }

  RecordingPort port_;
  PairReceiver receiver_;
  Client client_{receiver_};
  SerialMaster master_;
};

TEST_F(SerialMasterTest, InterRequestDelayComesBeforeTheFirstFrameOnly) {
  client_.transaction.delayMs = 30;
  client_.requests = {{.frame = 1}};
  Pass();  // takes the request: 20 ms of the delay left
  Pass();
  EXPECT_TRUE(port_.sent.empty());
  Pass();
  ASSERT_EQ(port_.sent.size(), 1u);
  EXPECT_EQ(port_.sent[0].at, 30u);
}

TEST_F(SerialMasterTest, ManualRtsRisesForTheRaiseTimeAndFallsAfterTheDropTime) {
  client_.transaction.rtsManual = true;
  client_.transaction.rtsRaiseMs = 20;
  client_.transaction.rtsDropMs = 30;
  client_.transaction.timeoutMs = 1000;
  client_.requests = {{.frame = 1}};
  RunUntil(200);
  ASSERT_EQ(port_.rts.size(), 2u);
  ASSERT_EQ(port_.sent.size(), 1u);
  EXPECT_EQ(port_.rts[0].frame, 1);
  // Raised, 20 ms of raise time (two ticks), the send on the next; 30 ms of drop time (three
  // ticks), then the tick that finds it over.
  EXPECT_EQ(port_.sent[0].at - port_.rts[0].at, 20u);
  EXPECT_EQ(port_.rts[1].at - port_.rts[0].at, 60u);
}

TEST_F(SerialMasterTest, AttemptsEachWaitTheTimeoutAndAStalledTickCountsTenMs) {
  client_.transaction.attempts = 2;
  client_.requests = {{.frame = 1}};
  Pass();
  ASSERT_EQ(port_.sent.size(), 1u);
  for (int i = 0; i < 10; ++i) Pass(1000);  // 100 ms counted: not over the time-out
  EXPECT_EQ(client_.timedOut, 0);
  Pass(1000);  // over: the line is quiet for a time-out
  for (int i = 0; i < 9; ++i) Pass(1000);
  EXPECT_EQ(port_.sent.size(), 1u);
  Pass(1000);
  EXPECT_EQ(port_.sent.size(), 2u) << "the same frame again";
  RunUntil(port_.now + 120);
  EXPECT_EQ(client_.timedOut, 1);
}

TEST_F(SerialMasterTest, ABroadcastGetsNoReplyAndTheNextRequestFollows) {
  client_.requests = {{.frame = 1, .broadcast = true}, {.frame = 2}};
  Pass();
  Pass();
  EXPECT_EQ(client_.broadcasts, 1);
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_EQ(master_.Unanswered(), 1);
}

TEST_F(SerialMasterTest, RequestsServedLocallyStopThePassAtTheBudget) {
  for (int i = 0; i < 60; ++i) client_.requests.push_back({.local = true});
  Pass();
  EXPECT_EQ(client_.servedLocally, 49);
  Pass();
  EXPECT_EQ(client_.servedLocally, 60);
}

TEST_F(SerialMasterTest, AReplyOfAnotherRequestIsForeignAndTheWaitGoesOn) {
  client_.requests = {{.frame = 1}};
  Pass();
  Reply(7, 70);
  EXPECT_TRUE(client_.replies.empty());
  Reply(1, 10);
  ASSERT_EQ(client_.replies.size(), 1u);
  EXPECT_EQ(master_.Unanswered(), 0);
}

// The client gives a request up while its reply is awaited: the next request's frame goes once
// that reply could no longer come, and gets its own reply.
TEST_F(SerialMasterTest, ARequestAbandonedWhileItsReplyIsAwaitedLetsTheNextOneGo) {
  client_.requests = {{.frame = 1}, {.frame = 2}};
  Pass();
  ASSERT_EQ(port_.sent.size(), 1u);
  master_.Abandon();
  RunUntil(port_.now + 250);
  EXPECT_EQ(port_.sent.size(), 1u) << "within the late window of the first frame";
  RunUntil(port_.now + 100);
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_EQ(port_.sent[1].frame, 2);
  Reply(2, 20);
  ASSERT_EQ(client_.replies.size(), 1u);
  EXPECT_EQ(client_.replies[0], std::make_pair(std::uint8_t{2}, std::uint8_t{20}));
  EXPECT_EQ(client_.timedOut, 0);
}

TEST_F(SerialMasterTest, ABadReplyUsesAnAttemptAndTheFrameGoesAgainAfterTheQuietLine) {
  client_.transaction.attempts = 2;
  client_.requests = {{.frame = 1}};
  Pass();
  Reply(1, Client::kBadValue);
  EXPECT_EQ(master_.Unanswered(), 0);
  Pass();  // the attempt is over
  RunUntil(port_.now + 90);
  EXPECT_EQ(port_.sent.size(), 1u) << "the line is quiet for a time-out first";
  RunUntil(port_.now + 20);
  ASSERT_EQ(port_.sent.size(), 2u);
  Reply(1, 7);
  ASSERT_EQ(client_.replies.size(), 1u);
  EXPECT_EQ(client_.badReplies, 1);
  EXPECT_EQ(client_.timedOut, 0);
}

// The protocols' other rules: each byte of the reply restarts the time-out; bytes the port
// still holds behind a reply are drained before the next request.
class SerialMasterRulesTest : public SerialMasterTest {
 protected:
  SerialMasterRulesTest()
      : SerialMasterTest(SerialMasterRules{.timeoutFromLastByte = true, .drainPendingBytes = true}) {}
};

TEST_F(SerialMasterRulesTest, EachByteOfTheReplyRestartsTheTimeout) {
  client_.requests = {{.frame = 1}};
  Pass();
  RunUntil(port_.now + 90);
  master_.ReceiveByte(1, 0);
  RunUntil(port_.now + 90);
  EXPECT_EQ(client_.timedOut, 0);
  master_.ReceiveByte(5, 0);
  ASSERT_EQ(client_.replies.size(), 1u);
}

TEST_F(SerialMasterRulesTest, BytesBehindAReplyAreDrainedBeforeTheNextRequest) {
  client_.requests = {{.frame = 1}, {.frame = 2}};
  Pass();
  master_.ReceiveByte(1, 3);
  master_.ReceiveByte(10, 2);  // the reply, two bytes still to come
  RunUntil(port_.now + 50);
  EXPECT_EQ(port_.sent.size(), 1u);
  master_.ReceiveByte(0, 1);
  master_.ReceiveByte(0, 0);
  Pass();
  EXPECT_EQ(port_.sent.size(), 2u);
}

// A reply later than its time-out: just after it (inside the quiet line), and after the quiet
// line. Neither is ever taken for the next request's reply, and the next request goes once
// the late reply is in (or its window is over).
struct LateCase {
  const char* name;
  std::uint32_t lateAt;  // ms after the send; 0: never
  std::uint32_t nextSentBy;
};

class SerialMasterLateTest : public SerialMasterTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(SerialMasterLateTest, ALateReplyIsNeverTheNextRequestsReply) {
  const LateCase& c = GetParam();
  client_.requests = {{.frame = 1}, {.frame = 2}};
  Pass();
  const std::uint32_t sentAt = port_.now;
  bool lateSent = false;
  while (port_.now < 2000) {
    Pass();
    if (c.lateAt != 0 && !lateSent && port_.now >= sentAt + c.lateAt) {
      lateSent = true;
      // The slave answers the first request late; the second, if it already went, not yet.
      master_.ReceiveByte(2, 1);  // the late reply's bytes look like the second's
      master_.ReceiveByte(99, 0);
    }
    if (port_.sent.size() == 2 && client_.replies.empty() && port_.now >= port_.sent[1].at + 20) Reply(2, 20);
  }
  EXPECT_EQ(client_.timedOut, 1);
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_LE(port_.sent[1].at - sentAt, c.nextSentBy);
  ASSERT_EQ(client_.replies.size(), 1u);
  EXPECT_EQ(client_.replies[0].second, 20) << "the second request's own value";
}

INSTANTIATE_TEST_SUITE_P(Replies, SerialMasterLateTest,
                         ::testing::Values(LateCase{"Never", 0, 310}, LateCase{"JustAfterTheTimeout", 130, 150},
                                           LateCase{"AfterTheQuietLine", 230, 250}),
                         [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::kit
