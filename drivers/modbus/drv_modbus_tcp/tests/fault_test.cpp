// The driver against a Modbus TCP slave simulator that misbehaves in every way the fault plan
// knows, one case after another on one connection's life: whatever comes back, no tag ever
// reports a wrong value with good quality, and once the device behaves again the driver reads
// it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/common/tests/mbap_sim.h"
#include "drivers/modbus/drv_modbus_tcp/tests/driver_fixture.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/sockets.h"

namespace nx::modbus_tcp::test {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using sim::Fault;
using sim::FaultKind;

constexpr double kPoisoned = 0xEEEE;

// Holding register 1 counts the requests served, so that an answer to an older request reads
// lower than one already delivered; answers with another transaction carry other data. (An
// answer from another unit carries the device's own data: the driver matches answers by
// transaction alone, as Modbus TCP gateways need, so another unit's answer to this
// transaction is this request's answer.)
class CountingSlave final : public modbus::test::MbapSlave {
 public:
  CountingSlave() : MbapSlave(1) {}
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    SetHolding(1, static_cast<std::uint16_t>(++m_served));
    return MbapSlave::Answer(request);
  }
  bool ShiftSequence(sim::Bytes& frame, int delta) const override {
    return Poison(frame) && MbapSlave::ShiftSequence(frame, delta);
  }

 private:
  // A read reply's data bytes all 0xEE.
  static bool Poison(sim::Bytes& frame) {
    if (frame.size() > 9 && frame[7] == 3) std::fill(frame.begin() + 9, frame.end(), 0xEE);
    return true;
  }
  int m_served = 0;
};

class TcpFaultTest : public TcpDriverTest {
 protected:
  // Runs until `done` holds, for at most `limit`.
  bool RunFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
      if (done()) return true;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }
};

TEST_F(TcpFaultTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  CountingSlave slave;
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, kPeerAddress, static_cast<std::uint16_t>(kPeerPort));
  ASSERT_TRUE(server.Listening());
  device_->requestTimeoutMs = 300;
  FakeTag& value = Scan(u"400001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"400002", DATATYPE_WORD);

  const Fault garbleFunction{.kind = FaultKind::Garble, .at = 7, .value = 0x01};
  const Fault garbleCount{.kind = FaultKind::Garble, .at = 8, .value = 0x01};
  const Fault hangUp{.kind = FaultKind::HangUp};
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 4, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"protocol garbled", {{.kind = FaultKind::Garble, .at = 2, .value = 0x01}}},
      {"function garbled", {garbleFunction}},
      {"byte count garbled", {garbleCount}},
      {"length wrong", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"echo", {{.kind = FaultKind::Echo}}},
      {"wrong transaction", {{.kind = FaultKind::WrongSequence}}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"another unit's answer", {{.kind = FaultKind::OtherStation}}},
      {"another unit's answer first", {{.kind = FaultKind::OtherStation, .thenOwn = true}}},
      {"exception", {{.kind = FaultKind::OwnFault, .value = 4, .custom = modbus::test::kExceptionReply}}},
      {"hung up mid-frame", {hangUp}},
      {"hung up, then refused", {hangUp}, 1, sim::ConnectFault::Refuse},
      {"hung up, then never accepted", {hangUp}, 1, sim::ConnectFault::NeverAccept},
      {"late and split", {{.kind = FaultKind::Late, .ms = 100}, {.kind = FaultKind::Split, .ms = 20}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 2},
        garbleFunction,
        garbleCount,
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::Echo},
        {.kind = FaultKind::WrongSequence},
        {.kind = FaultKind::StaleReply},
        {.kind = FaultKind::RepeatedReply},
        hangUp},
       20,
       sim::ConnectFault::None,
       true},
  };

  sim::RunFaultCases(
      {.simulator = simulator,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { slave.SetHolding(0, v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return RunFor(done, limit); },
       .poisoned = kPoisoned},
      cases);
}

}  // namespace
}  // namespace nx::modbus_tcp::test
