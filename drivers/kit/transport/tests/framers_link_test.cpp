// The kit's framers and matchers where they meet a peer: stream and datagram clients against
// device simulators of tests/sim on loopback, with the fault plan's split, byte-by-byte, late,
// stale, repeated, garbled, noisy and hung-up replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/kit/transport/open_end_framers.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/kit/transport/tests/stream_cut.h"
#include "drivers/test_host/recorder.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;
using sim::Bytes;
using sim::Fault;
using sim::FaultKind;
using test::Concat;
using test::Text;

using Outcome = std::variant<Bytes, LinkFailure>;

// A device whose requests end with CR and whose answer `answer` gives.
class LineCodec final : public sim::Codec {
 public:
  explicit LineCodec(std::function<sim::Frames(const Bytes&)> answer) : m_answer(std::move(answer)) {}
  // The length includes the CR: "RD\r" gives 3, while "RD" gives 0 because the request is not
  // whole yet.
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    const auto end = std::find(input.begin(), input.end(), '\r');
    return end == input.end() ? 0 : static_cast<std::size_t>(end - input.begin()) + 1;
  }
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    return m_answer(Bytes(request.begin(), request.end()));
  }

 private:
  std::function<sim::Frames(const Bytes&)> m_answer;
};

// A frame of the numbered protocol: a two-byte sequence number and the length of the body,
// high bytes first, then the body.
Bytes Numbered(std::uint16_t number, const Bytes& body) {
  // Numbered(0xFFFF, {2, 1}) gives FF FF 00 02 02 01. The length counts the body alone, and a body
  // has to stay below 65536 bytes for it to fit.
  Bytes frame{static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number),
              static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

// The length of the numbered frame at the head of `input`; 0 while it is not whole.
std::size_t NumberedLength(std::span<const std::uint8_t> input) {
  // The length can't be read before the four header bytes are in. For 00 07 00 06 the frame is 4 +
  // 6 = 10 bytes, and bytes beyond it are left for the next call.
  if (input.size() < 4) return 0;
  const std::size_t length = 4 + (std::size_t{input[2]} << 8 | input[3]);
  return input.size() >= length ? length : 0;
}

// Changes the number in place and wraps at 16 bits: 0 shifted by -1 becomes 0xFFFF. The frame
// needs at least its two number bytes.
void ShiftNumber(Bytes& frame, int delta) {
  const auto number = static_cast<std::uint16_t>((frame[0] << 8 | frame[1]) + delta);
  frame[0] = static_cast<std::uint8_t>(number >> 8);
  frame[1] = static_cast<std::uint8_t>(number);
}

// A device of the numbered protocol that answers each request with itself.
class NumberedEcho final : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return NumberedLength(input); }
  sim::Frames Answer(std::span<const std::uint8_t> request) override { return {Bytes(request.begin(), request.end())}; }
  bool ShiftSequence(Bytes& frame, int delta) const override {
    ShiftNumber(frame, delta);
    return true;
  }
};

// These are told apart by the first byte of a body, so a test's request body must not end in
// either value: reversed, it would read as an acknowledgement or a refusal.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;

// A device of the numbered protocol that acknowledges each request under its number, then
// answers it with its body reversed (in one frame, or with both in one datagram).
class AcknowledgingCodec final : public sim::Codec {
 public:
  explicit AcknowledgingCodec(bool oneDatagram = false) : m_oneDatagram(oneDatagram) {}
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return NumberedLength(input); }
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    const auto number = static_cast<std::uint16_t>(request[0] << 8 | request[1]);
    const Bytes ack = Numbered(number, {kAck});
    // Walking backwards and stopping four short of the end leaves out the header, so a body {1, 2}
    // comes back as {2, 1}.
    const Bytes response = Numbered(number, Bytes(request.rbegin(), request.rend() - 4));
    // Joined, the two frames reach a datagram client as one datagram; given apart, they are two
    // frames of the reply.
    if (m_oneDatagram) return {Concat({ack, response})};
    return {ack, response};
  }
  bool ShiftSequence(Bytes& frame, int delta) const override {
    ShiftNumber(frame, delta);
    return true;
  }

 private:
  bool m_oneDatagram;
};

