// What the SNP and SNPX line tests share: the module as it ships, with the framework's serial
// port on a pseudo-terminal pair whose other end a simulated controller holds (19200 baud, odd
// parity, a "9070 - 731" of ID PLC1), every memory type written and read back, and the fault
// table run with R1 holding the value and R2 the count of reads served.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::ge::test {

// The fault table of a GE serial line: `garbled` changes a byte the driver checks, `own` is the
// protocol's own refusal, `extra` the protocol's further cases; the last case draws from them
// all at random.
inline std::vector<sim::FaultCase> GeSerialFaultCases(const sim::Fault& garbled, const sim::Fault& own,
                                                      std::vector<sim::FaultCase> extra) {
  using sim::FaultKind;
  sim::Fault garbledFixed = garbled;
  garbledFixed.fixCheck = true;
  std::vector<sim::FaultCase> cases{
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
      {"refused", {own}},
  };
  cases.insert(cases.end(), extra.begin(), extra.end());
  cases.push_back({"any of them at random",
                   {{.kind = FaultKind::Silent},
                    {.kind = FaultKind::Late, .ms = 400},
                    {.kind = FaultKind::ByteByByte, .ms = 1},
                    garbled,
                    {.kind = FaultKind::BadCheck},
                    {.kind = FaultKind::NoiseBefore},
                    own},
                   20,
                   sim::ConnectFault::None,
                   true});
  return cases;
}

template <typename Controller>
class GeSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = DRIVER_MODULE, .port = 21, .baud = 19200, .parity = 'O'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"9070 - 731", 0, 300, 3);
    device_->SetStringId(u"PLC1");
    host_->StartChannel(*channel_);
  }
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  // Each memory type written through the module and read back.
  void ExpectEveryMemoryTypeReadsAndWrites() {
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

  void RunFaultTable(const std::vector<sim::FaultCase>& cases) {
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
        cases);
  }

  Controller plc_{u"PLC1"};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

}  // namespace nx::ge::test
