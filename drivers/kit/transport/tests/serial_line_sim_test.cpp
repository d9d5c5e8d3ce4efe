// The serial master's multi-exchange forms against a device simulator of tests/sim, on a socat
// pseudo-terminal pair in real time and on the test host's fake port on a simulated tick, with
// the fault plan's late, short, garbled, split, missing and refused replies. Either way the
// received bytes reach the master through the kit's byte ring, pushed by another thread (the
// pseudo-terminal's reader, the fake port's answer thread) and read with bounded waits on the
// tick, as a driver's worker reads them.
//
// The device's link protocol: a poll [5, station, register, 0, sum] is answered with
// [5, station, value, 1, sum] (the value is the register plus one); the master acknowledges
// a good answer with ACK from the receive path and the device ends the exchange with EOT. The
// master retries a bad sum (`TimeOutNow`), sends the poll again at once on a NAK (`Resend`),
// and drops a partial answer after an inter-byte gap. Each case runs in several forms of the
// poll's step: plain; on a line that hears itself (every byte sent comes back at once) with
// the echo checked; one character at a time with the echo skipped (on the pseudo-terminal,
// where the device reads a byte stream); and with a step time-out shorter than the
// transaction's, a delay, a line break before each send, a resend delay and the port reopened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <tuple>

#include "drivers/kit/transport/serial_byte_ring.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/test_host/fake_port.h"
#include "platform/win/clock.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

namespace nx::kit {
namespace {

using sim::Bytes;

constexpr std::uint8_t kEot = 0x04;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kStation = 1;
constexpr std::uint8_t kRegister = 0x10;
constexpr std::uint32_t kTickMs = 5;

std::uint8_t SumOf(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

class LinkDevice final : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    if (input.empty()) return 0;
    if (input[0] == kAck || input[0] < 5) return 1;  // a link byte, or a byte that heads no frame
    return input.size() >= input[0] ? input[0] : 0;
  }
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    if (request.size() == 1) return request[0] == kAck ? sim::Frames{{kEot}} : sim::Frames{};
    if (request.size() < 5 || request[1] != kStation || SumOf(request.first(request.size() - 1)) != request.back()) {
      return {};
    }
    Bytes answer(request.begin(), request.end());
    for (std::size_t i = 2; i + 1 < answer.size(); ++i) ++answer[i];
    FixCheck(answer);
    return {answer};
  }
  void FixCheck(Bytes& frame) const override { frame.back() = SumOf(std::span(frame).first(frame.size() - 1)); }
  // Fault 2: a NAK in place of the answer.
  std::optional<sim::Frames> AnswerInstead(int kind, int, std::span<const std::uint8_t>) override {
    return kind == 2 ? std::optional(sim::Frames{{kNak}}) : std::nullopt;
  }
};

// Link bytes are frames of one byte; anything else is as long as its first byte says.
class LinkReceiver final : public SerialReceiver {
 public:
  void Listen() override { frame.clear(); }
  void ListenAgain() override { frame.clear(); }
  Result Feed(std::uint8_t byte, std::size_t) override {
    frame.push_back(byte);
    const std::size_t length = frame[0] < 5 || frame[0] > 64 || frame[0] == kNak ? 1 : frame[0];
    if (frame.size() < length) return Result::Progress;
    whole = frame;
    frame.clear();
    return Result::Frame;
  }

  Bytes frame;
  Bytes whole;
};

enum class Transport { Pty, FakePort };

// How the poll goes: its transaction and its step, on a line that echoes or not.
struct LineForm {
  const char* name;
  Transport transport;
  SerialTransaction transaction;
  SerialStep step;
  bool echoingLine = false;
};

class LinkClient final : public SerialClient {
 public:
  LinkClient(LinkReceiver& receiver, const LineForm& form) : m_receiver(receiver), m_form(form) {}

  Taken TakeNextRequest(SerialMaster& master) override {
    if (!pollDue) return Taken::Nothing;
    pollDue = false;
    master.Begin(m_form.transaction);
    Bytes poll = {5, kStation, kRegister, 0, 0};
    poll.back() = SumOf(std::span(poll).first(4));
    master.SetFrame(poll, m_form.step);
    return Taken::Started;
  }
  Verdict OnFrame(SerialMaster& master, std::size_t) override {
    const Bytes& frame = m_receiver.whole;
    if (frame.size() == 1) {
      if (frame[0] == kNak) return Verdict::Resend;
      if (frame[0] != kEot || !m_acknowledged) return Verdict::Foreign;
      value = m_value;
      master.End();
      return Verdict::Done;
    }
    if (frame[1] != kStation || SumOf(std::span(frame).first(frame.size() - 1)) != frame.back()) {
      return Verdict::TimeOutNow;
    }
    m_value = frame[2];
    m_acknowledged = true;
    const std::uint8_t ack[] = {kAck};
    master.SendLinkBytes(ack);
    return Verdict::Awaiting;
  }
  void OnTimedOut(SerialMaster& master) override {
    failed = true;
    master.End();
  }
  void OnSentWithoutReply(SerialMaster& master) override { master.End(); }