// Replies and failures go into one recorder, so each request adds one outcome and Ask can find it
// by its index.
class Owner final : public LinkOwner {
 public:
  void OnReply(std::span<const std::uint8_t> frame) override { outcomes.Add(Bytes(frame.begin(), frame.end())); }
  void OnNoReply(LinkFailure why) override { outcomes.Add(why); }
  driver_test::Recorder<Outcome> outcomes;
};

// One link of the kind on a loop of its own, with the framer and matcher a test gives.
template <class Client>
class Device {
 public:
  Device(net::Endpoint endpoint, const Framer& framer, Matcher& matcher, const LinkRules& rules)
      : m_peer{.remote = endpoint} {
    // The loop runs before the client is built on it.
    EXPECT_TRUE(m_loop.Start());
    client = std::make_unique<Client>(m_loop, owner, framer, matcher, rules);
  }
  // Members are destroyed in reverse order of declaration, which would end the loop ahead of the
  // client that uses it. Resetting the client first keeps the loop alive while the client goes;
  // the owner, declared before it, outlives both.
  ~Device() { client.reset(); }

  Outcome Ask(const Bytes& request, DWORD timeoutMs = 1000) {
    // The count taken before the request is the index of its outcome. This holds while requests
    // are asked one at a time, as this call does by waiting.
    const std::size_t before = owner.outcomes.Count();
    client->Request(m_peer, request, timeoutMs);
    // Five seconds is well beyond the request's own default timeout, so a silent peer shows as the
    // link's TimedOut and not as a missing outcome.
    EXPECT_TRUE(owner.outcomes.WaitForCount(before + 1, 5s));
    return owner.outcomes.Events().at(before);
  }

  Owner owner;
  std::unique_ptr<Client> client;

 private:
  EventLoop m_loop;
  LinkPeer m_peer;
};

// One link of the kind driven by the asking thread (sync_link.h), asked as Device is.
template <class Client>
class SyncDevice {
 public:
  SyncDevice(net::Endpoint endpoint, const Framer& framer, Matcher& matcher, const LinkRules& rules)
      : m_peer{.remote = endpoint}, m_link(framer, matcher, rules) {}

  Outcome Ask(const Bytes& request, DWORD timeoutMs = 1000) {
    // No loop or recorder here: the outcome comes back from the call itself and is turned into the
    // same variant Device gives, so one table of cases serves both.
    const SyncOutcome outcome = m_link.Request(m_peer, request, timeoutMs);
    if (outcome.replied) return Bytes(outcome.reply.begin(), outcome.reply.end());
    return outcome.why;
  }
  // Set before the first Ask, as the set-up goes ahead of the first request. The session stays the
  // caller's and has to outlive the device's use of it.
  void SetSession(LinkSession* session) { m_link.TheLink().SetSession(session); }

 private:
  LinkPeer m_peer;
  SyncLink<Client> m_link;
};

// Takes any frame.
class AnyReply final : public Matcher {
  // With nothing refused here, a test's outcome depends on the framer and the link alone.
  Verdict Judge(std::span<const std::uint8_t>) override { return Verdict::Accept; }
};

// The faults all apply to the simulator's first exchange, and `want` is either the reply's bytes
// or the failure reported in their place.
struct FaultCase {
  const char* name;
  std::vector<Fault> faults;
  Outcome want;
};

sim::FaultPlan PlanOf(const std::vector<Fault>& faults) {
  sim::FaultPlan plan;
  // Faults on the same exchange add up, so a case can have noise ahead and also send byte by byte.
  // An empty list leaves a plan without faults.
  for (const Fault& fault : faults) plan.On(1, fault);
  return plan;
}

