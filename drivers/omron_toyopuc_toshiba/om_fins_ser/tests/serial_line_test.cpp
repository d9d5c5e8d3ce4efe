// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated Host Link controller holds: words, 32-bit values and bits read and written
// (a bit of a C-family DM word read first), the abort frame before the first request, the
// switch to MONITOR mode (once per write: refused again, or with the device's setting off, the
// write fails), a response whose FCS stays wrong, and the fault plan's late, split, garbled and
// missing responses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fins_controller.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/serial_fault_cases.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::omron::fins_ser {
namespace {

using driver_test::LastGoodNumber;
using sim::FaultKind;

constexpr LONG kPort = 19;
constexpr std::uint8_t kCsDm = 0x82;
constexpr std::uint8_t kCDm = 0x82;
constexpr std::uint16_t kModeChange = 0x0401;
constexpr std::uint16_t kWrite = 0x0102;

class FinsSerialLineTest : public sim::PtyLineTest {
 protected:
  void Open(const WCHAR* model) {
    if (!OpenLine(line_, {.module = FINS_SER_MODULE, .port = kPort, .parity = 'E', .dataBits = 7, .stopBits = 2})) {
      GTEST_SKIP();
    }
    device_ = &AddDevice(u"Device1", model, 0, 300, 2);
    device_->SetStringId(u"0.0.0");
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  bool Write(driver_test::FakeTag& tag, VARTYPE type, double value) {
    const std::size_t before = tag.writes.Count();
    if (!driver_test::WriteNumber(*host_, tag, type, value)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
    return tag.writes.Events().back().result != 0;
  }

  std::size_t CommandsOf(std::uint16_t command) {
    const auto all = plc_.Memory().Commands();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), command));
  }

  sim::HostLinkFinsController plc_;
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(FinsSerialLineTest, ReadsAndWritesACs1AfterTheAbortFrame) {
  Open(u"CS1");
  plc_.Memory().SetWord(kCsDm, 100, 1234);
  // 3.125: in a 16-bit area the low word comes first.
  plc_.Memory().SetWord(kCsDm, 200, 0x0000);
  plc_.Memory().SetWord(kCsDm, 201, 0x4048);
  auto& word = Tag(u"D100", DATATYPE_WORD);
  auto& real = Tag(u"D200", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) && LastGood(real); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 1234.0);
  EXPECT_EQ(LastGood(real), 3.125);
  EXPECT_GE(plc_.Aborts(), 1);

  auto& written = Tag(u"D101", DATATYPE_WORD, false);
  EXPECT_TRUE(Write(written, VT_UI2, 4321));
  EXPECT_EQ(plc_.Memory().Word(kCsDm, 101), 4321);
  auto& bit = Tag(u"D102.5", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Write(bit, VT_BOOL, -1));
  EXPECT_EQ(plc_.Memory().Word(kCsDm, 102), 1 << 5);
  // The abort frame goes once for the device while its ID stays.
  EXPECT_EQ(plc_.Aborts(), 1);
}

TEST_F(FinsSerialLineTest, TenWordsFromDm0000GoAsOneReadAfterTheAbortFrame) {
  Open(u"C200");
  std::vector<driver_test::FakeTag*> tags;
  for (int i = 0; i < 10; ++i) {
    const std::u16string address = u"DM000" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    tags.push_back(&PtyLineTest::Tag(*device_, address.c_str(), DATATYPE_WORD));
  }
  ASSERT_TRUE(RunUntil([&] { return std::all_of(tags.begin(), tags.end(), [](auto* t) { return LastGood(*t); }); }));
  const auto sent = sim_.Record().BytesOf(sim::Direction::ToDevice);
  ASSERT_GE(sent.size(), 2u);
  const auto text = [](const sim::Bytes& frame) { return std::string(frame.begin(), frame.end()); };
  EXPECT_EQ(text(sent[0]), "@00XZ42*\r");
  EXPECT_EQ(text(sent[1]), "@00FA080000200000000000000010182000000000A06*\r");
}

