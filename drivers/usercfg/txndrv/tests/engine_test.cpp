// The driver in the test host against a simulated Modbus RTU unit on the fake port, on the
// simulated tick: the inter-request delay, a stalled tick counted short, and every fault of
// the plan without a tag reporting another request's value.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace nx::txndrv {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

constexpr const WCHAR* kModule = u"txndrv_fakeport_u.dll";
// The simulated time of one ordinary pass; the tests measure delays in whole passes, so their
// bounds are no finer than this.
constexpr DWORD kPassMs = 10;
constexpr BYTE kUnit = 1;

// Each test gets a started channel with one device and a profile of two registers. The members are
// destroyed in reverse order, so the host goes before the simulator its port responder uses, and
// the simulator before the unit it refers to.
class TxnEngineTest : public ::testing::Test {
 protected:
  // The responder is in place before the host starts, and the profile before the channel does, so
  // the first poll already finds both. The time-out of 300 ms and the two attempts are what the
  // fault timings below are measured against.
  void SetUp() override {
    host_ = std::make_unique<driver_test::DriverHost>(kModule, "TxnSetPortFactory");
    host_->Ports().SetTimedResponder(sim::OnFakePort(sim_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Default", kUnit);
    device_->attempts = 2;
    device_->requestTimeoutMs = 300;
    auto profile = std::make_shared<txn::CTxnDeviceProfile>();
    // The two registers make mixed-up replies visible: a test sets register 0 itself, while
    // register 1 holds the unit's count of requests served.
    profile->AddTag(test::RegisterTag(u"Value", 0));
    profile->AddTag(test::RegisterTag(u"Counter", 1));
    ASSERT_TRUE(test::GiveProfile(*device_, profile));
    host_->StartChannel(*channel_);
  }

  // Adds a tag under its address as name and puts it on scan, so requests begin with the next
  // passes. A failed add is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  FakeTag& Tag(const WCHAR* address) {
    FakeTag& tag = device_->AddTag(address, address, DATATYPE_WORD, 100);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Looks at `done` before each pass, so a condition that already holds costs no time, and once
  // more after the last pass. The default of 2000 passes is 20 s of simulated time. A failed
  // Advance gives false whatever the condition says.
  bool RunUntil(const std::function<bool()>& done, int passes = 2000) {
    for (int i = 0; i < passes && !done(); ++i) {
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }

  driver_test::TestRegistry registry_;
  modbus::test::CountingSlave<modbus::test::RtuSlave> unit_{kUnit};
  sim::Simulator sim_{unit_};
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(TxnEngineTest, TheInterRequestDelayHoldsBetweenPolls) {
  device_->interRequestDelayMs = 500;
  FakeTag& value = Tag(u"Value");
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  DWORD idleMs = 0;
  // The 2000 ms limit ends the loop when no second request comes; the upper bound below then
  // fails.
  while (sim_.Requests() == 1 && idleMs < 2000) {
    ASSERT_TRUE(host_->Advance(kPassMs));
    idleMs += kPassMs;
  }
  // One pass less than 500 ms is accepted, since the request may go out at any point of the pass
  // that ended the wait above.
  EXPECT_GE(idleMs, 490u);
  EXPECT_LE(idleMs, 600u);
  EXPECT_TRUE(value.reports.Count() > 0 && value.reports.Events().back().good);
}

TEST_F(TxnEngineTest, AStalledTickCountsTenMilliseconds) {
  // With no request answered, a second one can come just from the time-out, which makes the
  // request count a measure of the time the driver has counted.
  sim_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(u"Value");
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  // Counted in full, the first 5000 ms jump would already pass the time-out. At 10 ms each, 250 ms
  // of it remain, and with a quiet line of 300 ms the repeat is due after about 550 ms, within the
  // 70 passes allowed below.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(host_->Advance(5000));
  EXPECT_EQ(sim_.Requests(), 1u) << "five stalled ticks are 50 ms of a 300 ms time-out";
  // The frame goes again after the rest of the time-out and a quiet line of one more.
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 2; }, 70));
}

TEST_F(TxnEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  FakeTag& value = Tag(u"Value");
  FakeTag& counter = Tag(u"Counter");
  // The late replies are set against the 300 ms time-out and the equally long quiet line: 100 ms
  // is in time, 450 ms falls in the quiet line, and 700 ms comes after the repeat has gone out at
  // about 600 ms.
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 450}}},
      {"late past the retry", {{.kind = FaultKind::Late, .ms = 700}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = -4, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"another station's answer", {{.kind = FaultKind::OtherStation}}},
  };
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { unit_.SetHolding(0, v); }},
                     cases);
}