// Each case on a simulator of its own: the first request's outcome, on a link on a loop and on
// one the asking thread drives.
template <class Server, class Client>
void ExpectOutcomes(sim::Codec& codec, const Framer& framer, Matcher& matcher, const LinkRules& rules,
                    const Bytes& request, const std::vector<FaultCase>& cases, DWORD timeoutMs = 500) {
  // The device type can't be deduced from the arguments, so the calls below name it through
  // `template operator()`.
  const auto expect = [&]<class Asker>(const FaultCase& c, const char* mode) {
    // A new simulator for each case and mode starts counting exchanges afresh, so the faults
    // planned for exchange 1 meet the request each time. The codec, framer and matcher are shared
    // by all of them.
    sim::Simulator simulator(codec);
    Server server(simulator);
    simulator.SetPlan(PlanOf(c.faults));
    Asker device(server.Endpoint(), framer, matcher, rules);
    EXPECT_EQ(device.Ask(request, timeoutMs), c.want) << c.name << ", " << mode;
  };
  for (const FaultCase& c : cases) {
    expect.template operator()<Device<Client>>(c, "on a loop");
    expect.template operator()<SyncDevice<Client>>(c, "driven by the asking thread");
  }
}

// A position past the end of the replies it is used on, such as the nine bytes of "DATA 1234", so
// the peer closes after sending them whole. Position 0 closes before a byte, and negative
// positions count from the end.
const Fault kHungUpAfterAll{.kind = FaultKind::HangUp, .at = 1000};

// A set-up of one step: its frame, and the reply that accepts it; any other frame puts the
// peer out of step (FailClose).
class OneStepLogin final : public LinkSession {
 public:
  OneStepLogin(Bytes frame, Bytes accepted) : m_frame(std::move(frame)), m_accepted(std::move(accepted)) {}
  // An empty frame from step 1 on says that the set-up has no further step.
  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override { return step == 0 ? m_frame : Bytes{}; }
  // The whole frame has to match, so one changed byte is enough for FailClose, which the request
  // waiting behind the set-up sees as SetUpFailed.
  Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t> frame) override {
    return Bytes(frame.begin(), frame.end()) == m_accepted ? Matcher::Verdict::Accept : Matcher::Verdict::FailClose;
  }

 private:
  Bytes m_frame;
  Bytes m_accepted;
};

// Each case on a simulator of its own, its faults on the set-up's exchange: the outcome of the
// request that follows the set-up, on a link the asking thread drives.
template <class Server, class Client>
void ExpectSetUpOutcomes(sim::Codec& codec, const Framer& framer, Matcher& matcher, const LinkRules& rules,
                         OneStepLogin& session, const Bytes& request, const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    sim::Simulator simulator(codec);
    Server server(simulator);
    // The login is exchange 1 and takes the faults; the request is exchange 2 and meets none. A
    // case whose set-up passes therefore expects the plain answer.
    simulator.SetPlan(PlanOf(c.faults));
    SyncDevice<Client> device(server.Endpoint(), framer, matcher, rules);
    device.SetSession(&session);
    EXPECT_EQ(device.Ask(request, 300), c.want) << c.name;
  }
}

