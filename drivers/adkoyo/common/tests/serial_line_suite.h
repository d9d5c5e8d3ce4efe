// The DirectLOGIC serial drivers' module as it ships: the framework's serial port on a
// pseudo-terminal pair whose other end two simulated stations share (stations 1 and 2, 9600
// baud, 8 data bits, the protocol's parity, 1 stop bit). Both read, a word and a bit are
// written, and a station that falls silent fails its reads while the other reads on.
//
// A driver's test names what differs (a `Line` type) and instantiates the suite in this
// namespace:
//   struct Line {
//     using Station = sim::DirectNetStation;
//     static constexpr const WCHAR* kModule = ...;   // the driver module's path
//     static constexpr char kParity = 'N';
//     static constexpr const WCHAR* kSecondModel = u"DL-260";
//     static constexpr std::uint16_t kV2000 = 0x0401;  // the station's word of V2000
//     static constexpr std::uint16_t kC0 = 0x4181;     // the station's word of C0-C17
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(DirectNet, KoyoSerialLineTest, ::testing::Types<nx::directnet::Line>);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::adkoyo::testing {

template <typename Setup>
class KoyoSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = Setup::kModule, .port = 16, .baud = 9600, .parity = Setup::kParity})) GTEST_SKIP();
    first_ = &AddDevice(u"Device1", u"DL-06", 1, 300, 2);
    second_ = &AddDevice(u"Device2", Setup::kSecondModel, 2, 300, 2);
    second_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  typename Setup::Station station1_{1};
  typename Setup::Station station2_{2};
  sim::Simulator sim1_{station1_};
  sim::Simulator sim2_{station2_};
  sim::PtyServer line_{{&sim1_, &sim2_}};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TYPED_TEST_SUITE_P(KoyoSerialLineTest);

TYPED_TEST_P(KoyoSerialLineTest, TwoStationsReadAndWriteAndASilentOneFailsAlone) {
  constexpr std::uint16_t kV2000 = TypeParam::kV2000;
  this->station1_.SetWord(kV2000, 1111);
  this->station2_.SetWord(kV2000, 2222);
  auto& v1 = this->Tag(*this->first_, u"V2000", DATATYPE_WORD);
  auto& v2 = this->Tag(*this->second_, u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(this->RunUntil([&] { return this->LastGood(v1) && this->LastGood(v2); })) << this->sim1_.Record().Dump();
  EXPECT_EQ(this->LastGood(v1), 1111.0);
  EXPECT_EQ(this->LastGood(v2), 2222.0);

  auto& word = this->Tag(*this->second_, u"V2001", DATATYPE_WORD, 1, false);
  ASSERT_TRUE(driver_test::WriteNumber(*this->host_, word, VT_UI2, 4321));
  auto& bit = this->Tag(*this->first_, u"C5", DATATYPE_BOOLEAN, 1, false);
  ASSERT_TRUE(driver_test::WriteNumber(*this->host_, bit, VT_BOOL, -1));
  ASSERT_TRUE(this->RunUntil([&] { return word.writes.Count() == 1 && bit.writes.Count() == 1; }));
  EXPECT_NE(word.writes.Events().front().result, 0);
  EXPECT_NE(bit.writes.Events().front().result, 0);
  EXPECT_EQ(this->station2_.Word(kV2000 + 1), 4321);
  EXPECT_EQ(this->station1_.Word(TypeParam::kC0), 0x0020);
  EXPECT_EQ(this->station1_.Word(kV2000 + 1), 0) << "the other station's write stayed there";

  this->sim2_.SetPlan(sim::FaultPlan().For(this->sim2_.Requests() + 1, 1000, {.kind = sim::FaultKind::Silent}));
  this->station1_.SetWord(kV2000, 1234);
  ASSERT_TRUE(this->RunUntil([&] { return this->LastGood(v1) == 1234.0 && !v2.reports.Events().back().good; }))
      << this->sim2_.Record().Dump();
}

REGISTER_TYPED_TEST_SUITE_P(KoyoSerialLineTest, TwoStationsReadAndWriteAndASilentOneFailsAlone);

}  // namespace nx::adkoyo::testing