TEST_F(FinsSerialLineTest, ABitOfACFamilyDmWordIsReadFirstAndMerged) {
  Open(u"C200");
  plc_.Memory().SetWord(kCDm, 100, 0x0101);
  auto& bit = Tag(u"DM0100.05", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Write(bit, VT_BOOL, -1));
  EXPECT_EQ(plc_.Memory().Word(kCDm, 100), 0x0121);
}

TEST_F(FinsSerialLineTest, AWriteRefusedInRunModeSwitchesToMonitorModeOnce) {
  Open(u"CS1");
  plc_.Memory().SetRunMode(true);
  auto& written = Tag(u"D10", DATATYPE_WORD, false);
  EXPECT_TRUE(Write(written, VT_UI2, 77));
  EXPECT_EQ(plc_.Memory().Word(kCsDm, 10), 77);
  EXPECT_EQ(CommandsOf(kModeChange), 1u);
  EXPECT_FALSE(plc_.Memory().RunMode());
}

TEST_F(FinsSerialLineTest, AWriteRefusedAgainAfterTheSwitchFails) {
  Open(u"CS1");
  plc_.Memory().SetRunMode(true);
  // The controller keeps refusing: the change to MONITOR mode (after the abort frame and the
  // write) is answered with an end code.
  sim_.SetPlan(
      sim::FaultPlan().For(sim_.Requests() + 3, 1,
                           {.kind = FaultKind::OwnFault, .value = 0x22, .custom = sim::FinsController::kEndCodeFault}));
  auto& written = Tag(u"D10", DATATYPE_WORD, false);
  EXPECT_FALSE(Write(written, VT_UI2, 77));
  EXPECT_EQ(CommandsOf(kWrite), 1u);
  EXPECT_TRUE(plc_.Memory().RunMode());
}

TEST_F(FinsSerialLineTest, WithTheSwitchOffAWriteRefusedInRunModeFails) {
  Open(u"CS1");
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(u"<Device><SwitchToMonitorMode>false</SwitchToMonitorMode></Device>"));
  ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  plc_.Memory().SetRunMode(true);
  auto& written = Tag(u"D10", DATATYPE_WORD, false);
  EXPECT_FALSE(Write(written, VT_UI2, 77));
  EXPECT_EQ(CommandsOf(kModeChange), 0u);
  EXPECT_TRUE(plc_.Memory().RunMode());
}

TEST_F(FinsSerialLineTest, AResponseWhoseCheckStaysWrongFailsTheReadWithoutTheDeviceError) {
  Open(u"CS1");
  plc_.Memory().SetWord(kCsDm, 0, 5);
  auto& tag = Tag(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  // Both attempts of the next read answered with a wrong FCS.
  const std::uint64_t first = sim_.Requests() + 1;
  sim_.SetPlan(sim::FaultPlan().For(first, 2, {.kind = FaultKind::BadCheck}));
  const auto failed = [](const driver_test::TagReport& r) { return !r.good; };
  ASSERT_TRUE(RunUntil([&] { return tag.reports.CountIf(failed) > 0; })) << sim_.Record().Dump();
  EXPECT_GE(sim_.Requests(), first + 1) << "the response is asked for again first";
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u) << "the device answered";
  // The plan spent, it reads again.
  const std::size_t before = tag.reports.Count();
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() > before && tag.reports.Events().back().good; }));
}

TEST_F(FinsSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  Open(u"CS1");
  plc_.Memory().CountRequestsIn(kCsDm, 1);
  auto& value = Tag(u"D0", DATATYPE_WORD);
  auto& counter = Tag(u"D1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.Memory().SetWord(kCsDm, 0, v); },
                      .run = RealClockRun()},
                     sim::FinsSerialFaultCases());
}

}  // namespace
}  // namespace nx::omron::fins_ser