  bool pollDue = true;
  std::optional<std::uint8_t> value;
  bool failed = false;

 private:
  LinkReceiver& m_receiver;
  const LineForm& m_form;
  std::uint8_t m_value = 0;
  bool m_acknowledged = false;
};

// A line the master runs on: its port, and the ring its received bytes come through.
class TestLine {
 public:
  virtual ~TestLine() = default;
  virtual bool Start(std::string& why) = 0;
  virtual SerialPort& Port() = 0;
  // Lets `ms` of the line's time pass; what arrived meanwhile is in the ring.
  virtual void Pass(std::uint32_t ms) = 0;
  // Polls sent so far (link bytes not counted).
  virtual std::size_t Polls() const = 0;

  SerialByteRing ring{256};
  bool echoing = false;  // the line hears itself
  int breaks = 0;
  int closes = 0;
};

// The pseudo-terminal: a reader thread pushes what the simulator sends into the ring; the
// master's loop waits on the ring for up to a tick.
class PtyLine final : public TestLine, private SerialPort {
 public:
  explicit PtyLine(sim::Simulator& simulator) : m_server(simulator) {}
  ~PtyLine() override {
    m_reading = false;
    if (m_reader.joinable()) m_reader.join();
    if (m_fd >= 0) close(m_fd);
  }

  bool Start(std::string& why) override {
    if (!m_server.Start(why)) return false;
    m_fd = open(m_server.DevicePath().c_str(), O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
      why = "cannot open " + m_server.DevicePath();
      return false;
    }
    termios settings{};
    tcgetattr(m_fd, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_fd, TCSANOW, &settings);
    m_reader = std::thread([this] { Read(); });
    return true;
  }
  SerialPort& Port() override { return *this; }
  void Pass(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::size_t Polls() const override { return m_polls.load(); }

 private:
  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override {
    if (frame[0] == 5) ++m_polls;  // a poll, or its first character
    if (echoing) {
      for (const std::uint8_t byte : frame) ring.Push(byte);
    }
    std::size_t written = 0;
    while (written < frame.size()) {
      const ssize_t n = write(m_fd, frame.data() + written, frame.size() - written);
      if (n <= 0) return;
      written += static_cast<std::size_t>(n);
    }
  }
  void SetRts(bool) override {}
  double CharacterTimeMs() override { return 1.0; }
  std::uint32_t RequestBreak(std::uint32_t) override {
    ++breaks;
    return 0;
  }
  // The pseudo-terminal stays open: its reader thread owns the descriptor.
  void Close() override { ++closes; }

  void Read() {
    while (m_reading) {
      pollfd readable{.fd = m_fd, .events = POLLIN, .revents = 0};
      if (poll(&readable, 1, 5) <= 0) continue;
      std::uint8_t bytes[64];
      const ssize_t n = read(m_fd, bytes, sizeof bytes);
      for (ssize_t i = 0; i < n; ++i) ring.Push(bytes[i]);
    }
  }

  sim::PtyServer m_server;
  int m_fd = -1;
  std::atomic<bool> m_reading{true};
  std::atomic<std::size_t> m_polls{0};
  std::thread m_reader;
};

// The test host's fake port on a simulated tick: its answer thread pushes into the ring.
class FakeLine final : public TestLine, private SerialPort, private CPortReceiver {
 public:
  explicit FakeLine(sim::Simulator& simulator) { m_factory.SetTimedResponder(sim::OnFakePort(simulator)); }

