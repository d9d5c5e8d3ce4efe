// The serial master's steps and per-protocol settings on a recording port: each step's own
// time-out, delay, line break, character or piece pacing, echo and frames without reply; link
// bytes from the receive path; a refused frame sent again; a frame the port refuses sent again
// on the next tick; a frame the port takes in part offered again until its time-out; the resend
// delay; the port reopened
// for a device in error; the inter-byte gap; set-up steps with attempts of their own; the
// meaning of attempts and the stalled-tick clamp. Frames are length-prefixed: the first byte is
// the frame's whole length.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "drivers/kit/transport/serial_master.h"

namespace nx::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Sent {
  std::uint32_t at;
  Bytes bytes;
};

class StepPort final : public SerialPort {
 public:
  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override {
    m_refused = refuse > 0;
    if (m_refused) {
      --refuse;
      refused.push_back(now);
      return;
    }
    m_takenWhole = takeShort <= 0;
    if (!m_takenWhole) {
      --takeShort;
      partial.push_back({now, Bytes(frame.begin(), frame.begin() + 1)});
      return;
    }
    sent.push_back({now, Bytes(frame.begin(), frame.end())});
  }
  bool Refused() const override { return m_refused; }
  bool TakenWhole() const override { return !m_refused && m_takenWhole; }
  void SetRts(bool raised) override { rts.push_back({now, Bytes{std::uint8_t(raised ? 1 : 0)}}); }
  double CharacterTimeMs() override { return 1.0; }
  std::uint32_t RequestBreak(std::uint32_t characters) override {
    breaks.push_back({now, Bytes{std::uint8_t(characters)}});
    return breakMs;
  }
  void Close() override { closes.push_back(now); }

  std::uint32_t now = 0;
  std::uint32_t breakMs = 0;  // what a break takes on the line
  std::vector<Sent> sent;
  std::vector<Sent> breaks;
  std::vector<Sent> rts;
  std::vector<std::uint32_t> closes;
  int refuse = 0;  // the next sends the port refuses
  std::vector<std::uint32_t> refused;
  int takeShort = 0;  // the next sends of which the port takes the first byte only
  std::vector<Sent> partial;

 private:
  bool m_refused = false;
  bool m_takenWhole = true;
};

class LengthReceiver final : public SerialReceiver {
 public:
  void Listen() override { frame.clear(); }
  void ListenAgain() override { frame.clear(); }
  Result Feed(std::uint8_t byte, std::size_t) override {
    frame.push_back(byte);
    if (frame.size() < frame[0]) return Result::Progress;
    whole = frame;
    frame.clear();
    return Result::Frame;
  }
  Result GapEnded() override {
    if (!gapEndsFrame) return Result::Pending;
    whole = frame;
    frame.clear();
    return Result::Frame;
  }

  bool gapEndsFrame = false;
  Bytes frame;
  Bytes whole;
};

// Each request is a list of steps; a reply to the last one ends it.
struct Step {
  Bytes frame;
  SerialStep step = {};
};

class StepClient final : public SerialClient {
 public:
  explicit StepClient(LengthReceiver& receiver) : m_receiver(receiver) {}

  Taken TakeNextRequest(SerialMaster& master) override {
    if (requests.empty()) return Taken::Nothing;
    steps = requests.front();
    requests.erase(requests.begin());
    master.Begin(transaction);
    NextStep(master);
    return Taken::Started;
  }
  Verdict OnFrame(SerialMaster& master, std::size_t) override {
    frames.push_back(m_receiver.whole);
    if (onFrame) return onFrame(master, m_receiver.whole);
    return Finish(master);
  }
  void OnTimedOut(SerialMaster& master) override {
    ++timedOut;
    master.End();
  }
  void OnSentWithoutReply(SerialMaster& master) override { master.End(); }
  void OnRetry(SerialMaster& master) override {
    if (onRetry) onRetry(master);
  }

  // The next step, or the end of the request after its last.
  Verdict Finish(SerialMaster& master) {
    if (steps.empty()) {
      ++completed;
      master.End();
    } else {
      NextStep(master);
    }
    return Verdict::Done;
  }

  SerialTransaction transaction{.attempts = 1, .timeoutMs = 100};
  std::vector<std::vector<Step>> requests;
  std::vector<Step> steps;
  std::function<Verdict(SerialMaster&, const Bytes&)> onFrame;
  std::function<void(SerialMaster&)> onRetry;
  std::vector<Bytes> frames;
  int completed = 0;
  int timedOut = 0;

