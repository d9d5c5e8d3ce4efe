// The session on the kit's serial master against the simulated adapter, on simulated ticks:
// the PC's turns as the master's frames, the answers from the receive path, attempts that go
// again from a new initialisation, the connection time-out logged once until the next
// connection, a link in no state to go again, and the pause after the adapter's error text.
#include "drivers/siemens/drv_s7_mpi/mpi_exchange.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kTickMs = 10;
constexpr std::uint32_t kRequestTimeoutMs = 200;
constexpr std::uint32_t kConnectTimeoutMs = 1000;
constexpr std::uint8_t kRemote = sim::MpiAdapter::kRemoteReference;
const Bytes kReadJob{0x32, 0x01, 0x00, 0x00, 0x33, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x04, 0x01,
                     0x12, 0x0A, 0x10, 0x02, 0x00, 0x02, 0x00, 0x05, 0x84, 0x00, 0x00, 0x00};

struct Sent {
  std::uint32_t at;
  Bytes bytes;
};

// The port, the master's client (which passes the master's hooks to the exchange, as the channel
// does) and the exchange's owner.
class Rig final : public kit::SerialPort, public kit::SerialClient, public MpiExchange::Owner {
 public:
  Rig() { adapter.Memory().SetArea(0x84, 5, sim::Bytes{0x12, 0x34, 0x56, 0x78}); }

  void Send(std::span<const std::uint8_t> frame, bool, CDevice*) override {
    sent.push_back({now, Bytes(frame.begin(), frame.end())});
    m_fromPc.insert(m_fromPc.end(), frame.begin(), frame.end());
  }
  void SetRts(bool) override {}
  double CharacterTimeMs() override { return 0.3; }

  Taken TakeNextRequest(kit::SerialMaster&) override {
    if (requests.empty()) return Taken::Nothing;
    MpiRequest request = requests.front();
    requests.pop_front();
    return exchange.Start(request) ? Taken::Started : Taken::ServedLocally;
  }
  void BeforeSend(kit::SerialMaster&) override { exchange.BeforeSend(); }
  Verdict OnFrame(kit::SerialMaster&, std::size_t) override { return exchange.OnFrame(); }
  void OnTimedOut(kit::SerialMaster&) override { exchange.OnTimedOut(); }
  void OnSentWithoutReply(kit::SerialMaster&) override { exchange.OnSentWithoutReply(); }
  void Finished(const MpiOutcome& outcome) override {
    outcomes.push_back(outcome);
    data.assign(outcome.data.begin(), outcome.data.end());
  }

  void Ask(std::uint8_t station, Bytes job = kReadJob, int attempts = 3) {
    requests.push_back({.station = station,
                        .message = std::move(job),
                        .attempts = attempts,
                        .requestTimeoutMs = kRequestTimeoutMs,
                        .connectTimeoutMs = connectTimeoutMs});
  }
  // Ticks until every request has an outcome (or `limitMs` passed); the adapter answers what
  // the PC sent after each tick and each burst, unless silent.
  void Run(std::uint32_t limitMs = 20000) {
    const std::size_t wanted = outcomes.size() + requests.size();
    for (std::uint32_t spent = 0; outcomes.size() < wanted && spent < limitMs; spent += kTickMs) {
      now += kTickMs;
      master.Tick(kTickMs);
      Answer();
    }
  }
  std::size_t Stxs() const {
    std::size_t stxs = 0;
    for (const Sent& s : sent) stxs += s.bytes == Bytes{s7::kMpiStx} ? 1 : 0;
    return stxs;
  }

  sim::MpiAdapter adapter;
  std::optional<std::pair<int, int>> fault;
  bool silent = false;
  std::uint32_t connectTimeoutMs = kConnectTimeoutMs;
  std::uint32_t now = 0;
  std::vector<Sent> sent;
  std::deque<MpiRequest> requests;
  std::vector<MpiOutcome> outcomes;
  Bytes data;
  kit::SerialMaster master{*this, *this, exchange, MpiExchange::kRules};
  MpiExchange exchange{master, *this};

 private:
  void Answer() {
    for (std::size_t length = 0; (length = adapter.RequestLength(m_fromPc)) != 0;) {
      const Bytes request(m_fromPc.begin(), m_fromPc.begin() + static_cast<std::ptrdiff_t>(length));
      m_fromPc.erase(m_fromPc.begin(), m_fromPc.begin() + static_cast<std::ptrdiff_t>(length));
      if (silent) continue;
      std::optional<sim::Frames> frames;
      if (fault) frames = adapter.AnswerInstead(fault->first, fault->second, request);
      if (frames) fault.reset();
      for (const Bytes& frame : frames ? *frames : adapter.Answer(request)) {
        for (std::size_t i = 0; i < frame.size(); ++i) master.ReceiveByte(frame[i], frame.size() - i - 1);
      }
    }
  }