TEST(FramersOnLinks, ReplyEndedByThePeersClose) {
  LineCodec codec([](const Bytes&) { return sim::Frames{Text("DATA 1234")}; });
  // With neither a quiet gap nor a line end set, only the peer's close ends a reply.
  const InputEndFramer framer({});
  AnyReply matcher;
  // A close after some bytes makes them the reply, while a close before the first is a failure. In
  // the last case all nine bytes arrive, but without a close they never become a reply. The 300 ms
  // limit leaves room for the 100 ms delay.
  ExpectOutcomes<sim::TcpServer, StreamClient>(
      codec, framer, matcher, {}, Text("GET\r"),
      {
          {"whole, then closed", {kHungUpAfterAll}, Text("DATA 1234")},
          {"split, then closed", {kHungUpAfterAll, {.kind = FaultKind::Split, .at = 4, .ms = 30}}, Text("DATA 1234")},
          {"byte by byte, then closed", {kHungUpAfterAll, {.kind = FaultKind::ByteByByte, .ms = 2}}, Text("DATA 1234")},
          {"late, then closed", {kHungUpAfterAll, {.kind = FaultKind::Late, .ms = 100}}, Text("DATA 1234")},
          {"closed before a byte", {{.kind = FaultKind::HangUp, .at = 0}}, LinkFailure::Closed},
          {"never closed", {}, LinkFailure::TimedOut},
      },
      300);
  // Each reply on a connection of its own.
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  // The peer hangs up after each answer from the first on, so three requests need three
  // connections, which the count below confirms.
  simulator.SetPlan(sim::FaultPlan().From(1, kHungUpAfterAll));
  Device<StreamClient> device(server.Endpoint(), framer, matcher, {});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(device.Ask(Text("GET\r")), Outcome(Text("DATA 1234"))) << i;
  EXPECT_EQ(server.connections.load(), 3);
}

TEST(FramersOnLinks, LineEndedByAQuietGapAfterItsCrLf) {
  LineCodec codec([](const Bytes& request) {
    return request == Text("NOEOL\r") ? sim::Frames{Text("12.5")} : sim::Frames{Text("12.5\r\n")};
  });
  // Both conditions have to hold: 80 ms of quiet, and CR LF as the last bytes received.
  const InputEndFramer framer({.quietGapMs = 80, .lineEnd = true});
  AnyReply matcher;
  const Bytes line = Text("12.5\r\n");
  // Pauses of 20 and 5 ms are shorter than the gap and end nothing. The 150 ms pause is longer,
  // but falls after "12.5", before the CR LF, so the receiver goes on waiting. With noise behind
  // the line the input no longer ends in CR LF, and the request runs into its timeout.
  ExpectOutcomes<sim::TcpServer, StreamClient>(
      codec, framer, matcher, {}, Text("RD\r"),
      {
          {"whole", {}, line},
          {"split, quicker than the gap", {{.kind = FaultKind::Split, .at = 2, .ms = 20}}, line},
          {"byte by byte, quicker than the gap", {{.kind = FaultKind::ByteByByte, .ms = 5}}, line},
          {"a gap before its CR LF", {{.kind = FaultKind::Split, .at = -2, .ms = 150}}, line},
          {"noise behind it, no CR LF at the end", {{.kind = FaultKind::NoiseAfter}}, LinkFailure::TimedOut},
          {"silent", {{.kind = FaultKind::Silent}}, LinkFailure::TimedOut},
      });
  // Four bytes and then silence: the quiet gap alone does not make a reply.
  ExpectOutcomes<sim::TcpServer, StreamClient>(codec, framer, matcher, {}, Text("NOEOL\r"),
                                               {{"never a line end", {}, LinkFailure::TimedOut}});
}

TEST(FramersOnLinks, FrameFoundByItsStartMarkerBehindNoise) {
  const Bytes stx{0x02};
  const Bytes etx{0x03};
  LineCodec codec([](const Bytes&) { return sim::Frames{Bytes{0x02, '4', '2', 0x03}}; });
  const TerminatorFramer body(etx, 32);
  // The framer is given a pointer to `body`, which has to outlive it. Its limit of 34 leaves room
  // for the marker ahead of a body of up to 32 bytes before its terminator.
  const StartMarkerFramer framer(stx, &body, 34);
  AnyReply matcher;
  const Bytes frame{0x02, '4', '2', 0x03};
  // The noise contains 0x03, the terminator, which must not end anything before the marker is
  // seen. With the marker garbled the whole reply counts as noise and is dropped, so the result is
  // a timeout and not a bad reply.
  ExpectOutcomes<sim::TcpServer, StreamClient>(
      codec, framer, matcher, {}, Text("Q\r"),
      {
          {"whole", {}, frame},
          {"noise ahead", {{.kind = FaultKind::NoiseBefore, .noise = {0x00, 0xFF, 0x03}}}, frame},
          {"noise ahead, byte by byte",
           {{.kind = FaultKind::NoiseBefore, .noise = {0x7F, 0x03}}, {.kind = FaultKind::ByteByByte, .ms = 2}},
           frame},
          {"split after the marker", {{.kind = FaultKind::Split, .at = 1, .ms = 20}}, frame},
          {"its marker garbled", {{.kind = FaultKind::Garble, .at = 0, .value = 0x01}}, LinkFailure::TimedOut},
      },
      300);
}