 private:
  void NextStep(SerialMaster& master) {
    master.SetFrame(steps.front().frame, steps.front().step);
    steps.erase(steps.begin());
  }

  LengthReceiver& m_receiver;
};

class SerialMasterStepsTest : public ::testing::Test {
 protected:
  explicit SerialMasterStepsTest(const SerialMasterRules& rules = {}) : master_(port_, client_, receiver_, rules) {}

  void Pass(std::uint32_t ms = 10) {
    port_.now += ms;
    master_.Tick(ms);
  }
  void RunUntil(std::uint32_t at) {
    while (port_.now < at) Pass();
  }
  void Deliver(const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) master_.ReceiveByte(bytes[i], bytes.size() - i - 1);
  }
  std::uint32_t SentAt(std::size_t index) const { return port_.sent.at(index).at; }

  StepPort port_;
  LengthReceiver receiver_;
  StepClient client_{receiver_};
  SerialMaster master_;
};

TEST_F(SerialMasterStepsTest, EachStepWaitsItsOwnTimeout) {
  client_.requests = {{{.frame = {2, 1}, .step = {.timeoutMs = 50}}, {.frame = {2, 2}, .step = {.timeoutMs = 300}}}};
  Pass();
  Deliver({2, 0xA1});  // the first step's reply
  Pass();
  ASSERT_EQ(port_.sent.size(), 2u);
  RunUntil(SentAt(1) + 290);
  EXPECT_EQ(client_.timedOut, 0) << "the second step's time-out, not the transaction's 100 ms";
  RunUntil(SentAt(1) + 320);
  EXPECT_EQ(client_.timedOut, 1);

  client_.requests = {{{.frame = {2, 3}, .step = {.timeoutMs = 50}}}};
  RunUntil(port_.now + 1000);  // after the late window of the frame that timed out
  const std::uint32_t sent = SentAt(2);
  RunUntil(sent + 70);
  EXPECT_EQ(client_.timedOut, 2) << "the first step's 50 ms";
}

TEST_F(SerialMasterStepsTest, LinkBytesGoFromTheReceivePathAndTheStepWaitsOnAfterThem) {
  constexpr std::uint8_t kAck = 0x06;
  client_.requests = {{{.frame = {2, 1}}}};
  client_.onFrame = [&](SerialMaster& master, const Bytes& frame) {
    if (frame.size() == 3) {  // the data: acknowledged at once, the end of the exchange follows
      const std::uint8_t ack[] = {kAck};
      master.SendLinkBytes(ack);
      return SerialClient::Verdict::Awaiting;
    }
    return client_.Finish(master);
  };
  Pass();
  RunUntil(SentAt(0) + 90);
  Deliver({3, 0x10, 0x20});
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_EQ(port_.sent[1].bytes, Bytes{kAck});
  EXPECT_EQ(SentAt(1), port_.now) << "on the byte, not a tick later";
  RunUntil(port_.now + 90);
  EXPECT_EQ(client_.timedOut, 0) << "the time-out starts again after the link byte";
  Deliver({1});
  EXPECT_EQ(client_.completed, 1);
  EXPECT_EQ(port_.sent.size(), 2u);
}

// Under manual RTS the link byte waits, raises RTS for the raise time and drops it after the
// drop time, as a frame does; the reply's time-out stands still meanwhile (the raise time here
// is longer than the time-out).
TEST_F(SerialMasterStepsTest, UnderManualRtsLinkBytesGoOnTheTicksWithTheirOwnRaiseAndDrop) {
  constexpr std::uint8_t kAck = 0x06;
  client_.transaction = {
      .attempts = 1, .timeoutMs = 100, .rtsManual = true, .rtsRaiseMs = 150, .rtsDropMs = 10, .rtsWaitMs = 10};
  client_.requests = {{{.frame = {2, 1}}}};
  client_.onFrame = [&](SerialMaster& master, const Bytes& frame) {
    if (frame.size() == 3) {
      const std::uint8_t ack[] = {kAck};
      master.SendLinkBytes(ack);
      return SerialClient::Verdict::Awaiting;
    }
    return client_.Finish(master);
  };
  RunUntil(250);
  ASSERT_EQ(port_.sent.size(), 1u);
  ASSERT_EQ(port_.rts.size(), 2u) << "raised for the frame and dropped after it";
  Deliver({3, 0x10, 0x20});
  EXPECT_EQ(port_.sent.size(), 1u) << "the link byte waits for the ticks";
  const std::uint32_t heard = port_.now;
  RunUntil(heard + 180);
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_EQ(client_.timedOut, 0) << "no time-out while RTS was up";
  RunUntil(heard + 400);
  EXPECT_EQ(port_.sent[1].bytes, Bytes{kAck});
  ASSERT_EQ(port_.rts.size(), 4u);
  EXPECT_EQ(port_.rts[2].bytes, Bytes{1});
  EXPECT_EQ(port_.rts[2].at, heard + 20) << "after the wait";
  EXPECT_EQ(SentAt(1), port_.rts[2].at + 150) << "after the raise time";
  EXPECT_EQ(port_.rts[3].bytes, Bytes{0});
  EXPECT_EQ(port_.rts[3].at, SentAt(1) + 20) << "the drop time, then the tick that finds it over";
  EXPECT_EQ(client_.timedOut, 1) << "the time-out runs once RTS is down";
}

