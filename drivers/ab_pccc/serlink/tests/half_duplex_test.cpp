// The driver module as it ships, as a half-duplex master (and through a KF2/KF3 module) on a
// pseudo-terminal pair whose other end a simulated half-duplex slave answers: the message, its
// acknowledgement, then polls for the reply; a slave with nothing to send is polled
// pollAttempts times and the request built again, attempts times in all; a message never
// acknowledged is polled for anyway; a reply with a bad check is polled for again.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "drivers/ab_pccc/serlink/tests/df1_line_fixture.h"

namespace nx::serlink {
namespace {

using nx::driver_test::FakeTag;
using nx::sim::Bytes;
using test::Df1LineTest;

constexpr std::uint8_t kKfNode = 5;

struct HalfDuplexCase {
  const char* name;
  Df1Protocol protocol;
  int lineStation;  // the STN of the messages and polls
};

// What the master sent, in order: messages (with their transaction numbers) and polls.
struct Sent {
  bool poll = false;
  std::uint8_t station = 0;
  std::uint16_t tns = 0;
};

std::vector<Sent> SentUnits(const nx::sim::Simulator& simulator) {
  std::vector<Sent> units;
  std::array<std::uint8_t, nx::pccc::kMaxDf1Message> scratch{};
  for (const Bytes& frame : simulator.Record().BytesOf(nx::sim::Direction::ToDevice)) {
    const nx::pccc::Df1Unit unit = nx::pccc::ScanDf1(frame, nx::pccc::Df1Check::Crc, true, scratch);
    if (unit.kind == nx::pccc::Df1UnitKind::Poll) {
      units.push_back({.poll = true, .station = unit.station});
    } else if (unit.kind == nx::pccc::Df1UnitKind::Message && unit.halfDuplexMaster && unit.message.size() > 5) {
      units.push_back(
          {.station = unit.station, .tns = static_cast<std::uint16_t>(unit.message[4] | (unit.message[5] << 8))});
    }
  }
  return units;
}

bool SentNak(const nx::sim::Simulator& simulator) {
  const Bytes nak(nx::pccc::kDleNak.begin(), nx::pccc::kDleNak.end());
  for (const Bytes& frame : simulator.Record().BytesOf(nx::sim::Direction::ToDevice)) {
    if (frame == nak) return true;
  }
  return false;
}

class Df1HalfDuplexTest : public Df1LineTest, public ::testing::WithParamInterface<HalfDuplexCase> {
 protected:
  Df1HalfDuplexTest() : Df1LineTest(nx::sim::Df1Mode::HalfDuplex, GetParam().lineStation) {}

  void Start(DWORD timeoutMs, int attempts) {
    StartLine();
    StartDriver(timeoutMs, attempts);
    auto* settings = static_cast<CDf1ChannelProp*>(channel_->CustomProp());
    ASSERT_NE(settings, nullptr);
    const bool kf = GetParam().protocol == Df1Protocol::Kf2Kf3HalfDuplex;
    settings->Set({.stationNumber = kf ? kKfNode : 0,
                   .protocol = static_cast<std::int32_t>(GetParam().protocol),
                   .slavePollDelayMs = 20});
  }
};

TEST_P(Df1HalfDuplexTest, ReadsAndWritesThroughPolls) {
  plc_.SetWord(7, 3, 1234);
  plc_.SetWord(8, 2, 0x0000);  // F8:1 = 2.5
  plc_.SetWord(8, 3, 0x4020);
  Start(500, 3);
  FakeTag& integer = Tag(u"N7:3", DATATYPE_WORD);
  FakeTag& real = Tag(u"F8:1", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer) && HasGood(real); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(integer).number, 1234);
  EXPECT_EQ(LastGood(real).number, 2.5);
  ASSERT_TRUE(host_->WriteWord(integer, 4321, 1));
  ASSERT_TRUE(RunUntil([&] { return plc_.Word(7, 3) == 4321 && integer.writes.Count() > 0; }))
      << simulator_.Record().Dump();
  const std::vector<Sent> units = SentUnits(simulator_);
  ASSERT_FALSE(units.empty());
  EXPECT_FALSE(units.front().poll) << "the message first";
  EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](const Sent& s) { return s.poll; }));
  for (const Sent& s : units) EXPECT_EQ(s.station, GetParam().lineStation) << simulator_.Record().Dump();
}