TEST(FramersOnLinks, AcknowledgementThenResponseWithSequenceNumbers) {
  AcknowledgingCodec codec;
  // The length field counts only the body, so a frame is 4 bytes plus its value. The smallest
  // frame, 5 bytes, has a body of one byte, enough to tell an acknowledgement from a response.
  const LengthFieldFramer framer({.headerLength = 4, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64});
  // Starting at 0xFFFF makes the second request wrap to 0. A number up to two behind is stale and
  // skipped, at most three frames in a row; a number outside that window is a bad reply at once.
  SequenceMatcher numbers({.field = {.offset = 0, .width = 2}, .staleWindow = 2, .skipLimit = 3}, 0xFFFF);
  // `numbers` judges the sequence number and this function the kind of frame. The size check comes
  // first because the kind is read from frame[4], the first byte of the body.
  AcknowledgedMatcher matcher(numbers, [](std::span<const std::uint8_t> frame) {
    if (frame.size() < 5) return ReplyKind::Response;
    return frame[4] == kAck ? ReplyKind::Acknowledgement : frame[4] == kNak ? ReplyKind::Refusal : ReplyKind::Response;
  });
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  // An answer is two frames, so the stale reply at request 3 costs two skips and stays within the
  // limit. At request 6, number 4, the earlier answer and the shifted one make four frames
  // numbered 3, one more than allowed. At request 8, number 6, a shift of 7 gives 13, which is not
  // stale but wrong.
  simulator.SetPlan(sim::FaultPlan()
                        .On(2, {.kind = FaultKind::Split, .at = 5, .ms = 20})
                        .On(3, {.kind = FaultKind::StaleReply})
                        .On(4, {.kind = FaultKind::RepeatedReply})
                        .On(5, {.kind = FaultKind::ByteByByte, .ms = 1})
                        // The earlier answer and this one a number behind: four frames skipped.
                        .On(6, {.kind = FaultKind::StaleReply})
                        .On(6, {.kind = FaultKind::WrongSequence, .at = -1})
                        .On(7, {.kind = FaultKind::Late, .ms = 30})
                        .On(8, {.kind = FaultKind::WrongSequence, .at = 7}));
  Device<StreamClient> device(server.Endpoint(), framer, matcher, {});
  const std::vector<Outcome> want{
      Numbered(0xFFFF, {2, 1}), Numbered(0, {2, 1}),   Numbered(1, {2, 1}), Numbered(2, {2, 1}),
      Numbered(3, {2, 1}),      LinkFailure::BadReply, Numbered(5, {2, 1}), LinkFailure::BadReply,
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Drawing a number also sets what the matcher expects, so there is one draw for each request,
    // just before it is asked.
    const auto number = static_cast<std::uint16_t>(numbers.NewNumber());
    EXPECT_EQ(device.Ask(Numbered(number, {1, 2})), want[i]) << "request " << i + 1;
    // Checked for answered requests alone, since a failed one need not have had its
    // acknowledgement accepted.
    if (std::holds_alternative<Bytes>(want[i])) {
      EXPECT_TRUE(matcher.Acknowledged()) << "request " << i + 1;
    }
  }
  // Request 7 opens the second connection after request 6 failed. Request 8 fails too, but no
  // request follows it to open a third.
  EXPECT_EQ(server.connections.load(), 2) << "the skip limit closed the link";
}

