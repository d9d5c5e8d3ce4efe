// The driver against a DF1 station that misbehaves in every way the fault plan and the DF1
// slave know, one case after another, on full duplex and as a half-duplex master: whatever comes
// back, no tag ever reports a wrong value with good quality, and once the station behaves again
// the driver reads it again. N7:0 holds the value and N7:1 the count of messages served; both
// are read in one block.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "drivers/ab_pccc/serlink/tests/fake_line_fixture.h"
#include "tests/sim/fault_cases.h"

namespace nx::serlink {
namespace {

using nx::sim::Df1Slave;
using nx::sim::Fault;
using nx::sim::FaultCase;
using nx::sim::FaultKind;
using nx::sim::PcccResponder;
using test::Df1FakeLineTest;
using test::kPassMs;

constexpr std::size_t kStatusAt = 5;  // DLE STX DST SRC CMD, then STS

// Builds the list for one link type. The delays are chosen against the 300 ms time-out that the
// test gives the driver: an answer 100 ms late still counts, one 700 ms late does not. Changing
// that time-out means changing these delays as well.
std::vector<FaultCase> Df1FaultCases(bool halfDuplex) {
  // Without stuffed bytes, offset 8 is the first data byte, after the status and the two
  // transaction bytes. The check is left as it was, so it no longer matches the frame and the
  // damage can be detected.
  const Fault garbled{.kind = FaultKind::Garble, .at = 8, .value = 0x01};
  // Here the check is made to match the altered frame, so it cannot reveal the change; the driver
  // has to notice the status byte itself.
  const Fault statusGarbled{.kind = FaultKind::Garble, .at = kStatusAt, .value = 0x10, .fixCheck = true};
  std::vector<FaultCase> cases{
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 4, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"garbled", {garbled}},
      {"status garbled, check fixed", {statusGarbled}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"wrong transaction", {{.kind = FaultKind::WrongSequence}}},
      {"wrong transaction first", {{.kind = FaultKind::WrongSequence, .thenOwn = true}}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .custom = Df1Slave::kNakFault}}},
      {"no ACK", {{.kind = FaultKind::OwnFault, .custom = Df1Slave::kNoAckFault}}},
      {"ENQ", {{.kind = FaultKind::OwnFault, .custom = Df1Slave::kEnqFault}}},
      {"status", {{.kind = FaultKind::OwnFault, .value = 0x10, .custom = PcccResponder::kStatusFault}}},
      {"short data", {{.kind = FaultKind::OwnFault, .value = 1, .custom = PcccResponder::kShortDataFault}}},
      {"long data", {{.kind = FaultKind::OwnFault, .value = 2, .custom = PcccResponder::kLongDataFault}}},
  };
  // A half-duplex slave answers a poll with EOT when it has nothing to send. Full duplex has no
  // polls, so the case exists for the one link only.
  if (halfDuplex) {
    cases.push_back({"nothing to send", {{.kind = FaultKind::OwnFault, .custom = Df1Slave::kEotOnlyFault}}});
  } else {
    // Only a multi-drop line carries other stations' replies; full duplex filters them here.
    cases.push_back({"another station's answer", {{.kind = FaultKind::OtherStation}}});
    // The foreign answer is followed by the station's own, so the driver has to pass over the
    // first and still take the second.
    cases.push_back({"another station's answer first", {{.kind = FaultKind::OtherStation, .thenOwn = true}}});
  }
  // The mix contains neither the EOT fault nor another station's answer, which lets one list serve
  // both link types.
  cases.push_back({"any of them at random",
                   {{.kind = FaultKind::Silent},
                    {.kind = FaultKind::Late, .ms = 400},
                    {.kind = FaultKind::ByteByByte, .ms = 2},
                    garbled,
                    {.kind = FaultKind::BadCheck},
                    {.kind = FaultKind::NoiseBefore},
                    {.kind = FaultKind::WrongSequence},
                    {.kind = FaultKind::StaleReply},
                    {.kind = FaultKind::RepeatedReply},
                    {.kind = FaultKind::OwnFault, .custom = Df1Slave::kNakFault},
                    {.kind = FaultKind::OwnFault, .custom = Df1Slave::kNoAckFault}},
                   20,
                   nx::sim::ConnectFault::None,
                   true});
  return cases;
}

// The test parameter sets the simulated station's link mode; the test body has to set the driver's
// protocol to match.
class Df1FaultTest : public Df1FakeLineTest, public ::testing::WithParamInterface<nx::sim::Df1Mode> {
 protected:
  Df1FaultTest() : Df1FakeLineTest(GetParam()) {}
};

TEST_P(Df1FaultTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  const bool halfDuplex = GetParam() == nx::sim::Df1Mode::HalfDuplex;
  // The station keeps its count of served messages in N7:1, next to the value in N7:0. Since one
  // block brings both, the count tells which message a reported value belongs to.
  plc_.CountRequestsIn(7, 1);
  StartDriver(300, 3);
  auto* settings = static_cast<CDf1ChannelProp*>(channel_->CustomProp());
  ASSERT_NE(settings, nullptr);
  // The channel and its settings exist only once the driver has started, and the tags are added
  // afterwards, so scanning begins with the right protocol. The station filter has to be on for
  // full duplex, where the cases with another station's answer depend on it.
  settings->Set({.protocol = static_cast<std::int32_t>(halfDuplex ? Df1Protocol::HalfDuplex : Df1Protocol::FullDuplex),
                 .slavePollDelayMs = 20,
                 .onlyAcceptOwnStation = true});
  // From here each pass of the timer moves the simulated tick on by 5 ms, so the delays in the
  // cases are simulated time. The fixture's TearDown ends the pacing before it destroys the host.
  channel_->PaceTick(&host_->Tick(), kPassMs);
  nx::driver_test::FakeTag& value = Tag(u"N7:0", DATATYPE_WORD);
  nx::driver_test::FakeTag& counter = Tag(u"N7:1", DATATYPE_WORD);
  // The runner gets both tags and a way to change N7:0 in the station, so it can compare what the
  // driver reports with what the station really held.
  nx::sim::RunFaultCases({.simulator = simulator_,
                          .value = value,
                          .counter = counter,
                          .setValue = [&](std::uint16_t v) { plc_.SetWord(7, 0, v); },
                          .poisoned = 0xEEEE},
                         Df1FaultCases(halfDuplex));
}

INSTANTIATE_TEST_SUITE_P(Links, Df1FaultTest,
                         ::testing::Values(nx::sim::Df1Mode::FullDuplex, nx::sim::Df1Mode::HalfDuplex),
                         [](const ::testing::TestParamInfo<nx::sim::Df1Mode>& info) {
                           // The name becomes part of the test's full name, so it has to be unique
                           // and consist of letters, digits or underscores.
                           return info.param == nx::sim::Df1Mode::HalfDuplex ? "HalfDuplex" : "FullDuplex";
                         });

}  // namespace
}  // namespace nx::serlink