// A slave that always answers DLE EOT: three polls after each message, the message built again
// with a new transaction number, three messages in all, then the read fails as source empty.
TEST_P(Df1HalfDuplexTest, ASlaveWithNothingToSendIsPolledThenTheRequestIsRebuilt) {
  simulator_.SetPlan(
      nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::OwnFault, .custom = nx::sim::Df1Slave::kEotOnlyFault}));
  Start(200, 3);
  FakeTag& integer = Tag(u"N7:0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasBad(integer); })) << simulator_.Record().Dump();
  const std::vector<Sent> units = SentUnits(simulator_);
  std::vector<int> pollsAfter;
  std::set<std::uint16_t> numbers;
  for (const Sent& s : units) {
    if (!s.poll) {
      pollsAfter.push_back(0);
      numbers.insert(s.tns);
    } else if (!pollsAfter.empty()) {
      ++pollsAfter.back();
    }
  }
  ASSERT_GE(pollsAfter.size(), 3u) << simulator_.Record().Dump();
  EXPECT_EQ(std::vector<int>(pollsAfter.begin(), pollsAfter.begin() + 3), (std::vector<int>{3, 3, 3}));
  EXPECT_GE(numbers.size(), 3u) << "each message built again takes a new transaction number";
  EXPECT_FALSE(HasGood(integer));
  const std::size_t logged = host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text == u"Unable to read data starting at N7:0 on device 'Channel1.Device1'.  Slave source empty.";
  });
  EXPECT_EQ(logged, 1u);
}

// A message never acknowledged goes three times, then the master polls for the reply anyway;
// the copies the slave took of it are answered later and passed over by their transaction
// numbers, so a changed value reads right.
TEST_P(Df1HalfDuplexTest, AMessageNeverAcknowledgedIsPolledForAnyway) {
  simulator_.SetPlan(
      nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::OwnFault, .custom = nx::sim::Df1Slave::kNoAckFault}));
  plc_.SetWord(7, 6, 66);
  Start(200, 3);
  FakeTag& integer = Tag(u"N7:6", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(integer).number, 66);
  const std::vector<Sent> units = SentUnits(simulator_);
  ASSERT_GE(units.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(units[i].poll) << i;
  EXPECT_TRUE(units[3].poll);
  plc_.SetWord(7, 6, 67);
  ASSERT_TRUE(RunUntil([&] { return LastGood(integer).number == 67; })) << simulator_.Record().Dump();
  EXPECT_FALSE(HasBad(integer));
}

// A reply whose check fails is not refused with a NAK: the slave is polled again for it.
TEST_P(Df1HalfDuplexTest, AReplyWithABadCheckIsPolledForAgain) {
  simulator_.SetPlan(nx::sim::FaultPlan().On(2, {.kind = nx::sim::FaultKind::BadCheck}));
  plc_.SetWord(7, 1, 11);
  Start(500, 3);
  FakeTag& integer = Tag(u"N7:1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(integer).number, 11);
  EXPECT_FALSE(HasBad(integer));
  EXPECT_FALSE(SentNak(simulator_)) << simulator_.Record().Dump();
  const std::vector<Sent> units = SentUnits(simulator_);
  ASSERT_GE(units.size(), 3u);
  EXPECT_TRUE(units[1].poll && units[2].poll) << simulator_.Record().Dump();
}

INSTANTIATE_TEST_SUITE_P(Links, Df1HalfDuplexTest,
                         ::testing::Values(HalfDuplexCase{"HalfDuplex", Df1Protocol::HalfDuplex, 1},
                                           HalfDuplexCase{"Kf2Kf3", Df1Protocol::Kf2Kf3HalfDuplex, kKfNode}),
                         [](const ::testing::TestParamInfo<HalfDuplexCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nx::serlink
