// The Ethernet module endpoint on a channel's event loop against the simulated module on UDP:
// a read and the acknowledge before its response, three attempts with three sequence numbers
// for a silent module, and the faults that fail an attempt (a higher sequence, an error word,
// a length beyond the datagram, a wrong data count, an oversized datagram) or do not (a
// second acknowledge, a stale sequence followed by the right answer), and a response's error
// word counted as the exchange says.
#include "drivers/adkoyo/ecom/endpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/ecom_frames.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ecom {
namespace {

using namespace std::chrono_literals;
using sim::FaultKind;
using sim::FaultPlan;

constexpr std::uint16_t kV2000 = 02001;  // the word address a frame names for V2000

class EcomEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    ASSERT_TRUE(loop_.Start());
    endpoint_.Reconfigure({.remote = server_.Endpoint()}, 1000);
  }
  void TearDown() override { loop_.Stop(); }

  // The outcome of a read of V2000's two words.
  EcomOutcome Read(int attempts, DWORD timeoutMs = 300) {
    return Run({.build = [](std::uint16_t sequence) { return koyo::EcomRead(sequence, kV2000, 4); },
                .readBytes = 4,
                .attempts = attempts,
                .timeoutMs = timeoutMs});
  }

  EcomOutcome Run(EcomExchange exchange) {
    outcome_ = std::promise<EcomOutcome>();
    std::future<EcomOutcome> done = outcome_.get_future();
    EXPECT_TRUE(endpoint_.Submit(std::move(exchange)));
    EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
    return done.valid() ? done.get() : EcomOutcome{};
  }

  // The sequence numbers of the requests the module received.
  std::vector<std::uint16_t> Sequences() const {
    std::vector<std::uint16_t> numbers;
    for (const sim::Bytes& request : module_.Requests()) numbers.push_back(*koyo::EcomSequence(request));
    return numbers;
  }

  sim::EcomModule module_;
  sim::Simulator simulator_{module_};
  sim::UdpServer server_{simulator_, sim::TestLoopbackAddress()};
  kit::EventLoop loop_;
  std::promise<EcomOutcome> outcome_;
  EcomEndpoint endpoint_{loop_, {.done = [this](const EcomOutcome& outcome) { outcome_.set_value(outcome); }}};
};

TEST_F(EcomEndpointTest, AReadTakesItsAcknowledgeThenItsResponse) {
  module_.SetWord(02000, 0x1234);
  module_.SetWord(02001, 0xABCD);
  const EcomOutcome outcome = Read(3);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.data, (std::vector<std::uint8_t>{0x34, 0x12, 0xCD, 0xAB}));
  EXPECT_EQ(module_.Requests().size(), 1u);
}

TEST_F(EcomEndpointTest, ASilentModuleGetsEachAttemptWithASequenceOfItsOwn) {
  simulator_.SetPlan(FaultPlan().For(1, 100, {.kind = FaultKind::Silent}));
  EXPECT_FALSE(Read(3, 100).success);
  const std::vector<std::uint16_t> numbers = Sequences();
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(std::set<std::uint16_t>(numbers.begin(), numbers.end()).size(), 3u);
  EXPECT_EQ(static_cast<std::uint16_t>(numbers[1] - numbers[0]), 1);
}

TEST_F(EcomEndpointTest, RepliesThatFailOrPassAnAttempt) {
  struct Case {
    const char* name;
    sim::Fault fault;
    bool success;  // with one attempt
    std::uint16_t error = 0;
  };
  const auto own = [](int fault, std::uint8_t value = 0) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = value, .custom = fault};
  };
  const std::vector<Case> cases{
      {"a second acknowledge", own(sim::EcomModule::kSecondAcknowledgeFault), true},
      {"a stale sequence, then the answer", {.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true}, true},
      {"a higher sequence", {.kind = FaultKind::WrongSequence, .at = 1}, false},
      {"an error word", own(sim::EcomModule::kErrorWordFault, 0x08), false, 0x08},
      {"a length beyond the datagram", own(sim::EcomModule::kLongLengthFault, 4), false},
      {"a wrong data count", own(sim::EcomModule::kWrongCountFault), false},
      {"an oversized datagram", own(sim::EcomModule::kOversizeFault), false},
      {"a bad CRC", {.kind = FaultKind::BadCheck}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simulator_.SetPlan(FaultPlan().For(static_cast<int>(simulator_.Requests()) + 1, 1, c.fault));
    const EcomOutcome outcome = Read(1);
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.error, c.error);
    // The next exchange is clean, once what the fault left on its way has come (a higher
    // sequence would answer the next request) and is drained.
    std::this_thread::sleep_for(50ms);
    simulator_.SetPlan(FaultPlan());
    EXPECT_TRUE(Read(1).success);
  }
}

TEST_F(EcomEndpointTest, AResponsesErrorWordCountsAsTheExchangeSays) {
  struct Case {
    const char* name;
    bool moduleRefuses;
    std::uint16_t counted;  // from any error word
    bool success;
  } cases[] = {
      {"a refusal counted as none", true, 0, true},
      {"an acceptance counted as an error", false, 5, false},
      {"a refusal counted as another error", true, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    module_.SetBitWrites(!c.moduleRefuses, 0x0C);
    std::vector<std::uint16_t> received;
    const EcomOutcome outcome =
        Run({.build = [](std::uint16_t sequence) { return koyo::EcomBitWrite(sequence, true, 0x0805); },
             .responseError =
                 [&received, &c](std::uint16_t error) {
                   received.push_back(error);
                   return c.counted;
                 }});
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.error, c.counted);
    EXPECT_EQ(received, std::vector<std::uint16_t>{static_cast<std::uint16_t>(c.moduleRefuses ? 0x0C : 0)})
        << "the response's own word, once";
  }
}

TEST_F(EcomEndpointTest, AFailedAttemptIsTriedAgain) {
  simulator_.SetPlan(
      FaultPlan().For(1, 1, {.kind = FaultKind::OwnFault, .value = 0x08, .custom = sim::EcomModule::kErrorWordFault}));
  EXPECT_TRUE(Read(2).success);
  EXPECT_EQ(module_.Requests().size(), 2u);
}

}  // namespace
}  // namespace nx::ecom
