// The driver in the test host against simulated controllers on the fake port, on the simulated
// tick: the enable sequence before a device's first request and again after a request that
// used up its attempts, the frames of reads and writes, value scaling, the device's error
// replies, the silent operation-mode write, the attribute read, two nodes on one line, tag
// generation, and every fault of the plan without a wrong value of good quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "drivers/ab_pccc/tests/sim/bulletin900/controller_sim.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "platform/resources/library.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/simulator.h"

namespace nx::tempctl {
namespace {

using driver_test::Bytes;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::Bulletin900Controller;
using sim::Fault;
using sim::FaultKind;
using sim::FaultPlan;

constexpr const WCHAR* kModule = u"tempctl_fakeport_u.dll";
constexpr int kNode = 5;

// The request frame of a command text to node 5.
Bytes Frame(const std::string& text) {
  const std::string body = "05000" + text;
  Bytes frame{0x02};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(0x03);
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(check);
  return frame;
}

std::string CommandOf(const Bytes& frame) {
  return frame.size() > 8 ? std::string(frame.begin() + 6, frame.end() - 2) : std::string();
}

class TempctlEngineTest : public sim::FakePortEngineTest {
 protected:
  TempctlEngineTest()
      : FakePortEngineTest(sim_, {.module = kModule,
                                  .portFactoryExport = "TempctlSetPortFactory",
                                  .station = kNode,
                                  .attempts = 2,
                                  .requestTimeoutMs = 300}) {}
  void SetUp() override { Start(u"900-TC8"); }

  void Run(DWORD ms) {
    RunUntil([] { return false; }, ms);
  }

  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const auto& frame : host_->Ports().sent.Events()) commands.push_back(CommandOf(frame.bytes));
    return commands;
  }
  void SetScaling(bool on, float factor) {
    auto* prop = dynamic_cast<CBulletin900DeviceProp*>(device_->CustomProp());
    ASSERT_NE(prop, nullptr);
    ASSERT_TRUE(prop->Set({.scalingFactor = factor, .processValueScaling = on ? 1u : 0u}));
  }

  Bulletin900Controller controller_{kNode, "E5AK-A2R"};
  sim::Simulator sim_{controller_};
};

TEST_F(TempctlEngineTest, TheEnableSequenceGoesBeforeTheFirstReadOfNode5) {
  controller_.Set("C1", 0x0003, 1000);
  FakeTag& setPoint = Tag(u"C1:0003", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(setPoint).has_value(); })) << sim_.Record().Dump();
  const auto& sent = host_->Ports().sent.Events();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, Frame("30050001"));
  EXPECT_EQ(sent[1].bytes, Frame("30050401"));
  EXPECT_EQ(sent[2].bytes, Frame("0101C10003000001")) << "the set point alone";
  EXPECT_EQ(LastGood(setPoint), 1000.0) << "Process Value Scaling off";
}

TEST_F(TempctlEngineTest, TwoNeighboursGoInOneRequestAndScaleByTheirClass) {
  controller_.Set("C1", 0x000E, 1000);
  controller_.Set("C1", 0x000F, -25);
  controller_.Set("C1", 0x0012, -25);
  SetScaling(true, 10.0F);
  FakeTag& first = Tag(u"C1:000E", DATATYPE_FLOAT);
  FakeTag& second = Tag(u"C1:000F", DATATYPE_FLOAT);
  FakeTag& tenths = Tag(u"C1:0012", DATATYPE_FLOAT);
  FakeTag& whole = Tag(u"C1:000F", DATATYPE_LONG);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second) && LastGood(tenths) && LastGood(whole); }))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(first), 100.0) << "scaled by the factor";
  EXPECT_EQ(LastGood(second), -2.5);
  EXPECT_FLOAT_EQ(static_cast<float>(*LastGood(tenths)), -2.5F);
  EXPECT_EQ(LastGood(whole), -25.0);
  const std::vector<std::string> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "0101C1000E000002"), 1) << sim_.Record().Dump();
}

TEST_F(TempctlEngineTest, WritesSendTheScaledNumber) {
  struct Case {
    const WCHAR* address;
    double value;
    const char* command;
  };
  const Case cases[] = {
      {u"C1:0012", 12.345,
       "0102C10012000001"
       "0000007B"},
      {u"C1:0003", -1.5,
       "0102C10003000001"
       "FFFFFFFE"},
      {u"C1:0019", 2.5,
       "0102C10019000001"
       "00000019"},
  };
  for (const Case& c : cases) {
    FakeTag& tag = Tag(c.address, DATATYPE_FLOAT, false);
    ASSERT_TRUE(Write(tag, Number(VT_R4, c.value)));
    ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
    EXPECT_EQ(Commands().back(), c.command);
    EXPECT_NE(tag.writes.Events().front().result, 0);
  }
  EXPECT_EQ(controller_.Get("C1", 0x0019), 25);
  const std::vector<std::string> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "30050001"), 1) << "the sequence runs once";
}