TEST(FramersOnLinks, SeveralFramesInOneDatagram) {
  AcknowledgingCodec codec(true);
  const LengthFieldFramer framer({.headerLength = 4, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64});
  SequenceMatcher numbers({.field = {.offset = 0, .width = 2}});
  AcknowledgedMatcher matcher(numbers, [](std::span<const std::uint8_t> frame) {
    return frame.size() >= 5 && frame[4] == kAck ? ReplyKind::Acknowledgement : ReplyKind::Response;
  });
  LinkRules rules = DatagramRules();
  // Lets the acknowledgement and the response be taken one after the other from the same datagram.
  rules.datagramFrames = DatagramFrames::Several;
  sim::Simulator simulator(codec);
  sim::UdpServer server(simulator);
  // Request 2 skips the earlier datagram and still gets its own. In request 3 the bytes ahead form
  // no valid frame, which spoils the datagram. In request 4 the datagram of 5 + 5 bytes loses its
  // last two: the acknowledgement is whole, the response is not, hence Truncated. Request 5 shows
  // that the link still works after both failures.
  simulator.SetPlan(sim::FaultPlan()
                        .On(2, {.kind = FaultKind::StaleReply})
                        .On(3, {.kind = FaultKind::NoiseBefore})
                        .On(4, {.kind = FaultKind::HangUp, .at = -2}));
  Device<DatagramClient> device(server.Endpoint(), framer, matcher, rules);
  const std::vector<Outcome> want{Numbered(0, {9}), Numbered(1, {9}), LinkFailure::BadReply, LinkFailure::Truncated,
                                  Numbered(4, {9})};
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto number = static_cast<std::uint16_t>(numbers.NewNumber());
    EXPECT_EQ(device.Ask(Numbered(number, {9})), want[i]) << "request " << i + 1;
  }
}

TEST(FramersOnLinks, OneFrameAcrossDatagrams) {
  struct Echo final : sim::Codec {
    sim::Frames Answer(std::span<const std::uint8_t> request) override {
      return {Bytes(request.begin(), request.end())};
    }
  } codec;
  const LengthFieldFramer framer({.headerLength = 4, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64});
  // Takes only the number of the request. Unlike the SequenceMatcher above it skips no stale
  // frames, so another number's frame ahead fails the request.
  NumberMatcher matcher({.offset = 0, .width = 2});
  const Bytes request = Numbered(7, {1, 2, 3, 4, 5, 6});
  LinkRules across = DatagramRules();
  // Datagrams are joined like a stream, so a frame may begin in one and end in another.
  across.datagramFrames = DatagramFrames::Stream;
  // The request is 10 bytes, 4 of header and 6 of body. Cut to 9, it ends in a timeout, since the
  // missing byte could still come in another datagram. The garbled length reads 0x4006, far above
  // the limit of 64, so it is refused without waiting for more. When each datagram has to be a
  // frame, as in the last call, a first piece of three bytes is Truncated at once.
  ExpectOutcomes<sim::UdpServer, DatagramClient>(
      codec, framer, matcher, across, request,
      {
          {"one datagram", {}, request},
          {"two datagrams", {{.kind = FaultKind::Split, .at = 3, .ms = 10}}, request},
          {"a datagram a byte", {{.kind = FaultKind::ByteByByte, .ms = 1}}, request},
          {"another number's frame ahead",
           {{.kind = FaultKind::NoiseBefore, .noise = Numbered(6, {0})}},
           LinkFailure::BadReply},
          {"truncated", {{.kind = FaultKind::HangUp, .at = -1}}, LinkFailure::TimedOut},
          {"garbled length", {{.kind = FaultKind::Garble, .at = 2, .value = 0x40}}, LinkFailure::BadReply},
      },
      300);
  // Datagrams that are frames each take no piece of one for a frame.
  ExpectOutcomes<sim::UdpServer, DatagramClient>(
      codec, framer, matcher, DatagramRules(), request,
      {{"two datagrams, each a frame", {{.kind = FaultKind::Split, .at = 3, .ms = 10}}, LinkFailure::Truncated}});
}