  Bytes m_fromPc;
};

TEST(MpiExchange, TurnsGoOnTheTicksAndAnswersFromTheReceivePath) {
  Rig rig;
  rig.Ask(2);
  rig.Ask(2);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 2u);
  for (const MpiOutcome& outcome : rig.outcomes) EXPECT_EQ(outcome.end, MpiOutcome::End::Success);
  EXPECT_EQ(rig.data, (Bytes{0x12, 0x34}));
  const std::vector<Bytes> frames = rig.adapter.Received();
  ASSERT_EQ(frames.size(), 9u);
  EXPECT_EQ(frames[5], s7::MpiJob(kRemote, 3, 1, kReadJob));
  EXPECT_EQ(frames[7], s7::MpiJob(kRemote, 3, 2, kReadJob));
  // Each turn begins with the PC's STX on a tick of its own.
  EXPECT_EQ(rig.Stxs(), 9u);
  EXPECT_EQ(rig.sent.front().bytes, Bytes{s7::kMpiStx});
}

TEST(MpiExchange, SilentAdapterLogsTheConnectionTimeoutOnceAndIsInitialisedAgain) {
  Rig rig;
  rig.silent = true;
  rig.Ask(2);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 1u);
  EXPECT_EQ(rig.outcomes[0].end, MpiOutcome::End::Failed);
  EXPECT_TRUE(rig.outcomes[0].connectionTimeout);
  EXPECT_FALSE(rig.outcomes[0].requestTimeout);
  // Three attempts, each waiting out the connect time-out.
  EXPECT_EQ(rig.Stxs(), 3u);
  EXPECT_GE(rig.now, 3 * kConnectTimeoutMs);

  // Logged once until a connection succeeds.
  rig.Ask(4);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 2u);
  EXPECT_FALSE(rig.outcomes[1].connectionTimeout);
  EXPECT_FALSE(rig.outcomes[1].requestTimeout);

  // The adapter back: initialised again, then the node connects.
  rig.silent = false;
  rig.Ask(3);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 3u);
  EXPECT_EQ(rig.outcomes[2].end, MpiOutcome::End::Success);
  EXPECT_EQ(rig.adapter.Received().front().front(), 0x01);

  // A time-out on the connected node is a request time-out once a connection has succeeded.
  rig.silent = true;
  rig.Ask(3, kReadJob, 2);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 4u);
  EXPECT_FALSE(rig.outcomes[3].connectionTimeout);
  EXPECT_TRUE(rig.outcomes[3].requestTimeout);
}

TEST(MpiExchange, LinkInNoStateToGoAgainFailsAtOnce) {
  // The reply to another job resets everything; the link then waits for nothing.
  Bytes otherReference = kReadJob;
  otherReference[4] = 0x44;
  Rig rig;
  rig.Ask(2, otherReference);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 1u);
  EXPECT_EQ(rig.outcomes[0].end, MpiOutcome::End::Failed);
  EXPECT_FALSE(rig.outcomes[0].connectionTimeout);
  EXPECT_FALSE(rig.outcomes[0].requestTimeout);
  EXPECT_EQ(rig.adapter.Received().size(), 6u);  // one job only
  EXPECT_LT(rig.now, 2 * kRequestTimeoutMs);
}

TEST(MpiExchange, ItemErrorIsAnAddressError) {
  Rig rig;
  rig.fault = {{sim::MpiAdapter::kItemErrorFault, 0x0A}};
  rig.Ask(2);
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 1u);
  EXPECT_EQ(rig.outcomes[0].end, MpiOutcome::End::AddressError);
}

TEST(MpiExchange, NextTurnWaitsASecondAfterTheAdaptersErrorText) {
  Rig rig;
  rig.connectTimeoutMs = 0;
  rig.fault = {{sim::MpiAdapter::kErrorTextFault, 0}};
  rig.Ask(2);
  rig.Run();
  // The set-up waits for the adapter's next frame; none comes, and the link, idle after the
  // error text, cannot go again: the request fails without a message.
  ASSERT_EQ(rig.outcomes.size(), 1u);
  EXPECT_EQ(rig.outcomes[0].end, MpiOutcome::End::Failed);
  EXPECT_FALSE(rig.outcomes[0].connectionTimeout);
  EXPECT_TRUE(rig.exchange.Session().AdapterError());
  const std::uint32_t errorAt = rig.sent.back().at;  // the DLE that took the error text
  rig.Ask(2);
  const std::size_t before = rig.sent.size();
  rig.Run();
  ASSERT_EQ(rig.outcomes.size(), 2u);
  EXPECT_EQ(rig.outcomes[1].end, MpiOutcome::End::Success);
  ASSERT_GT(rig.sent.size(), before);
  EXPECT_GE(rig.sent[before].at, errorAt + MpiExchange::kErrorTextPauseMs);
}

}  // namespace
}  // namespace nx::s7mpi
