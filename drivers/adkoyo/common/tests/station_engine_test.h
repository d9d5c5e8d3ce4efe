// What the DirectLOGIC serial drivers' engine tests share: the fake-port module with one
// simulated station (tests/sim/fake_port_engine_test.h), helpers that count the enquiries and
// see the device fail, a write run to its end and the device's settings loaded from XML, and
// the checks both lines pass alike: every attempt starts with an enquiry and the last fails the
// read; a value crossing its block's end is read on its own; the fault plan never delivers a
// wrong value with good quality. A driver's fixture derives with its station and line:
//   class XEngineTest : public adkoyo::testing::StationEngineTest<sim::XStation> {
//    protected:
//     XEngineTest() : StationEngineTest({.module = ..., .portFactoryExport = ..., .station = 1,
//                                        .enquiryLetter = 'K', .v2000 = 0x0400, .v3000 = 0x0600}) {}
//   };
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::adkoyo::testing {

struct StationLine {
  const WCHAR* module = nullptr;
  const char* portFactoryExport = nullptr;
  int station = 0;
  std::uint8_t enquiryLetter = 0;
  std::uint16_t v2000 = 0;  // the station's words of V2000 and V3000
  std::uint16_t v3000 = 0;
};

template <class Station>
class StationEngineTest : public sim::FakePortEngineTest {
 protected:
  explicit StationEngineTest(const StationLine& line)
      : FakePortEngineTest(
            sim_, {.module = line.module, .portFactoryExport = line.portFactoryExport, .station = line.station}),
        line_(line) {}
  void SetUp() override { Start(u"DL-06"); }

  std::size_t Enquiries() const {
    std::size_t count = 0;
    for (const driver_test::Bytes& frame : Sent()) {
      count += frame.size() == 3 && frame[0] == line_.enquiryLetter ? 1 : 0;
    }
    return count;
  }

  bool NotResponding() const {
    return host_->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text.find(u"is not responding") != std::u16string::npos;
    }) > 0;
  }

  // The device's settings from `body`, a Device element.
  void LoadSettings(const std::u16string& body) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_NE(device_->CustomProp(), nullptr);
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  void ExpectEachAttemptToStartWithAnEnquiry() {
    sim_.SetPlan(sim::FaultPlan().For(1, 100, {.kind = sim::FaultKind::Silent}));
    driver_test::FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
    ASSERT_TRUE(RunUntil([&] { return NotResponding(); })) << sim_.Record().Dump();
    EXPECT_EQ(Enquiries(), 3u);
    EXPECT_FALSE(LastGood(tag).has_value());
  }

  // `crossing`: the double word whose second word is the first of the next block (0x0420).
  void ExpectACrossingValueToBeReadOnItsOwn(const WCHAR* crossing) {
    station_.SetWord(line_.v2000, 77);
    station_.SetWord(0x041F, 0x5678);
    station_.SetWord(0x0420, 0x1234);
    driver_test::FakeTag& inside = Tag(u"V2000", DATATYPE_WORD);
    driver_test::FakeTag& value = Tag(crossing, DATATYPE_DWORD);
    ASSERT_TRUE(RunUntil([&] { return LastGood(inside) && LastGood(value); })) << sim_.Record().Dump();
    EXPECT_EQ(LastGood(value), 0x12345678);
    EXPECT_EQ(LastGood(inside), 77);
  }

  // The plan's faults both lines meet, then the station's `own` cases, and all of them at
  // random with `ownAtRandom`.
  void ExpectNoFaultToDeliverAWrongValue(const std::vector<sim::FaultCase>& own,
                                         const std::vector<sim::Fault>& ownAtRandom) {
    using sim::FaultKind;
    station_.CountReadsAt(line_.v3000);
    driver_test::FakeTag& value = Tag(u"V2000", DATATYPE_WORD);
    driver_test::FakeTag& counter = Tag(u"V3000", DATATYPE_WORD);
    std::vector<sim::FaultCase> cases = {
        {"silent", {{.kind = FaultKind::Silent}}, 3},
        {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
        {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
        {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
        {"split", {{.kind = FaultKind::Split, .ms = 30}}},
        {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
        {"bad check", {{.kind = FaultKind::BadCheck}}},
        {"noise before", {{.kind = FaultKind::NoiseBefore}}},
        {"noise after", {{.kind = FaultKind::NoiseAfter}}},
        {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    std::vector<sim::Fault> atRandom = {
        {.kind = FaultKind::Silent}, {.kind = FaultKind::Split, .ms = 20}, {.kind = FaultKind::BadCheck}};
    atRandom.insert(atRandom.end(), ownAtRandom.begin(), ownAtRandom.end());
    cases.push_back({"any of them at random", std::move(atRandom), 8, sim::ConnectFault::None, true});
    channel_->PaceTick(&host_->Tick(), kPassMs);
    sim::RunFaultCases({.simulator = sim_,
                        .value = value,
                        .counter = counter,
                        .setValue = [&](std::uint16_t v) { station_.SetWord(line_.v2000, v); }},
                       cases);
  }

  const StationLine line_;
  Station station_{line_.station};
  sim::Simulator sim_{station_};
};

}  // namespace nx::adkoyo::testing