  bool Start(std::string& why) override {
    m_port = m_factory.Create(PortKind::SerialOrEncapsulation, PortBinding{.slot = 0, .receiver = this});
    if (m_port == nullptr || !m_port->Open(false, nullptr)) {
      why = "the fake port did not open";
      return false;
    }
    return true;
  }
  SerialPort& Port() override { return *this; }
  void Pass(std::uint32_t ms) override {
    m_tick.Advance(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the answer thread looks every ms
  }
  std::size_t Polls() const override {
    std::size_t polls = 0;
    for (const driver_test::SentFrame& frame : m_factory.sent.Events()) polls += frame.bytes.size() > 1 ? 1 : 0;
    return polls;
  }

 private:
  // Opened again by the first frame after a close, as the framework's port is.
  void Send(std::span<const std::uint8_t> frame, bool wait, CDevice* device) override {
    if (!m_port->IsOpen()) m_port->Open(false, nullptr);
    if (echoing) {
      for (const std::uint8_t byte : frame) ring.Push(byte);
    }
    m_port->Send(frame.data(), static_cast<DWORD>(frame.size()), wait, device);
  }
  void SetRts(bool raised) override { m_port->SetRts(raised); }
  double CharacterTimeMs() override { return m_port->GetCharTime(); }
  std::uint32_t RequestBreak(std::uint32_t characters) override {
    ++breaks;
    return m_port->RequestBreak(characters);
  }
  void Close() override {
    ++closes;
    m_port->Close();
  }
  void OnBytesReceived(const BYTE* bytes, DWORD count) override {
    for (DWORD i = 0; i < count; ++i) ring.Push(bytes[i]);
  }

  win::SimulatedTick m_tick{1000};
  win::ScopedTickSource m_tickScope{m_tick};
  driver_test::FakePortFactory m_factory;
  std::unique_ptr<CChannelPort> m_port;
};

struct LineCase {
  const char* name;
  std::vector<sim::Fault> faults;  // on the first poll
  bool read;                       // the value comes in the end
  std::size_t polls;
  // On a line that hears itself: the late answer and the resend's answer come back to back,
  // so the ACK's echo comes behind the second answer, which spoils one more try.
  std::size_t pollsHearingItself = polls;
};

class SerialLineSimTest : public ::testing::TestWithParam<std::tuple<LineForm, LineCase>> {};

TEST_P(SerialLineSimTest, TheExchangeEndsWithTheDevicesValueOrAClearFailure) {
  const auto& [form, c] = GetParam();
  LinkDevice device;
  sim::Simulator simulator(device);
  sim::FaultPlan plan;
  for (const sim::Fault& fault : c.faults) plan.On(1, fault);
  if (!c.read) plan.From(1, {.kind = sim::FaultKind::Silent});
  simulator.SetPlan(plan);
  std::unique_ptr<TestLine> line;
  if (form.transport == Transport::Pty) {
    line = std::make_unique<PtyLine>(simulator);
  } else {
    line = std::make_unique<FakeLine>(simulator);
  }
  line->echoing = form.echoingLine;
  std::string why;
  if (!line->Start(why)) GTEST_SKIP() << why;

  LinkReceiver receiver;
  LinkClient client(receiver, form);
  SerialMaster master(line->Port(), client, receiver, SerialMasterRules{});
  for (std::uint32_t ms = 0; ms < 3000 && !client.value && !client.failed; ms += kTickMs) {
    line->Pass(kTickMs);
    std::uint8_t bytes[64];
    for (std::size_t n; (n = line->ring.Read(bytes, 0)) > 0;) {
      for (std::size_t i = 0; i < n; ++i) master.ReceiveByte(bytes[i], n - i - 1 + line->ring.Held());
    }
    master.Tick(kTickMs);
  }
  if (c.read) {
    ASSERT_TRUE(client.value.has_value()) << simulator.Record().Dump();
    EXPECT_EQ(*client.value, kRegister + 1);
  } else {
    EXPECT_TRUE(client.failed) << simulator.Record().Dump();
    EXPECT_FALSE(client.value.has_value());
  }
  EXPECT_EQ(line->Polls(), form.echoingLine ? c.pollsHearingItself : c.polls) << simulator.Record().Dump();
  EXPECT_EQ(line->ring.Overruns(), 0u);
  EXPECT_EQ(line->breaks, form.step.breakCharacters > 0 ? static_cast<int>(c.polls) : 0);
  EXPECT_EQ(line->closes, form.transaction.reopenPort ? 1 : 0);
}

constexpr SerialTransaction kPoll{.attempts = 3, .timeoutMs = 200, .interByteGapMs = 60};
constexpr SerialTransaction kLongPoll{
    .attempts = 3, .timeoutMs = 5000, .resendDelayMs = 30, .interByteGapMs = 60, .reopenPort = true};
constexpr SerialStep kShortStep{.timeoutMs = 200, .delayMs = 20, .breakCharacters = 2};

const LineForm kForms[] = {
    {"PtyPlain", Transport::Pty, kPoll, {}},
    {"PtyEchoChecked", Transport::Pty, kPoll, {.echo = Echo::Check}, true},
    {"PtyPacedEchoSkipped", Transport::Pty, kPoll, {.characterDelayMs = 5, .echo = Echo::Skip}, true},
    {"PtyStepSettings", Transport::Pty, kLongPoll, kShortStep},
    {"FakePortPlain", Transport::FakePort, kPoll, {}},
    {"FakePortEchoChecked", Transport::FakePort, kPoll, {.echo = Echo::Check}, true},
    {"FakePortStepSettings", Transport::FakePort, kLongPoll, kShortStep},
};

const LineCase kLineCases[] = {
    {"Good", {}, true, 1},
    {"Late", {{.kind = sim::FaultKind::Late, .ms = 500}}, true, 2, 3},
    {"Short", {{.kind = sim::FaultKind::HangUp, .at = 2}}, true, 2},
    {"Garbled", {{.kind = sim::FaultKind::Garble, .at = 2, .value = 0x01}}, true, 2},
    {"SplitWithinTheGap", {{.kind = sim::FaultKind::Split, .at = 2, .ms = 5}}, true, 1},
    {"SplitBeyondTheGap", {{.kind = sim::FaultKind::Split, .at = 2, .ms = 120}}, true, 2},
    {"Refused", {{.kind = sim::FaultKind::OwnFault, .custom = 2}}, true, 2},
    {"Missing", {}, false, 3},
};

INSTANTIATE_TEST_SUITE_P(Faults, SerialLineSimTest,
                         ::testing::Combine(::testing::ValuesIn(kForms), ::testing::ValuesIn(kLineCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace nx::kit
