// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated controller holds: a MicroSmart on the ENQ link read and written through the
// fault plan's late, split, garbled and missing replies, and a Fa2 at a station on the
// character-echo link, each character echoed by the controller.
#include <gtest/gtest.h>

#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"
#include "drivers/plc_protocols/tests/sim/idec/idec_fault_cases.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::idec {
namespace {

using sim::IdecController;

constexpr LONG kPort = 37;

class IdecLineTest : public sim::PtyLineTest {
 protected:
  IdecLineTest(IdecController::Link link, int station, const WCHAR* model)
      : plc_(link, station), m_station(station), m_model(model) {}
  void SetUp() override {
    if (!OpenLine(line_, {.module = IDEC_SERIAL_MODULE, .port = kPort, .baud = 9600, .parity = 'E'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", m_model, m_station, 300, 2);
    host_->StartChannel(*channel_);
  }

  bool Write(driver_test::FakeTag& tag, VARTYPE type, double number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    VariantChangeType(&value, &value, 0, type);
    const std::size_t before = tag.writes.Count();
    const bool queued = host_->Entry().WriteTag(&tag, &value, 1) != 0;
    VariantClear(&value);
    return queued && RunUntil([&] { return tag.writes.Count() > before; }) && tag.writes.Events().back().result != 0;
  }

  IdecController plc_;
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;

 private:
  int m_station;
  const WCHAR* m_model;
};

class IdecMicroSmartLine : public IdecLineTest {
 protected:
  IdecMicroSmartLine() : IdecLineTest(IdecController::Link::Enq, 1, u"MicroSmart") {}
};
class IdecFa2Line : public IdecLineTest {
 protected:
  IdecFa2Line() : IdecLineTest(IdecController::Link::Echo, 3, u"Fa2") {}
};

TEST_F(IdecMicroSmartLine, ReadsAndWrites) {
  plc_.SetWord('D', 100, 1111);
  auto& dw100 = Tag(*device_, u"DW100", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(dw100) == 1111; }));
  EXPECT_TRUE(Write(dw100, VT_UI2, 4321));
  EXPECT_EQ(plc_.Word('D', 100), 4321);
}

TEST_F(IdecMicroSmartLine, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountRequestsAt('D', 1);
  auto& value = Tag(*device_, u"DW0", DATATYPE_WORD);
  auto& counter = Tag(*device_, u"DW1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord('D', 0, v); },
                      .run = RealClockRun()},
                     sim::IdecEnqFaultCases());
}

TEST_F(IdecFa2Line, ReadsAndWritesAtAStation) {
  plc_.SetByte('1', 0, 0x20);
  plc_.SetWord('D', 5, 777);
  auto& i5 = Tag(*device_, u"I5", DATATYPE_BOOLEAN, 0);
  auto& dw5 = Tag(*device_, u"DW5", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(i5) == -1 && LastGood(dw5) == 777; }));
  EXPECT_TRUE(Write(dw5, VT_UI2, 1234));
  EXPECT_EQ(plc_.Word('D', 5), 1234);
}

}  // namespace
}  // namespace nx::idec
