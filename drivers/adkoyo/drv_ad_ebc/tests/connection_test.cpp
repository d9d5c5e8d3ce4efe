// An EBC device's connection on a channel's event loop against the simulated base on UDP: the
// start-up requests and the watchdog's two replies, three attempts with three sequence numbers
// for a silent base, late and wrong sequences, a garbled frame, a bad CRC, a short image, a
// status word, another model's layout, the heartbeat and a changed peer.
#include "drivers/adkoyo/drv_ad_ebc/connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/hap_header.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ebc {
namespace {

using namespace std::chrono_literals;
using koyo::EbcFunction;
using koyo::EbcResult;
using sim::Fault;
using sim::FaultKind;
using sim::FaultPlan;

// A 16-point input module in slot 1 and an 8-point output module in slot 2.
std::vector<sim::EbcSimModule> Modules() {
  return {{.base = 0, .slot = 1, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x34, 0x12}}}},
          {.base = 0, .slot = 2, .description = {0x01, 0x11, 0, 8, 0, 0}, .blocks = {{4, {0x00}}}}};
}

EbcExchange Exchange(EbcFunction function, int attempts = 1, DWORD timeoutMs = 300) {
  EbcExchange exchange{.expect = {.function = function}, .attempts = attempts, .timeoutMs = timeoutMs};
  switch (function) {
    case EbcFunction::Identify:
      exchange.build = [](std::uint16_t s) { return koyo::EbcIdentify(s); };
      break;
    case EbcFunction::ReadBaseDefinition:
      exchange.build = [](std::uint16_t s) { return koyo::EbcReadBaseDefinition(s); };
      exchange.stream = koyo::EbcStreamShape{.h4 = false, .baseDefinition = true};
      break;
    case EbcFunction::Watchdog:
      exchange.build = [](std::uint16_t s) { return koyo::EbcWatchdog(s, 1500); };
      break;
    default:
      exchange.build = [](std::uint16_t s) { return koyo::EbcReadImage(s, 0); };
      exchange.stream = koyo::EbcStreamShape{};
      break;
  }
  return exchange;
}

class EbcConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.SetModules(Modules());
    ASSERT_TRUE(server_.Listening());
    ASSERT_TRUE(loop_.Start());
    connection_.Reconfigure({.remote = server_.Endpoint()}, 1000);
  }
  void TearDown() override { loop_.Stop(); }

  EbcOutcome Run(EbcExchange exchange) {
    outcome_ = std::promise<EbcOutcome>();
    std::future<EbcOutcome> done = outcome_.get_future();
    EXPECT_TRUE(connection_.Submit(std::move(exchange)));
    EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
    return done.valid() ? done.get() : EbcOutcome{};
  }

  std::vector<std::uint16_t> Sequences() const {
    std::vector<std::uint16_t> numbers;
    for (const auto& request : simulator_.Record().BytesOf(sim::Direction::ToDevice)) {
      numbers.push_back(koyo::HapSequence(request));
    }
    return numbers;
  }

  sim::EbcBase base_{sim::EbcBase::Model::H2, 0};
  sim::Simulator simulator_{base_};
  sim::UdpServer server_{simulator_, sim::TestLoopbackAddress()};
  kit::EventLoop loop_;
  std::promise<EbcOutcome> outcome_;
  EbcConnection connection_{loop_, {.done = [this](const EbcOutcome& outcome) { outcome_.set_value(outcome); }}};
};

TEST_F(EbcConnectionTest, StartUpRequestsAndTheImage) {
  EXPECT_EQ(Run(Exchange(EbcFunction::Identify)).result, EbcResult::Success);
  EXPECT_EQ(Run(Exchange(EbcFunction::ReadBaseDefinition)).result, EbcResult::Success);
  const EbcOutcome watchdog = Run(Exchange(EbcFunction::Watchdog));
  EXPECT_EQ(watchdog.result, EbcResult::Success);
  const EbcOutcome image = Run(Exchange(EbcFunction::ReadImage));
  ASSERT_EQ(image.result, EbcResult::Success);
  EXPECT_EQ(image.data, base_.Image());
  EXPECT_EQ(image.data.size(), 9u) << "end byte, own slot, two slots with their blocks";
  EXPECT_EQ(base_.Functions(), (std::vector<std::uint8_t>{0x01, 0x08, 0x0C, 0x07}));
}