// The first request's reply comes after its time-out and the quiet line behind it: the next
// request's frame waits for it (or for three time-outs after the first frame), so it never
// takes that reply for its own.
TEST_F(TxnEngineTest, AReplyAfterTheQuietLineNeverCompletesTheNextRequest) {
  // With a single attempt the time-out ends the request, so the frame that follows belongs to
  // another one and not to a repeat.
  device_->attempts = 1;
  unit_.SetHolding(0, 111);  // the unit counts the requests it served in the second register
  // 650 ms is past the time-out and quiet line (600 ms) but before three time-outs (900 ms), so
  // the reply arrives while the next frame is still held back.
  sim_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 650}));
  FakeTag& value = Tag(u"Value");
  FakeTag& counter = Tag(u"Counter");
  // Value needs a second report because its first belongs to the request that timed out.
  ASSERT_TRUE(RunUntil([&] { return counter.reports.Count() > 0 && value.reports.Count() > 1; }));
  for (const TagReport& report : counter.reports.Events()) {
    if (report.good) {
      // 111 stands in register 0 alone, and the request count stays far below it here; a good 111
      // on Counter would be Value's reply. Failed reports are passed over, as they carry no
      // reply's value.
      EXPECT_NE(report.number, 111);
    }
  }
  for (const TagReport& report : value.reports.Events()) {
    if (report.good) {
      EXPECT_EQ(report.number, 111);
    }
  }
  EXPECT_TRUE(counter.reports.Events().front().good) << "its own reply, not the late one";
}

TEST_F(TxnEngineTest, AProfileReplacedWhileItsTransactionAwaitsTheReplyLeavesThatRunItsOwn) {
  unit_.SetHolding(0, 111);
  // The 100 ms delay leaves room to swap the profile between request and reply; the check for no
  // reports proves that the swap comes first.
  sim_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 100}));
  FakeTag& value = Tag(u"Value");
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() == 1; }));
  ASSERT_EQ(value.reports.Count(), 0u);
  // A new record for the device (the same tags) while the reply is on its way.
  auto replaced = std::make_shared<txn::CTxnDeviceProfile>();
  replaced->AddTag(test::RegisterTag(u"Value", 0));
  ASSERT_TRUE(test::GiveProfile(*device_, replaced));
  ASSERT_TRUE(RunUntil([&] { return value.reports.Count() > 0; }));
  EXPECT_TRUE(value.reports.Events().front().good);
  EXPECT_EQ(value.reports.Events().front().number, 111) << "the run under way ends on the profile it began on";
}

// A profile block "B" of two registers read by one exchange; `deactivate`: the read ends with
// a Deactivate Tag step.
std::shared_ptr<txn::CTxnDeviceProfile> BlockProfile(bool deactivate) {
  auto profile = std::make_shared<txn::CTxnDeviceProfile>();
  auto* block = new txn::CTxnTagBlock;
  block->SetName(u"B");
  for (const WCHAR* name : {u"A", u"C"}) {
    auto* tag = new txn::CTxnTag;
    tag->SetName(name);
    tag->SetDataType(DATATYPE_WORD);
    // Modbus sends the high byte of a register first: 0x00 0x6F is 111.
    tag->GetDataFormat().SetFormatAndDefaults(test::kWordHighFirst);
    block->AddTag(tag);
  }
  auto* read = new txn::CTxnTransaction(txn::kTxnRead);
  block->AddTransaction(read);
  // Function 3 reads two registers from address 0. The reply has 9 bytes: unit, function, byte
  // count, four data bytes and two of CRC.
  test::ModbusExchange(*read, {0x03, 0x00, 0x00, 0x00, 0x02}, false, 9);
  auto& first = test::Append<txn::CTxnUpdateTagCmd>(*read);
  first.tagName = u"A";
  // Counted from 0 in the whole reply: bytes 3 and 4 are the first register, 5 and 6 the second.
  first.dataStartByte = 3;
  auto& second = test::Append<txn::CTxnUpdateTagCmd>(*read);
  second.tagName = u"C";
  second.dataStartByte = 5;
  // Appended last, so both tags are updated before the block is deactivated.
  if (deactivate) test::Append<txn::CTxnDeactivateTagCmd>(*read);
  profile->AddTagBlock(block);
  return profile;
}