// A bad reply the client spends an attempt on, while the reply is still awaited.
TEST_F(SerialMasterStepsTest, ABadReplyCanSpendAnAttemptWhileTheWaitGoesOn) {
  client_.transaction = {.attempts = 2, .timeoutMs = 100};
  client_.requests = {{{.frame = {2, 1}}}};
  std::vector<bool> spent;
  client_.onFrame = [&](SerialMaster& master, const Bytes&) {
    spent.push_back(master.SpendAttempt());
    return SerialClient::Verdict::Awaiting;
  };
  Pass();
  Deliver({1});
  Deliver({1});
  EXPECT_EQ(spent, (std::vector<bool>{true, false}));
  EXPECT_EQ(port_.sent.size(), 1u);
}

TEST_F(SerialMasterStepsTest, DelaysComeBeforeAStepAndBeforeEachResend) {
  client_.transaction.attempts = 2;
  client_.transaction.resendDelayMs = 60;
  client_.requests = {{{.frame = {2, 1}}, {.frame = {2, 2}, .step = {.delayMs = 40}}}};
  Pass();
  Deliver({2, 0});
  RunUntil(port_.now + 30);
  EXPECT_EQ(port_.sent.size(), 1u);
  RunUntil(port_.now + 20);
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_GE(SentAt(1) - SentAt(0), 40u);
  // The second step times out: the quiet line (one time-out), then the resend delay.
  RunUntil(SentAt(1) + 400);
  ASSERT_EQ(port_.sent.size(), 3u);
  EXPECT_EQ(port_.sent[2].bytes, port_.sent[1].bytes);
  EXPECT_GE(SentAt(2) - SentAt(1), 100u + 100u + 60u);
  EXPECT_LE(SentAt(2) - SentAt(1), 100u + 100u + 60u + 30u);
}

TEST_F(SerialMasterStepsTest, ABreakGoesBeforeEachSendOfItsStepAndThePortReopensOnceForADeviceInError) {
  client_.transaction.attempts = 2;
  client_.transaction.reopenPort = true;
  client_.requests = {{{.frame = {2, 1}, .step = {.breakCharacters = 12}}, {.frame = {2, 2}}}};
  Pass();
  ASSERT_EQ(port_.closes.size(), 1u);
  EXPECT_EQ(port_.closes[0], SentAt(0));
  while (port_.sent.size() < 2 && port_.now < 1000) Pass();  // times out, goes again with its break
  ASSERT_EQ(port_.sent.size(), 2u);
  ASSERT_EQ(port_.breaks.size(), 2u);
  EXPECT_EQ(port_.breaks[1].at, SentAt(1));
  EXPECT_EQ(port_.breaks[1].bytes, Bytes{12});
  Deliver({2, 0});
  RunUntil(port_.now + 400);  // the late window of the first send, whose reply this may be
  ASSERT_EQ(port_.sent.size(), 3u);
  EXPECT_EQ(port_.breaks.size(), 2u) << "the next step has no break";
  EXPECT_EQ(port_.closes.size(), 1u) << "closed once per transaction";
}