TEST(FramersOnLinks, LengthsFromTheRequestAndFromBer) {
  // The reply to a line "N\r" is N bytes of '*'; a request for none gets "!E".
  LineCodec codec([](const Bytes& request) {
    // Reads one digit, so a request can ask for 0 to 9 bytes.
    const int count = request[0] - '0';
    return count == 0 ? sim::Frames{Text("!E")} : sim::Frames{Bytes(static_cast<std::size_t>(count), '*')};
  });
  // The reply carries no length of its own, so the framer is told what to expect. A first byte of
  // '!' overrides that and makes the reply two bytes long.
  RequestLengthFramer framer(ErrorReply{.offset = 0, .mask = 0xFF, .value = '!', .length = 2});
  AnyReply matcher;
  const auto askCounts = [&]<class Asker>(const char* mode) {
    sim::Simulator simulator(codec);
    sim::TcpServer server(simulator);
    // The second request, for 3 bytes, comes a byte at a time. The third, for none, has its "!E"
    // split after the '!', so the framer has to wait for the second byte.
    simulator.SetPlan(sim::FaultPlan()
                          .On(2, {.kind = FaultKind::ByteByByte, .ms = 2})
                          .On(3, {.kind = FaultKind::Split, .at = 1, .ms = 20}));
    Asker device(server.Endpoint(), framer, matcher, {});
    for (const int count : {5, 3, 0, 9}) {
      // Has to come before the request it belongs to. Changing the framer here is possible while a
      // loop runs because Ask has waited for the previous outcome, so no reply is being framed.
      framer.Expect(static_cast<std::size_t>(count));
      const Bytes want = count == 0 ? Text("!E") : Bytes(static_cast<std::size_t>(count), '*');
      EXPECT_EQ(device.Ask(Bytes{static_cast<std::uint8_t>('0' + count), '\r'}), Outcome(want))
          << count << ", " << mode;
    }
  };
  askCounts.template operator()<Device<StreamClient>>("on a loop");
  askCounts.template operator()<SyncDevice<StreamClient>>("driven by the asking thread");

  // A BER message of 300 bytes, its length in two octets, cut inside the length.
  Bytes message{0x30, 0x82, 0x01, 0x28};
  // The length octets 01 28 say 296 bytes of content; with the four bytes ahead of it the message
  // is 300 bytes.
  message.resize(300, 0x04);
  LineCodec berCodec([&](const Bytes&) { return sim::Frames{message}; });
  const LengthCallbackFramer ber(BerFrameLength, 512);
  // Holds a pointer to `ber`, which has to live as long as it does. A first byte without an entry
  // makes a bad reply, as the last case below shows.
  const FramerByFirstByte byFirst({{.value = 0x30, .mask = 0xFF, .framer = &ber}});
  LinkRules rules;
  // The receive buffer has to hold the whole 300-byte message; this matches the framer's own
  // limit.
  rules.receiveCapacity = 512;
  // The cut after three bytes leaves 30 82 01, with the second length octet still to come, so the
  // framer must not work out a length yet.
  ExpectOutcomes<sim::TcpServer, StreamClient>(
      berCodec, byFirst, matcher, rules, Text("GET\r"),
      {
          {"whole", {}, message},
          {"cut inside its length", {{.kind = FaultKind::Split, .at = 3, .ms = 20}}, message},
          {"another first byte", {{.kind = FaultKind::Garble, .at = 0, .value = 0x01}}, LinkFailure::BadReply},
      });
}

