// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated CS1 on its peripheral port holds: the start-up exchange before the first
// request, words, 32-bit values and bits read and written, a write refused in RUN mode (2514),
// the fault plan's late, split, garbled and missing responses, and an old model name loading
// as "CS1".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/serial_fault_cases.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/toolbus_controller.h"
#include "drivers/test_host/write_number.h"
#include "platform/resources/library.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::omron::toolbus {
namespace {

using sim::FaultKind;

constexpr LONG kPort = 21;
// FINS codes of the memory areas. The 0x82 here is the same byte that stands before the word
// address in the read frame expected below.
constexpr std::uint8_t kDm = 0x82;
constexpr std::uint8_t kCio = 0xB0;

class ToolbusLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = TOOLBUS_MODULE, .port = kPort})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"CS1", 0, 300, 2);
    // Set before the channel starts, since unit, network and node of the first frame come from
    // this ID.
    device_->SetStringId(u"0.0.0");
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  // Waits for a completion newer than those already recorded and returns its result. A refused
  // write thus gives false through a completion with result 0, and so does one that never
  // completes.
  bool Write(driver_test::FakeTag& tag, VARTYPE type, double value) {
    const std::size_t before = tag.writes.Count();
    if (!driver_test::WriteNumber(*host_, tag, type, value)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
    return tag.writes.Events().back().result != 0;
  }

  // Looks for the text anywhere in a line, so whatever else the line holds doesn't matter.
  bool Logged(std::u16string_view text) {
    return host_->Log().CountIf(
               [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }) > 0;
  }

  // Each object takes a reference to the one above it, so the order of these three must stay.
  sim::ToolbusController plc_;
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(ToolbusLineTest, StartsUpThenReadsAndWrites) {
  plc_.Memory().SetWord(kDm, 100, 1234);
  // 3.125: in a 16-bit area the low word comes first.
  plc_.Memory().SetWord(kDm, 200, 0x0000);
  plc_.Memory().SetWord(kDm, 201, 0x4048);
  // 0x8000 has bit 15 alone set, the bit that CIO5.15 reads.
  plc_.Memory().SetWord(kCio, 5, 0x8000);
  auto& word = Tag(u"D100", DATATYPE_WORD);
  auto& real = Tag(u"D200", DATATYPE_FLOAT);
  auto& bit = Tag(u"CIO5.15", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) && LastGood(real) && LastGood(bit); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 1234.0);
  EXPECT_EQ(LastGood(real), 3.125);
  EXPECT_NE(LastGood(bit), 0.0);
  // Three tags in two areas share one start-up, because they belong to one device and no request
  // has failed.
  EXPECT_EQ(plc_.StartUps(), 1);

  auto& written = Tag(u"D101", DATATYPE_WORD, false);
  EXPECT_TRUE(Write(written, VT_UI2, 4321));
  EXPECT_EQ(plc_.Memory().Word(kDm, 101), 4321);
  auto& dword = Tag(u"D300", DATATYPE_DWORD, false);
  EXPECT_TRUE(Write(dword, VT_UI4, 0x00010002));
  // The low half, 0x0002, goes to the tag's own address D300 and the high half, 0x0001, to D301.
  EXPECT_EQ(plc_.Memory().Word(kDm, 300), 0x0002);
  EXPECT_EQ(plc_.Memory().Word(kDm, 301), 0x0001);
  auto& written_bit = Tag(u"D102.3", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Write(written_bit, VT_BOOL, -1));
  // Nothing was stored in D102 before, so the word written holds bit 3 alone, which is 8.
  EXPECT_EQ(plc_.Memory().Word(kDm, 102), 1 << 3);
  // The writes have added no start-up: the IDs are unchanged and the link has had no failure.
  EXPECT_EQ(plc_.StartUps(), 1);
}

TEST_F(ToolbusLineTest, TenWordsFromD100GoAsOneReadAfterTheStartUp) {
  std::vector<driver_test::FakeTag*> tags;
  for (int i = 0; i < 10; ++i) {
    // Builds D100 to D109 by adding one digit, so the count can't go beyond ten without another
    // way of forming the address.
    const std::u16string address = u"D10" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    tags.push_back(&Tag(address.c_str(), DATATYPE_WORD));
  }
  ASSERT_TRUE(RunUntil([&] { return std::all_of(tags.begin(), tags.end(), [](auto* t) { return LastGood(*t); }); }));
  const auto sent = sim_.Record().BytesOf(sim::Direction::ToDevice);
  // An assertion that ends the test, because the lines below index the first two frames.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], (sim::Bytes{0xAC, 0x01}));
  // The length 0x0014 is 20: the 18 bytes after it and the two of the sum. Command 01 01 reads
  // area 0x82 from word 0x0064, which is 100, for 0x000A words, so the ten tags share one read.
  // The zero before the command is the service ID: the start-up used none.
  sim::Bytes read{0xAB, 0x00, 0x14, 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                  0x00, 0x00, 0x01, 0x01, 0x82, 0x00, 0x64, 0x00, 0x00, 0x0A};
  // The sum covers the frame from 0xAB to the last byte of the count. Here it is 563, or 0x0233,
  // sent high byte first as 02 33.
  unsigned sum = 0;
  for (const std::uint8_t b : read) sum += b;
  read.push_back(static_cast<std::uint8_t>(sum >> 8));
  read.push_back(static_cast<std::uint8_t>(sum));
  EXPECT_EQ(sent[1], read);
}

TEST_F(ToolbusLineTest, AWriteRefusedInRunModeFailsWithItsMessage) {
  plc_.Memory().SetRunMode(true);
  auto& written = Tag(u"D10", DATATYPE_WORD, false);
  // The refusal must reach the client as a failed write, with no repeat that succeeds.
  EXPECT_FALSE(Write(written, VT_UI2, 77));
  EXPECT_TRUE(Logged(u"Unable to write to D10 for device Channel1.Device1. The device is in Run Mode."));
  // The driver must leave the controller's mode alone.
  EXPECT_TRUE(plc_.Memory().RunMode());
}

TEST_F(ToolbusLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  // D1 goes to the controller's request counter and D0 is changed by the cases, so one tag follows
  // the traffic and the other the values set.
  plc_.Memory().CountRequestsIn(kDm, 1);
  auto& value = Tag(u"D0", DATATYPE_WORD);
  auto& counter = Tag(u"D1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.Memory().SetWord(kDm, 0, v); },
                      .run = RealClockRun()},
                     sim::FinsSerialFaultCases());
}

// Needs no line, so it is a plain TEST and also runs where the fixture's tests are skipped.
TEST(ToolbusModelNames, AModelTheDriverNoLongerHasLoadsAsCs1) {
  HMODULE module = LoadLibrary(TOOLBUS_MODULE);
  ASSERT_NE(module, nullptr);
  using NewModelName = const WCHAR* (*)(const WCHAR*);
  // The cast isn't checked by the compiler: NewModelName must match the exported function's
  // signature exactly.
  auto* rename = reinterpret_cast<NewModelName>(GetProcAddress(module, "fn_GetNewModelName"));
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(std::u16string(rename(u"CV1000")), u"CS1");
  EXPECT_EQ(std::u16string(rename(u"CJ1")), u"CJ1");
  EXPECT_EQ(std::u16string(rename(u"CS1")), u"CS1");
  // Comes after the comparisons, because the name returned for CV1000 lies in the module's own
  // memory.
  FreeLibrary(module);
}

}  // namespace
}  // namespace nx::omron::toolbus