// A wake-up break asked for as its step is set: the frame goes the break's length and the
// step's delay later; a retry may start the request over from its first frame, breaking again.
TEST_F(SerialMasterStepsTest, ADelayMayFollowItsBreakAndARetryMayStartOver) {
  port_.breakMs = 30;
  client_.transaction.attempts = 2;
  const Step wake{.frame = {2, 0xA0}, .step = {.delayMs = 50, .breakCharacters = 10, .delayAfterBreak = true}};
  client_.requests = {{wake, {.frame = {2, 1}}}};
  client_.onRetry = [&](SerialMaster& master) { master.SetFrame(wake.frame, wake.step); };
  Pass();
  ASSERT_EQ(port_.breaks.size(), 1u) << "asked for as the step was set";
  EXPECT_EQ(port_.breaks[0].bytes, Bytes{10});
  const std::uint32_t asked = port_.breaks[0].at;
  RunUntil(asked + 60);
  EXPECT_TRUE(port_.sent.empty());
  RunUntil(asked + 90);
  ASSERT_EQ(port_.sent.size(), 1u);
  // The break's 30 ms and the delay's 50, counted from the tick that set the step.
  EXPECT_EQ(SentAt(0), asked + 70);
  EXPECT_EQ(port_.breaks.size(), 1u) << "not asked for again as the frame went";
  Deliver({2, 0});
  Pass();
  ASSERT_EQ(port_.sent.size(), 2u);
  EXPECT_EQ(port_.sent[1].bytes, (Bytes{2, 1}));
  // The request starts over with the break and the first frame, once the quiet line and the
  // late window of the frame that timed out have passed.
  RunUntil(SentAt(1) + 500);
  ASSERT_EQ(port_.breaks.size(), 2u);
  ASSERT_EQ(port_.sent.size(), 3u);
  EXPECT_EQ(port_.sent[2].bytes, wake.frame);
  EXPECT_GE(SentAt(2), port_.breaks[1].at + 80);
}

// A frame the port refuses goes again on each tick without a new break, whether a reply is
// awaited or not; the step's last refusal in a row fails the request, whatever attempts remain.
TEST_F(SerialMasterStepsTest, AFrameThePortRefusesGoesAgainOnTheNextTickUntilTheStepsLastRefusal) {
  client_.transaction.attempts = 3;
  const SerialStep wake{.breakCharacters = 10, .delayAfterBreak = true, .refusedSends = 3};
  for (const bool noReply : {false, true}) {
    SCOPED_TRACE(noReply ? "no reply" : "a reply");
    SerialStep step = wake;
    step.noReply = noReply;
    port_ = {};
    port_.refuse = 2;
    client_.requests = {{{.frame = {2, 1}, .step = step}}};
    RunUntil(port_.now + 30);
    ASSERT_EQ(port_.refused.size(), 2u);
    EXPECT_EQ(port_.refused[1] - port_.refused[0], 10u) << "again on the next tick";
    ASSERT_EQ(port_.sent.size(), 1u) << "taken the third time";
    EXPECT_EQ(SentAt(0) - port_.refused[1], 10u);
    EXPECT_EQ(port_.breaks.size(), 1u) << "no break for a frame sent again";
    if (!noReply) Deliver({2, 0});
    EXPECT_EQ(client_.timedOut, 0);

    port_.refuse = 3;
    client_.requests = {{{.frame = {2, 1}, .step = step}}};
    RunUntil(port_.now + 100);
    EXPECT_EQ(port_.refused.size(), 5u);
    EXPECT_EQ(port_.sent.size(), 1u);
    EXPECT_EQ(client_.timedOut, 1) << "the third refusal fails the request";
    client_.timedOut = 0;
    RunUntil(port_.now + 1000);
  }

  // Without the count a refusal goes unnoticed, as before.
  port_ = {};
  port_.refuse = 1;
  client_.requests = {{{.frame = {2, 1}, .step = {.noReply = true}}}};
  RunUntil(port_.now + 30);
  EXPECT_EQ(port_.refused.size(), 1u);
  EXPECT_TRUE(port_.sent.empty());
  EXPECT_EQ(client_.timedOut, 0);
}