TEST_F(TempctlEngineTest, ARequestThatUsedUpItsAttemptsRunsTheSequenceAgain) {
  FakeTag& tag = Tag(u"C1:0003", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  sim_.SetPlan(FaultPlan().For(sim_.Requests() + 1, 2, {.kind = FaultKind::Silent}));
  const std::size_t before = tag.reports.Count();
  ASSERT_TRUE(RunUntil([&] {
    const auto events = tag.reports.Events();
    return events.size() > before + 1 && events.back().good;
  }));
  const std::vector<std::string> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "30050001"), 2) << sim_.Record().Dump();
}

// A stalled timer's long tick counts 10 ms towards the time-out; ticks below 100 ms count whole.
TEST_F(TempctlEngineTest, AStalledTickCountsTenMilliseconds) {
  FakeTag& tag = Tag(u"C1:0003", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  sim_.SetPlan(FaultPlan().From(sim_.Requests() + 1, {.kind = FaultKind::Silent}));
  const std::size_t sent = host_->Ports().sent.Count();
  ASSERT_TRUE(RunUntil([&] { return host_->Ports().sent.Count() == sent + 1; }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(host_->Advance(500));
  EXPECT_EQ(host_->Ports().sent.Count(), sent + 1) << "five stalled ticks count 50 ms of the 300";
  Run(300);
  EXPECT_EQ(host_->Ports().sent.Count(), sent + 2) << "sent again after the time-out";
}

// Replies name no request: an answer that comes after its request used up its attempts must not
// be taken for the next request's.
TEST_F(TempctlEngineTest, AnAnswerTooLateForItsRequestIsNotTakenForTheNext) {
  controller_.Set("C1", 0x0000, 1111);
  controller_.Set("C3", 0x0000, 2222);
  FakeTag& first = Tag(u"C1:0000", DATATYPE_DWORD);
  FakeTag& second = Tag(u"C3:0000", DATATYPE_DWORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) && LastGood(second); }));
  sim_.SetPlan(FaultPlan().For(sim_.Requests() + 1, 2, {.kind = FaultKind::Late, .ms = 450}));
  Run(4000);
  const auto goodOtherThan = [](const FakeTag& tag, double value) {
    return tag.reports.CountIf([value](const TagReport& r) { return r.good && r.number != value; });
  };
  EXPECT_EQ(goodOtherThan(first, 1111.0), 0u) << sim_.Record().Dump();
  EXPECT_EQ(goodOtherThan(second, 2222.0), 0u) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(first), 1111.0);
  EXPECT_EQ(LastGood(second), 2222.0);
}

TEST_F(TempctlEngineTest, ResponseCode1001IsLoggedOnceAndFailsAfterTheAttempts) {
  FakeTag& tag = Tag(u"C1:0003", DATATYPE_FLOAT, false);
  sim_.SetPlan(FaultPlan().From(
      3, {.kind = FaultKind::OwnFault, .value = 0x10, .custom = Bulletin900Controller::kResponseCodeFault}));
  host_->StartScan(tag);
  ASSERT_TRUE(RunUntil([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) >= 2; }));
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' responded with error.(Tag 'C1:0003') - Details: "
                     u"'Response Code = 1001'."),
            1u);
  EXPECT_FALSE(LastGood(tag).has_value());
}

TEST_F(TempctlEngineTest, AnOperationModeWriteThatGetsNoAnswerSucceedsAfter3000Ms) {
  FakeTag& reader = Tag(u"C1:0003", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(reader).has_value(); }));
  host_->StopScan(reader);
  FakeTag& mode = Tag(u"SV:0006", DATATYPE_BYTE, false);
  sim_.SetPlan(FaultPlan().From(sim_.Requests() + 1,
                                {.kind = FaultKind::OwnFault, .custom = Bulletin900Controller::kSilentModeWriteFault}));
  const DWORD start = host_->Tick().Now();  // the simulated clock
  ASSERT_TRUE(Write(mode, Number(VT_UI1, 1)));
  ASSERT_TRUE(RunUntil([&] { return mode.writes.Count() == 1; }, 5000));
  EXPECT_GE(host_->Tick().Now() - start, 3000u);
  EXPECT_LT(host_->Tick().Now() - start, 3300u);
  EXPECT_NE(mode.writes.Events().front().result, 0);
  EXPECT_EQ(Commands().back(), "30050601");
  EXPECT_EQ(controller_.Operations().back(), "0601");
}

