// The SNPX module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: every memory type read and written, and the fault
// table (late, split, short, garbled and missing replies, bad check codes, noise before and
// after, a babbling line, refused requests): no tag ever reports
// a wrong value with good quality, and once the controller behaves again the driver reads it
// again. R1 holds the value and R2 the count of reads served; both are read in one block.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/ge/ge_snpx_controller.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::ge {
namespace {

using sim::Bytes;
using sim::Fault;
using sim::FaultCase;
using sim::FaultKind;
using sim::GeSnpxController;

constexpr LONG kPort = 21;

std::vector<FaultCase> SnpxFaultCases() {
  const Fault garbled{.kind = FaultKind::Garble, .at = 2, .value = 0x01};
  const Fault garbledFixed{.kind = FaultKind::Garble, .at = 2, .value = 0x01, .fixCheck = true};
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 20, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"cut short", {{.kind = FaultKind::Split, .at = 10, .ms = 2000}}},
      {"garbled", {garbled}},
      {"garbled, check fixed", {garbledFixed}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"babbling line", {{.kind = FaultKind::NoiseBefore, .noise = Bytes(600, 0x55)}}},
      {"refused", {{.kind = FaultKind::OwnFault, .custom = GeSnpxController::kInvalidFault}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 1},
        garbled,
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::OwnFault, .custom = GeSnpxController::kInvalidFault}},
       20,
       sim::ConnectFault::None,
       true},
  };
}

class SnpxSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = DRIVER_MODULE, .port = kPort, .baud = 19200, .parity = 'O'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"9070 - 731", 0, 300, 3);
    device_->SetStringId(u"PLC1");
    host_->StartChannel(*channel_);
  }
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  GeSnpxController plc_{u"PLC1"};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(SnpxSerialLineTest, EveryMemoryTypeReadsAndWrites) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    double written;
  };
  const Case cases[] = {
      {u"I33", DATATYPE_BOOLEAN, 1},  {u"Q9", DATATYPE_BYTE, 0x5A},       {u"G17", DATATYPE_WORD, 0x1234},
      {u"M1", DATATYPE_SHORT, -5},    {u"T5", DATATYPE_BOOLEAN, 1},       {u"R100", DATATYPE_LONG, -70000},
      {u"AI3", DATATYPE_WORD, 77},    {u"AQ4", DATATYPE_FLOAT, 3},        {u"R300", DATATYPE_BCD, 1234},
      {u"R310", DATATYPE_DWORD, 7e6}, {u"R320", DATATYPE_LBCD, 12345678},
  };
  for (const Case& c : cases) {
    auto& tag = Tag(c.address, c.type, false);
    const VARTYPE vt = c.type == DATATYPE_BOOLEAN ? VT_BOOL : c.type == DATATYPE_FLOAT ? VT_R4 : VT_R8;
    ASSERT_TRUE(driver_test::WriteNumber(*host_, tag, vt, c.written)) << sim_.Record().Dump();
    ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; })) << sim_.Record().Dump();
    EXPECT_NE(tag.writes.Events().front().result, 0);
    host_->StartScan(tag);
    const double expected = c.type == DATATYPE_BOOLEAN ? -1 : c.written;
    const std::u16string address(c.address);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag) == expected; }))
        << std::string(address.begin(), address.end()) << " reads " << LastGood(tag).value_or(-1)
        << sim_.Record().Dump();
  }
  EXPECT_EQ(plc_.Register(100), static_cast<std::uint16_t>(-70000 & 0xFFFF));
  EXPECT_EQ(plc_.Register(300), 0x1234);
  EXPECT_TRUE(plc_.Bit(33));
}

TEST_F(SnpxSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountReadsAt(2);
  auto& value = Tag(u"R1", DATATYPE_WORD);
  auto& counter = Tag(u"R2", DATATYPE_WORD);
  sim::RunFaultCases(
      {.simulator = sim_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { plc_.SetRegister(1, v); },
       .run =
           [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
             return RunUntil(done, std::chrono::duration_cast<std::chrono::seconds>(limit) + std::chrono::seconds(1));
           }},
      SnpxFaultCases());
}

}  // namespace
}  // namespace nx::ge