TEST(FramersOnLinks, SetUpStepsSeeTheFramersVerdicts) {
  NumberedEcho echo;
  const LengthFieldFramer framer({.headerLength = 4, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64});
  NumberMatcher matcher({.offset = 0, .width = 2});
  // The echo sends the login back unchanged, so the same frame serves as the accepted reply. Its
  // number is far from the request's 1.
  const Bytes login = Numbered(0x8000, {'L'});
  OneStepLogin session(login, login);
  const Bytes request = Numbered(1, {5, 6});
  // Both faults hit the login's reply: one gives it number 0x8001, the other a length of 0x4001,
  // above the framer's limit. On a request these would be a BadReply; during the set-up they come
  // out as SetUpFailed.
  const std::vector<FaultCase> common{
      {"clean", {}, request},
      {"another number", {{.kind = FaultKind::WrongSequence, .at = 1}}, LinkFailure::SetUpFailed},
      {"garbled length", {{.kind = FaultKind::Garble, .at = 2, .value = 0x40}}, LinkFailure::SetUpFailed},
  };
  ExpectSetUpOutcomes<sim::TcpServer, StreamClient>(echo, framer, matcher, {}, session, request, common);
  // How datagrams are divided into frames must make no difference to these three cases.
  for (const DatagramFrames frames : {DatagramFrames::One, DatagramFrames::Several, DatagramFrames::Stream}) {
    LinkRules rules = DatagramRules();
    rules.datagramFrames = frames;
    ExpectSetUpOutcomes<sim::UdpServer, DatagramClient>(echo, framer, matcher, rules, session, request, common);
  }
  LinkRules several = DatagramRules();
  several.datagramFrames = DatagramFrames::Several;
  // The frame ahead is well formed, so the framer passes it on. It is not the accepted reply, and
  // the set-up fails although the right one follows in the same datagram.
  ExpectSetUpOutcomes<sim::UdpServer, DatagramClient>(
      echo, framer, matcher, several, session, request,
      {{"another number's frame ahead in its datagram",
        {{.kind = FaultKind::NoiseBefore, .noise = Numbered(0x7000, {0})}},
        LinkFailure::SetUpFailed}});
  LinkRules across = DatagramRules();
  across.datagramFrames = DatagramFrames::Stream;
  // The first datagram holds three bytes, less than a header. Joined with the second it makes the
  // login's reply, and the request goes out after it.
  ExpectSetUpOutcomes<sim::UdpServer, DatagramClient>(
      echo, framer, matcher, across, session, request,
      {{"its reply across two datagrams", {{.kind = FaultKind::Split, .at = 3, .ms = 10}}, request}});

  // Replies ended by a quiet gap or the peer's close.
  LineCodec lines(
      [](const Bytes& asked) { return sim::Frames{asked == Text("LOGIN\r") ? Text("OK\r\n") : Text("DATA\r\n")}; });
  AnyReply any;
  OneStepLogin lineLogin(Text("LOGIN\r"), Text("OK\r\n"));
  // The framer is a temporary that lives until this call returns, longer than the devices built
  // inside it. Bytes 5 ms apart stay below the 40 ms gap, so the login's reply is still judged as
  // one line.
  ExpectSetUpOutcomes<sim::TcpServer, StreamClient>(
      lines, InputEndFramer({.quietGapMs = 40, .lineEnd = true}), any, {}, lineLogin, Text("GET\r"),
      {
          {"quiet gaps", {}, Text("DATA\r\n")},
          {"its reply byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}, Text("DATA\r\n")},
          {"its reply garbled", {{.kind = FaultKind::Garble, .at = 0, .value = 'N'}}, LinkFailure::SetUpFailed},
      });
  // The close is what completes the login's reply, and it also takes away the connection the
  // request would need. The set-up therefore fails although the reply is the accepted one.
  ExpectSetUpOutcomes<sim::TcpServer, StreamClient>(
      lines, InputEndFramer({}), any, {}, lineLogin, Text("GET\r"),
      {{"its reply ended by the peer's close, no connection left", {kHungUpAfterAll}, LinkFailure::SetUpFailed}});
}

}  // namespace
}  // namespace nx::kit