// A frame the port takes in part goes again, whole, on each tick; the time-out counts from its
// first offer, and when it runs out the attempt is spent as if no reply had come.
TEST_F(SerialMasterStepsTest, AFrameThePortTakesInPartIsOfferedAgainUntilItsTimeout) {
  client_.transaction.attempts = 2;
  const SerialStep step{.offeredUntilTimeout = true};
  port_.takeShort = 3;
  client_.requests = {{{.frame = {2, 1}, .step = step}}};
  RunUntil(50);
  ASSERT_EQ(port_.partial.size(), 3u);
  EXPECT_EQ(port_.partial[1].at - port_.partial[0].at, 10u) << "again on the next tick";
  ASSERT_EQ(port_.sent.size(), 1u) << "taken whole the fourth time";
  RunUntil(SentAt(0) + 90);
  EXPECT_EQ(client_.timedOut, 0) << "the reply's time-out counts from the frame taken whole";
  Deliver({2, 0});
  EXPECT_EQ(client_.completed, 1);

  // Never taken whole: the first offer's time-out spends the first attempt, the second attempt
  // offers it again from the start, and its time-out fails the request.
  port_ = {};
  port_.takeShort = 1000;
  client_.requests = {{{.frame = {2, 1}, .step = step}}};
  RunUntil(100);
  const std::uint32_t first = port_.partial.front().at;
  EXPECT_EQ(client_.timedOut, 0);
  RunUntil(first + 120);
  const std::size_t offers = port_.partial.size();
  EXPECT_GE(offers, 10u);
  EXPECT_EQ(client_.timedOut, 0) << "an attempt left";
  RunUntil(first + 1000);
  EXPECT_EQ(client_.timedOut, 1);
  EXPECT_GT(port_.partial.size(), offers) << "offered again on the second attempt";
  EXPECT_TRUE(port_.sent.empty());

  // Without the rule a frame taken in part counts as sent.
  port_ = {};
  port_.takeShort = 1;
  client_.timedOut = 0;
  client_.transaction.attempts = 1;
  client_.requests = {{{.frame = {2, 1}}}};
  RunUntil(50);
  EXPECT_EQ(port_.partial.size(), 1u);
  RunUntil(200);
  EXPECT_EQ(client_.timedOut, 1) << "its reply awaited and timed out";
  EXPECT_TRUE(port_.sent.empty());
}

TEST_F(SerialMasterStepsTest, OneCharacterAtATimeAndTheTimeoutAfterTheLast) {
  client_.requests = {{{.frame = {3, 7, 9}, .step = {.characterDelayMs = 20}}}};
  RunUntil(60);
  ASSERT_EQ(port_.sent.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(port_.sent[i].bytes.size(), 1u);
  EXPECT_EQ(SentAt(1) - SentAt(0), 20u);
  EXPECT_EQ(SentAt(2) - SentAt(1), 20u);
  RunUntil(SentAt(2) + 100);
  EXPECT_EQ(client_.timedOut, 0);
  RunUntil(SentAt(2) + 120);
  EXPECT_EQ(client_.timedOut, 1);
}

// A frame longer than the default goes in pieces paced on the ticks, the time-out from the last
// piece; it goes again the same way after a time-out.
TEST(SerialMasterPiecesTest, ALongFrameGoesInPiecesAndAgainAfterATimeout) {
  StepPort port;
  LengthReceiver receiver;
  StepClient client(receiver);
  client.transaction = {.attempts = 2, .timeoutMs = 100};
  SerialMaster master(port, client, receiver, {.maxFrame = 8192});
  const SerialStep pieces{.characterDelayMs = 20, .pieceBytes = 1024};
  client.requests = {{{.frame = Bytes(3000, 0xAB), .step = pieces}}};
  auto pass = [&] {
    port.now += 10;
    master.Tick(10);
  };
  while (port.now < 60) pass();
  std::vector<std::size_t> sizes;
  for (const Sent& sent : port.sent) sizes.push_back(sent.bytes.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 952}));
  EXPECT_EQ(port.sent[1].at - port.sent[0].at, 20u);
  const std::uint32_t last = port.sent[2].at;
  while (port.now < last + 100) pass();
  EXPECT_EQ(client.timedOut, 0) << "the time-out counts from the last piece";
  while (port.now < last + 300) pass();
  ASSERT_EQ(port.sent.size(), 6u) << "sent again in pieces after the quiet line";
  EXPECT_EQ(port.sent[5].bytes.size(), 952u);
  EXPECT_FALSE(master.SetFrame(Bytes(8193, 1))) << "longer than the rules allow";
}