// An error reply to the silent write spends one of its attempts and sends it again, whose
// silence is then its success; error replies to all its attempts fail it.
TEST_F(TempctlEngineTest, ASilentOperationModeWriteGoesAgainAfterABadReply) {
  FakeTag& reader = Tag(u"C1:0003", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(reader).has_value(); }));
  host_->StopScan(reader);
  FakeTag& mode = Tag(u"SV:0006", DATATYPE_BYTE, false);
  const Fault silent{.kind = FaultKind::OwnFault, .custom = Bulletin900Controller::kSilentModeWriteFault};
  const Fault bad{.kind = FaultKind::OwnFault, .value = 0x10, .custom = Bulletin900Controller::kResponseCodeFault};
  struct Case {
    Fault second;
    bool succeeds;
  };
  for (const Case& c : {Case{silent, true}, Case{bad, false}}) {
    const std::size_t sent = Commands().size();
    const std::uint64_t next = sim_.Requests() + 1;
    sim_.SetPlan(FaultPlan().On(next, bad).On(next + 1, c.second));
    EXPECT_EQ(WriteDone(mode, Number(VT_UI1, 1), 5000), c.succeeds) << c.succeeds;
    const std::vector<std::string> commands = Commands();
    EXPECT_EQ(std::count(commands.begin() + static_cast<std::ptrdiff_t>(sent), commands.end(), "30050601"), 2)
        << c.succeeds;
  }
}

TEST_F(TempctlEngineTest, TheAttributesOfAnEnhancedModelAndTwoNodesOnOneLine) {
  host_.reset();
  Bulletin900Controller other(7, "E5CK-AA1  ");
  other.Set("C0", 0x0000, 77);
  sim::Simulator otherSim(other);
  Start(u"900-TC16 Enhanced");
  host_->Ports().SetTimedResponder(sim::OnFakePort({&sim_, &otherSim}));
  FakeDevice& second = channel_->AddDevice(u"Device2", u"900-TC8", 7);
  second.driverNum = 1;
  FakeTag& attributes = Tag(u"SV:0503", DATATYPE_STRING, true, 0);
  FakeTag& value = second.AddTag(u"PV", u"C0:0000", DATATYPE_LONG, 100);
  value.readWrite = 0;
  ASSERT_TRUE(host_->AddTag(value));
  host_->StartScan(value);
  ASSERT_TRUE(RunUntil([&] { return LastGood(value).has_value() && attributes.reports.Count() > 0; }));
  EXPECT_EQ(attributes.reports.Events().back().text, u"E5AK-A2R  ");
  EXPECT_EQ(LastGood(value), 77.0);
}

TEST_F(TempctlEngineTest, OlderModelNamesAreRenamedThroughTheExport) {
  using GetNewModelName = const WCHAR* (*)(const WCHAR*);
  auto rename = reinterpret_cast<GetNewModelName>(GetProcAddress(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(std::u16string(rename(u"A-B Bulletin 900-TC8")), u"900-TC8");
  EXPECT_EQ(std::u16string(rename(u"A-B Bulletin 900-TC16")), u"900-TC16");
  EXPECT_EQ(std::u16string(rename(u"A-B Bulletin 900-TC32")), u"900-TC32");
  EXPECT_EQ(std::u16string(rename(u"900-TC16 Enhanced")), u"900-TC16 Enhanced");
}

TEST_F(TempctlEngineTest, TagGenerationRunsOnAnIdleTick) {
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  EXPECT_FALSE(channel_->generatedTags.Events().front().failed);
  EXPECT_GT(channel_->generatedTags.Events().front().addresses.size(), 100u);
}

TEST_F(TempctlEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  controller_.CountRequestsAt("C3", 0x0000);
  FakeTag& value = Tag(u"C1:0000", DATATYPE_DWORD);
  FakeTag& counter = Tag(u"C3:0000", DATATYPE_DWORD);
  const Fault responseCode{
      .kind = FaultKind::OwnFault, .value = 0x10, .custom = Bulletin900Controller::kResponseCodeFault};
  const Fault oversize{.kind = FaultKind::OwnFault, .custom = Bulletin900Controller::kOversizeFault};
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 450}}},
      {"late past the retry", {{.kind = FaultKind::Late, .ms = 700}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = -4, .value = 0x01}}},
      {"bad block check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"another node's answer", {{.kind = FaultKind::OtherStation}}},
      {"response code 1001", {responseCode}},
      {"over 39 bytes", {oversize}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Split, .ms = 20},
        {.kind = FaultKind::BadCheck},
        responseCode,
        oversize},
       8,
       sim::ConnectFault::None,
       true},
  };
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { controller_.Set("C1", 0x0000, v); }},
                     cases);
}

}  // namespace
}  // namespace nx::tempctl
