// The serial driver polling two units on one line: each station answers its own address and
// the other stays silent, so each device's tags read their own station's data; a station that
// stops answering turns only its own device's tags bad.
#include <gtest/gtest.h>

#include "drivers/modbus/drv_modbus_rtu/tests/engine_fixture.h"

namespace modbus_rtu_test {
namespace {

// Both devices are on the channel when it starts.
class ModbusRtuMultiDropTest : public ModbusRtuEngineTest {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(kModuleName, kSetPortFactory);
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort({&sim_, &second_}));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Modbus", kUnit);
    device2_ = &channel_->AddDevice(u"Device2", u"Modbus", 2);
    device2_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  nx::modbus::test::RtuSlave secondSlave_{2};
  nx::sim::Simulator second_{secondSlave_};
  FakeDevice* device2_ = nullptr;
};

TEST_F(ModbusRtuMultiDropTest, TwoUnitsOnOneLineEachAnswerTheirOwnDevice) {
  nx::modbus::test::RtuSlave& secondSlave = secondSlave_;
  nx::sim::Simulator& second = second_;
  FakeDevice& device2 = *device2_;
  slave_.SetHolding(0, 111);
  secondSlave.SetHolding(0, 222);
  FakeTag& first = Tag(u"400001", DATATYPE_WORD);
  FakeTag& other = device2.AddTag(u"400001", u"400001", DATATYPE_WORD, 100);
  other.readWrite = kReadWrite;
  ASSERT_TRUE(host_->AddTag(other));
  host_->StartScan(other);

  ASSERT_TRUE(RunUntil([&] { return LastGood(first) == 111 && LastGood(other) == 222; }))
      << sim_.Record().Dump() << second.Record().Dump();
  const auto forOthers = [](const nx::sim::Simulator& station) {
    std::size_t count = 0;
    for (const auto& frame : station.Record().Events()) count += frame.note == "for another device" ? 1 : 0;
    return count;
  };
  EXPECT_GT(forOthers(sim_), 0u) << "the first station heard the second's requests";
  EXPECT_GT(forOthers(second), 0u) << "and the second the first's";
  for (const auto* station : {&sim_, &second}) {
    EXPECT_EQ(station->Record().Count(nx::sim::Direction::FromDevice), station->Requests()) << "one answer each";
  }

  // The second station goes silent: its device's tags turn bad, the first's keep reading.
  second.SetPlan(FaultPlan().From(second.Requests() + 1, {.kind = FaultKind::Silent}));
  const std::size_t badBefore = BadReports(other);
  slave_.SetHolding(0, 112);
  EXPECT_TRUE(RunUntil([&] { return BadReports(other) > badBefore && LastGood(first) == 112; }, 5000))
      << sim_.Record().Dump() << second.Record().Dump();
  EXPECT_EQ(BadReports(first), 0u);

  second.SetPlan({});
  secondSlave.SetHolding(0, 223);
  EXPECT_TRUE(RunUntil([&] { return LastGood(other) == 223; }, 10000)) << "the second station is read again";
}

}  // namespace
}  // namespace modbus_rtu_test