// A client whose steps pause sets no frame: nothing goes until it sets one; a step whose frame
// gets no reply ends as a broadcast does; a step may only wait.
TEST_F(SerialMasterStepsTest, NothingGoesWithoutAFrameAndAStepMayGetNoReply) {
  client_.requests = {{{.frame = {}}, {.frame = {2, 5}, .step = {.noReply = true}}}};
  RunUntil(50);
  EXPECT_TRUE(port_.sent.empty());
  EXPECT_TRUE(master_.Busy());
  master_.SetFrame(Bytes{2, 5}, {.noReply = true});
  Pass();
  ASSERT_EQ(port_.sent.size(), 1u);
  EXPECT_FALSE(master_.Busy()) << "ended once its frame went";
  EXPECT_EQ(master_.Unanswered(), 0);

  // A step that only waits for a frame the device sends unasked: its reply, or its time-out.
  client_.requests = {{{.frame = {}, .step = {.awaitOnly = true}}}, {{.frame = {}, .step = {.awaitOnly = true}}}};
  Pass();
  Deliver({2, 9});
  EXPECT_EQ(client_.completed, 1);
  RunUntil(port_.now + 150);
  EXPECT_EQ(client_.timedOut, 1);
  EXPECT_EQ(port_.sent.size(), 1u) << "nothing sent for either";
}

struct EchoCase {
  const char* name;
  Echo echo;
  Bytes echoed;  // what comes back ahead of the reply
  bool replyTaken;
};

class SerialMasterEchoTest : public SerialMasterStepsTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(SerialMasterEchoTest, TheEchoIsDroppedOrCheckedBeforeTheReply) {
  const EchoCase& c = GetParam();
  client_.transaction.attempts = 2;
  client_.requests = {{{.frame = {2, 5}, .step = {.echo = c.echo}}}};
  Pass();
  Deliver(c.echoed);
  if (c.replyTaken) {
    Deliver({2, 0x55});
    EXPECT_EQ(client_.completed, 1);
    ASSERT_EQ(client_.frames.size(), 1u);
    EXPECT_EQ(client_.frames[0], (Bytes{2, 0x55}));
    return;
  }
  RunUntil(port_.now + 400);
  EXPECT_EQ(port_.sent.size(), 2u) << "a wrong echo uses an attempt";
}

