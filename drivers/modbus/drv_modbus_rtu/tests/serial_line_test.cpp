// The serial line around a transaction, on the fake port and a paced simulated tick: manual
// RTS timing, and the quiet wait after a time-out that keeps a late answer from being taken
// for the answer to the next request.
#include <gtest/gtest.h>

#include "common/contract/com_params.h"
#include "drivers/modbus/drv_modbus_rtu/tests/engine_fixture.h"

namespace modbus_rtu_test {
namespace {

using nx::driver_test::FakePort;
using nx::driver_test::RtsChange;

class ModbusRtuSerialLineTest : public ModbusRtuEngineTest {
 protected:
  void TearDown() override {
    if (channel_ != nullptr) channel_->PaceTick(nullptr, 0);
  }

  FakePort& Port() {
    FakePort* port = host_->Ports().PortOfSlot(0);
    EXPECT_NE(port, nullptr);
    return *port;
  }
};

TEST_F(ModbusRtuSerialLineTest, RtsFallsOnTheTickAfterItsDropTimeIsOver) {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 20;
  channel_->rtsDropMs = 30;
  sim_.SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  channel_->PaceTick(&host_->Tick(), kPassMs);
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(WaitUntil([&] { return host_->Ports().PortOfSlot(0) != nullptr && Port().rts.Count() >= 2; }));
  channel_->PaceTick(nullptr, 0);

  const std::vector<RtsChange> changes = Port().rts.Events();
  ASSERT_TRUE(changes[0].raised);
  ASSERT_FALSE(changes[1].raised);
  // Raised, 20 ms of raise time (2 ticks), the send, 30 ms of drop time (3 ticks), then the
  // tick that finds the drop time over.
  EXPECT_EQ(changes[1].tick - changes[0].tick, 60u);
}

}  // namespace
}  // namespace modbus_rtu_test