TEST_F(EbcConnectionTest, FaultsAndTheirResults) {
  struct Case {
    const char* name;
    Fault fault;
    bool everyAttempt;  // else the first attempt's alone
    int attempts;
    EbcResult result;
    std::size_t requests;
  };
  const Fault silent{.kind = FaultKind::Silent};
  const Fault late{.kind = FaultKind::WrongSequence, .at = -3, .thenOwn = true};
  const Fault tooLate{.kind = FaultKind::WrongSequence, .at = -11};
  const Fault above{.kind = FaultKind::WrongSequence, .at = 1};
  const Fault garbled{.kind = FaultKind::Garble, .at = 12, .value = 0x5A};
  const Fault badCrc{.kind = FaultKind::BadCheck};
  const Fault shortImage{.kind = FaultKind::OwnFault, .value = 1, .custom = sim::EbcBase::kShortImageFault};
  // Past the first attempt's 500 ms, well within the second's.
  const Fault lateArrival{.kind = FaultKind::Late, .ms = 700};
  const Case cases[] = {
      {"silence", silent, true, 3, EbcResult::NoReply, 3},
      {"3 below, then the right one", late, false, 1, EbcResult::Success, 1},
      {"11 below", tooLate, true, 2, EbcResult::FrameError, 2},
      {"a sequence above", above, true, 2, EbcResult::FrameError, 2},
      {"garbled", garbled, true, 2, EbcResult::FrameError, 2},
      {"a bad CRC, then a good reply", badCrc, false, 2, EbcResult::Success, 2},
      {"a short image", shortImage, true, 1, EbcResult::FrameError, 1},
      {"a reply after the time-out", lateArrival, false, 2, EbcResult::Success, 2},
  };
  for (const auto& c : cases) {
    const std::uint64_t next = simulator_.Requests() + 1;
    simulator_.SetPlan(c.everyAttempt ? FaultPlan().From(next, c.fault) : FaultPlan().On(next, c.fault));
    simulator_.Record().Clear();
    auto exchange = Exchange(EbcFunction::ReadImage, c.attempts, 500);
    exchange.expect.minImageBytes = 9;
    EXPECT_EQ(Run(exchange).result, c.result) << c.name;
    EXPECT_EQ(Sequences().size(), c.requests) << c.name;
    const auto numbers = Sequences();
    EXPECT_EQ(std::set<std::uint16_t>(numbers.begin(), numbers.end()).size(), numbers.size()) << c.name;
    std::this_thread::sleep_for(c.fault.ms * 1ms);  // a late answer of this case is not the next case's
  }
}

TEST_F(EbcConnectionTest, AStatusWordEndsTheRequestAtOnce) {
  base_.SetStatusWord(0x07, 154);
  const EbcOutcome outcome = Run(Exchange(EbcFunction::ReadImage, 3));
  EXPECT_EQ(outcome.result, EbcResult::DeviceStatus);
  EXPECT_EQ(outcome.status, 154);
  EXPECT_EQ(base_.Functions().size(), 1u);
}

TEST_F(EbcConnectionTest, AnotherModelsLayoutIsAWrongModel) {
  base_.SetModules({{.base = 0, .slot = 1, .blocks = {{3, {0x01}}}}});
  auto exchange = Exchange(EbcFunction::ReadImage, 2);
  exchange.stream->h4 = true;  // an "H4" stream opens with a base
  EXPECT_EQ(Run(exchange).result, EbcResult::WrongLayout);
}

TEST_F(EbcConnectionTest, FormatOneIsLearnedFromTheReply) {
  base_.SetFormat(1);
  const EbcOutcome outcome = Run(Exchange(EbcFunction::ReadImage));
  ASSERT_EQ(outcome.result, EbcResult::Success);
  EXPECT_EQ(outcome.format, 1);
}

TEST_F(EbcConnectionTest, HeartbeatRepeatsItsFrame) {
  sim::EbcBase beating(sim::EbcBase::Model::H2, 0);
  sim::Simulator simulator(beating);
  sim::UdpServer server(simulator, sim::TestLoopbackAddress());
  EbcConnection heartbeat(loop_, {.done = [](const EbcOutcome&) {}});
  heartbeat.Reconfigure({.remote = server.Endpoint()}, 1000);
  heartbeat.StartHeartbeat(20);
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (beating.Heartbeats() < 4 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  EXPECT_GE(beating.Heartbeats(), 4u);
  const auto sent = simulator.Record().BytesOf(sim::Direction::ToDevice);
  const std::set<std::vector<std::uint8_t>> frames(sent.begin(), sent.end());
  EXPECT_EQ(frames.size(), 1u) << "the same frame every time";

  // A changed peer gets the heartbeat from then on.
  sim::EbcBase moved(sim::EbcBase::Model::H2, 0);
  sim::Simulator movedSimulator(moved);
  sim::UdpServer movedServer(movedSimulator, sim::TestLoopbackAddress());
  heartbeat.Reconfigure({.remote = movedServer.Endpoint()}, 1000);
  const auto movedUntil = std::chrono::steady_clock::now() + 5s;
  while (moved.Heartbeats() < 2 && std::chrono::steady_clock::now() < movedUntil) std::this_thread::sleep_for(10ms);
  EXPECT_GE(moved.Heartbeats(), 2u);
  EXPECT_EQ(movedSimulator.Record().BytesOf(sim::Direction::ToDevice).front(), *frames.begin());

  sim::EbcBase once(sim::EbcBase::Model::H2, 0);
  sim::Simulator onceSimulator(once);
  sim::UdpServer onceServer(onceSimulator, sim::TestLoopbackAddress());
  EbcConnection single(loop_, {.done = [](const EbcOutcome&) {}});
  single.Reconfigure({.remote = onceServer.Endpoint()}, 1000);
  single.StartHeartbeat(0);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(once.Heartbeats(), 1u);
}

TEST_F(EbcConnectionTest, AChangedPeerIsReachedAtTheNextRequest) {
  sim::EbcBase other(sim::EbcBase::Model::H2, 0);
  sim::Simulator otherSimulator(other);
  sim::UdpServer otherServer(otherSimulator, sim::TestLoopbackAddress());
  EXPECT_EQ(Run(Exchange(EbcFunction::Identify)).result, EbcResult::Success);
  connection_.Reconfigure({.remote = otherServer.Endpoint()}, 1000);
  EXPECT_EQ(Run(Exchange(EbcFunction::Identify)).result, EbcResult::Success);
  EXPECT_EQ(base_.Functions().size(), 1u);
  EXPECT_EQ(other.Functions().size(), 1u);
}

}  // namespace
}  // namespace nx::ebc