TEST_F(TxnEngineTest, TheTagsOfABlockAreReadByItsTransactionInOneRequest) {
  ASSERT_TRUE(test::GiveProfile(*device_, BlockProfile(false)));
  unit_.SetHolding(0, 111);  // the second register counts the requests served
  FakeTag& a = Tag(u"B.A");
  FakeTag& c = Tag(u"B.C");
  ASSERT_TRUE(RunUntil([&] { return a.reports.Count() > 0 && c.reports.Count() > 0; }));
  EXPECT_EQ(sim_.Requests(), 1u);
  EXPECT_TRUE(a.reports.Events().front().good && c.reports.Events().front().good);
  EXPECT_EQ(a.reports.Events().front().number, 111);
  EXPECT_EQ(c.reports.Events().front().number, 1) << "both from the first request";
}

TEST_F(TxnEngineTest, ADeactivateStepInABlocksTransactionDeactivatesTheBlock) {
  ASSERT_TRUE(test::GiveProfile(*device_, BlockProfile(true)));
  Tag(u"B.A");
  Tag(u"B.C");
  auto deactivated = [&] {
    return host_->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text == u"Deactivated tag block: 'Device.B'.";  // the profile's device name
    });
  };
  ASSERT_TRUE(RunUntil([&] { return deactivated() > 0; }));
  // Another 1000 ms of passes gives a second read or a repeated message time to show up.
  for (int pass = 0; pass < 100; ++pass) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_EQ(deactivated(), 1u);
  EXPECT_EQ(sim_.Requests(), 1u) << "a deactivated block is not read again";
}

TEST_F(TxnEngineTest, DeviceIdsAreZeroTo255AndTheChannelTableHas256Slots) {
  for (const auto& [text, valid] : std::vector<std::pair<const WCHAR*, int>>{
           {u"0", 1}, {u"255", 1}, {u"256", 0}, {u"-1", 0}, {u"", 0}, {u"1x", 0}}) {
    CString id(text);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, u"Default", id, nullptr), valid)
        << std::string(text, text + std::u16string_view(text).size());
  }
  std::vector<driver_test::FakeChannel*> channels;
  // Starts at 1 because Channel1 from SetUp already holds a slot: 1 + 255 fills all 256.
  for (int i = 1; i < 256; ++i) {
    // Letter and digit together are unique: 27 gives "MoreB1" and 255 gives "MoreV9", so the digit
    // stays within 0 to 9.
    const std::u16string name =
        u"More" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + static_cast<char16_t>(u'0' + i / 26);
    channels.push_back(&host_->AddChannel(name.c_str()));
    host_->StartChannel(*channels.back());
  }
  driver_test::FakeChannel& extra = host_->AddChannel(u"Extra");
  EXPECT_ANY_THROW(host_->StartChannel(extra)) << "the 257th channel is refused";
  host_->StopChannel(*channels[5]);
  // The channel refused above is started again, so a refusal must not keep it from taking a slot
  // later.
  EXPECT_NO_THROW(host_->StartChannel(extra)) << "a slot set free is taken again";
}

// A tag whose address names nothing in the profile, or is no address, is refused and logged;
// the system tag is bound without the profile.
TEST_F(TxnEngineTest, AnAddressTheProfileLacksIsRefusedWithItsMessage) {
  for (const auto& [address, bound] : std::vector<std::pair<const WCHAR*, bool>>{{u"Missing", false},
                                                                                 {u"B.Value", false},
                                                                                 {u"Value.", false},
                                                                                 {u"Value", true},
                                                                                 {u"_unsol PcktRcvdOnTime", true}}) {
    const std::u16string text(address);
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    // Added by hand, since the fixture's Tag() expects the host to accept the tag.
    FakeTag& tag = device_->AddTag(address, address, DATATYPE_DEFAULT, 100);
    EXPECT_EQ(host_->AddTag(tag), bound);
    const std::u16string message = u"Address '" + text + u"' is not valid on device 'Channel1.Device1'.";
    EXPECT_EQ(host_->Log().CountIf([&](const driver_test::LogLine& line) { return line.text == message; }),
              bound ? 0u : 1u);
  }
}

TEST_F(TxnEngineTest, TagGenerationRunsOnAnIdleTick) {
  // The call just places the request; the tags arrive during later passes, one for each of the two
  // in the profile from SetUp.
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const auto generated = channel_->generatedTags.Events().front();
  EXPECT_FALSE(generated.failed);
  EXPECT_EQ(generated.addresses.size(), 2u);
  for (int pass = 0; pass < 20; ++pass) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_EQ(channel_->generatedTags.Count(), 1u) << "once per request";
}

}  // namespace
}  // namespace nx::txndrv