INSTANTIATE_TEST_SUITE_P(Echoes, SerialMasterEchoTest,
                         ::testing::Values(EchoCase{"SkippedUnseen", Echo::Skip, {9, 9}, true},
                                           EchoCase{"CheckedGood", Echo::Check, {2, 5}, true},
                                           EchoCase{"CheckedWrong", Echo::Check, {2, 6}, false}),
                         [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

TEST_F(SerialMasterStepsTest, UnderTheEchoCheckTheNextCharacterWaitsForTheEcho) {
  client_.requests = {{{.frame = {3, 7, 9}, .step = {.characterDelayMs = 10, .echo = Echo::Check}}}};
  Pass();
  RunUntil(port_.now + 50);
  ASSERT_EQ(port_.sent.size(), 1u);
  Deliver({3});
  Pass();
  ASSERT_EQ(port_.sent.size(), 2u);
  Deliver({7});
  Pass();
  Deliver({9});
  Deliver({3, 1, 2});
  EXPECT_EQ(client_.completed, 1);
}

TEST_F(SerialMasterStepsTest, ARefusedFrameGoesAgainAtOnceWhileAttemptsLast) {
  constexpr std::uint8_t kNak = 0x15;
  client_.transaction.attempts = 3;
  client_.onFrame = [&](SerialMaster& master, const Bytes& frame) {
    return frame[1] == kNak ? SerialClient::Verdict::Resend : client_.Finish(master);
  };
  client_.requests = {{{.frame = {2, 1}}, {.frame = {2, 2}}}};
  Pass();
  Deliver({2, 0});  // the first step is answered; the second goes
  Pass();
  Deliver({2, kNak});
  Pass();
  ASSERT_EQ(port_.sent.size(), 3u);
  EXPECT_EQ(port_.sent[2].bytes, (Bytes{2, 2})) << "the frame refused, on the next tick";
  Deliver({2, kNak});
  Pass();
  ASSERT_EQ(port_.sent.size(), 4u);
  Deliver({2, kNak});
  EXPECT_EQ(client_.timedOut, 1) << "three sends refused";
  EXPECT_FALSE(master_.Busy());
}

TEST_F(SerialMasterStepsTest, AGapInsideAReplyDropsWhatCameUnlessTheProtocolEndsFramesSo) {
  client_.transaction.interByteGapMs = 20;
  client_.transaction.timeoutMs = 500;
  client_.requests = {{{.frame = {2, 1}}}, {{.frame = {2, 2}}}};
  Pass();
  Deliver({4, 1});
  RunUntil(port_.now + 30);
  Deliver({4, 1, 2, 3});  // after the gap: the partial reply was dropped, this one is whole
  ASSERT_EQ(client_.frames.size(), 1u);
  EXPECT_EQ(client_.frames[0], (Bytes{4, 1, 2, 3}));

  receiver_.gapEndsFrame = true;
  Pass();
  Deliver({4, 9});
  RunUntil(port_.now + 30);
  ASSERT_EQ(client_.frames.size(), 2u);
  EXPECT_EQ(client_.frames[1], (Bytes{4, 9})) << "ended by the gap";
}

// An enable sequence of two set-up steps before the request: each step has the attempts
// afresh, so a step that needed retries leaves the next its full count, and the step whose
// attempts run out fails the request.
TEST_F(SerialMasterStepsTest, SetUpStepsBeforeTheRequestHaveAttemptsOfTheirOwn) {
  client_.transaction.attempts = 2;
  const SerialStep ownAttempts{.attempts = 2};
  client_.requests = {{{.frame = {2, 1}, .step = ownAttempts},
                       {.frame = {2, 2}, .step = ownAttempts},
                       {.frame = {2, 3}, .step = ownAttempts}}};
  const auto runUntilSent = [&](std::size_t frames) {
    while (port_.sent.size() < frames && port_.now < 10000) Pass();
  };
  runUntilSent(2);  // the first set-up step timed out once and goes again
  Deliver({2, 0});
  runUntilSent(3);  // after the late window of the first send
  EXPECT_EQ(port_.sent[2].bytes, (Bytes{2, 2}));
  runUntilSent(4);  // the second one times out once: a second send is still due
  EXPECT_EQ(port_.sent[3].bytes, (Bytes{2, 2}));
  EXPECT_EQ(client_.timedOut, 0);
  Deliver({2, 0});
  runUntilSent(5);
  EXPECT_EQ(port_.sent[4].bytes, (Bytes{2, 3}));
  RunUntil(port_.now + 2000);
  EXPECT_EQ(port_.sent.size(), 6u) << "the request's own frame goes twice";
  EXPECT_EQ(client_.timedOut, 1);
  EXPECT_EQ(client_.completed, 0);
}

struct AttemptsCase {
  AttemptsMeaning meaning;
  int attempts;
  std::size_t sends;
};

class SerialMasterAttemptsTest : public ::testing::TestWithParam<AttemptsCase> {};

TEST_P(SerialMasterAttemptsTest, AttemptsCountSendsOrRetries) {
  const AttemptsCase& c = GetParam();
  StepPort port;
  LengthReceiver receiver;
  StepClient client(receiver);
  SerialMaster master(port, client, receiver, SerialMasterRules{.attempts = c.meaning});
  client.transaction.attempts = c.attempts;
  client.requests = {{{.frame = {2, 1}}}};
  for (int i = 0; i < 300; ++i) master.Tick(10);
  EXPECT_EQ(port.sent.size(), c.sends);
  EXPECT_EQ(client.timedOut, 1);
}

INSTANTIATE_TEST_SUITE_P(Meanings, SerialMasterAttemptsTest,
                         ::testing::Values(AttemptsCase{AttemptsMeaning::Sends, 3, 3},
                                           AttemptsCase{AttemptsMeaning::Sends, 0, 1},
                                           AttemptsCase{AttemptsMeaning::Retries, 3, 4},
                                           AttemptsCase{AttemptsMeaning::Retries, 0, 1},
                                           AttemptsCase{AttemptsMeaning::Retries, -2, 1}));

TEST(SerialMasterClampTest, TheStalledTickClampIsTheProtocolsToTurnOff) {
  for (const bool clamped : {true, false}) {
    StepPort port;
    LengthReceiver receiver;
    StepClient client(receiver);
    SerialMasterRules rules;
    if (!clamped) rules.stalledTickMs = std::numeric_limits<std::uint32_t>::max();
    SerialMaster master(port, client, receiver, rules);
    client.requests = {{{.frame = {2, 1}}}};
    master.Tick(10);
    master.Tick(500);  // a stalled timer
    EXPECT_EQ(client.timedOut, clamped ? 0 : 1) << (clamped ? "counts 10 ms" : "counts all 500 ms");
  }
}

}  // namespace
}  // namespace nx::kit
