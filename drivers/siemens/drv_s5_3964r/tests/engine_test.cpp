// The driver in the test host against a simulated S5 controller on the fake port, on the
// simulated tick: the handshakes and telegram of a read, DLE doubled with the block check over
// both copies, writes of counters, timers, floats, bits and strings, error 0x14 deactivating a
// block, the controller's own jobs (initialization conflict, a job in place of the reply),
// error 0x36 and its NAK, time-outs with one attempt, a reply whose DLE ETX comes too late,
// 3964 without a block check, and the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drivers/protocols/s5/link_3964.h"
#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "drivers/siemens/tests/sim/s5/partner_3964r.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::s5_3964r {
namespace {

using driver_test::Bytes;
using driver_test::FakeTag;
using protocols::s5::BlockCheck;
using sim::Fault;
using sim::FaultKind;
using sim::FaultPlan;
using sim::Partner3964R;
using sim::S5MemoryImage;

constexpr const WCHAR* kModule = u"drv_s5_3964r_fakeport_u.dll";
// The 3964 control characters the tests look for in the driver's output. ETX is written out as
// 0x03 where a telegram ends.
constexpr std::uint8_t kStx = 0x02, kDle = 0x10, kNak = 0x15;

// The block check as the tests expect it: the XOR of the bytes as they go over the line, including
// the closing DLE ETX. Callers must therefore append DLE ETX and double any DLE before calling it,
// and push the result last.
std::uint8_t Xor(const Bytes& bytes) {
  std::uint8_t x = 0;
  for (const std::uint8_t b : bytes) x ^= b;
  return x;
}

class S5_3964rEngineTest : public sim::FakePortEngineTest {
 protected:
  // The derived fixtures change these defaults: one attempt with a longer time-out, or no block
  // check. The check given here sets only the simulated partner, and the driver's own setting has
  // to be changed to match.
  explicit S5_3964rEngineTest(BlockCheck check = BlockCheck::Bcc, int attempts = 3, DWORD timeoutMs = 200)
      : FakePortEngineTest(sim_, {.module = kModule,
                                  .portFactoryExport = "S5_3964rSetPortFactory",
                                  .station = 0,
                                  .attempts = attempts,
                                  .requestTimeoutMs = timeoutMs}),
        partner_(memory_, check) {}
  void SetUp() override { Start(u"3964R"); }

  // Counts the log lines that contain the text anywhere, so a test can give just the fixed part of
  // a message.
  std::size_t Logged(std::u16string_view text) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // Looks through the recorded history, not the current state: once the device has been in error
  // this stays true, even after it recovers.
  bool InError() const {
    const auto states = device_->errorStates.Events();
    return std::find(states.begin(), states.end(), true) != states.end();
  }

  // True as soon as one report was not good, even if good ones followed. A test that expects no
  // failure at all can therefore check it at the end.
  bool Failed(const FakeTag& tag) {
    for (const auto& report : tag.reports.Events()) {
      if (!report.good) return true;
    }
    return false;
  }

  // The declaration order matters: the partner is built on the memory and the simulator on the
  // partner, so each must exist before the next.
  S5MemoryImage memory_;
  Partner3964R partner_;
  sim::Simulator sim_{partner_};
};

TEST_F(S5_3964rEngineTest, AFlagWordIsFetchedWithBothHandshakesAndTheBlockCheck) {
  // The byte at the lower address is the high one: 0x12 at 10 and 0x34 at 11 make 0x1234.
  memory_.SetByte('M', 10, 0x12);
  memory_.SetByte('M', 11, 0x34);
  FakeTag& tag = Tag(u"MW10", DATATYPE_WORD, true, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 0x1234);
  const auto sent = Sent();
  // The driver's side of one read is four units: STX, the telegram once the partner has answered
  // with DLE, a DLE for the reply's STX, and a DLE once the reply is complete. Fault plans below
  // count these units from 1.
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], Bytes{kStx});
  // Flags are counted in bytes, so the word MW10 is a fetch of length 2 from byte 10. The two 0xFF
  // stand for a device that gives neither a CPU number nor handshaking.
  Bytes telegram{0x00, 0x00, 'E', 'M', 0x00, 10, 0x00, 0x02, 0xFF, 0xFF, kDle, 0x03};
  telegram.push_back(Xor(telegram));
  EXPECT_EQ(sent[1], telegram);
  EXPECT_EQ(sent[2], Bytes{kDle}) << "the reply's STX";
  EXPECT_EQ(sent[3], Bytes{kDle}) << "the reply after its block check";
}

TEST_F(S5_3964rEngineTest, DleInTheTelegramAndTheReplyIsDoubled) {
  // Block 16 is 0x10, the same value as DLE, and the data word 0x1010 brings two more into the
  // reply. Both directions are tested by one read.
  memory_.SetWord('D', 0x10, 4, 0x1010);
  FakeTag& tag = Tag(u"DB16:KH4", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 0x1010);
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 2u);
  // The block number appears twice, while the DLE before ETX stays single, as that one is the
  // control character. The two copies cancel in the XOR, yet both are part of it. Data blocks are
  // counted in words, so the length here is 1 where the flag word had 2.
  Bytes telegram{0x00, 0x00, 'E', 'D', kDle, kDle, 0x04, 0x00, 0x01, 0xFF, 0xFF, kDle, 0x03};
  telegram.push_back(Xor(telegram));
  EXPECT_EQ(sent[1], telegram);
}

TEST_F(S5_3964rEngineTest, WritesCodeCountersTimersFloatsBitsAndStrings) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARTYPE vt;
    double value;
    std::uint16_t word;
    // The second word of a float, compared for that type only.
    std::uint16_t next;
  };
  // Counters are written as BCD and stop at 999, so 1234 becomes 0x0999. Timers come in
  // milliseconds and go out as three BCD digits under a time base digit: 5000 is 500 times 10 ms
  // (0x0500), 50000 is 500 times 100 ms (0x1500), and 9990001 stops at 999 times 10 s (0x3999). A
  // KG float has its exponent in the first byte and the mantissa after it: 1.0 is 0.5 times 2 to
  // the power 1, hence 0x0140, and zero has the lowest exponent, 0x80.
  const Case cases[] = {
      {u"DB1:KC0", DATATYPE_WORD, VT_UI2, 123, 0x0123, 0},
      {u"DB1:KC2", DATATYPE_WORD, VT_UI2, 1234, 0x0999, 0},
      {u"DB1:KT4", DATATYPE_LONG, VT_I4, 5000, 0x0500, 0},
      {u"DB1:KT6", DATATYPE_LONG, VT_I4, 50000, 0x1500, 0},
      {u"DB1:KT8", DATATYPE_LONG, VT_I4, 9990001, 0x3999, 0},
      {u"DB1:KG10", DATATYPE_FLOAT, VT_R4, 1.0, 0x0140, 0x0000},
      {u"DB1:KG12", DATATYPE_FLOAT, VT_R4, 0.0, 0x8000, 0x0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address, c.address + std::u16string_view(c.address).size()));
    FakeTag& tag = Tag(c.address, c.type, false);
    ASSERT_TRUE(WriteDone(tag, Number(c.vt, c.value))) << sim_.Record().Dump();
    // The word number starts after six characters such as "DB1:KC". A case with a two-digit block
    // number would break this.
    const int number = std::stoi(std::string(c.address + 6, c.address + std::u16string_view(c.address).size()));
    EXPECT_EQ(memory_.Word('D', 1, static_cast<std::uint16_t>(number)), c.word);
    if (c.type == DATATYPE_FLOAT) {
      EXPECT_EQ(memory_.Word('D', 1, static_cast<std::uint16_t>(number + 1)), c.next);
    }
  }

  // The word holds 0x0101 beforehand to tell the two outcomes apart: merging bit 15 into it would
  // give 0x8101, writing from zero gives 0x8000.
  memory_.SetWord('D', 2, 3, 0x0101);
  FakeTag& bit = Tag(u"DB2:KM3.15", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1)));
  EXPECT_EQ(memory_.Word('D', 2, 3), 0x8000) << "a tag not read yet: the word is written from zero";

  FakeTag& text = Tag(u"DB5:KS0.10", DATATYPE_STRING, false);
  VARIANT ab;
  VariantInit(&ab);
  ab.vt = VT_BSTR;
  ab.bstrVal = SysAllocString(u"AB");
  ASSERT_TRUE(WriteDone(text, ab));
  // The string's telegram is the last one, after those of the writes above. It carries two words:
  // the two characters followed by two nulls.
  const auto telegrams = partner_.Telegrams();
  ASSERT_FALSE(telegrams.empty());
  EXPECT_EQ(telegrams.back(), (sim::Bytes{0x00, 0x00, 'A', 'D', 5, 0, 0x00, 0x02, 0xFF, 0xFF, 'A', 'B', 0, 0}));
}

TEST_F(S5_3964rEngineTest, AMissingBlockIsDeactivatedWithOneMessage) {
  memory_.RemoveBlock('D', 7);
  FakeTag& first = Tag(u"DB7:KH0", DATATYPE_WORD);
  FakeTag& second = Tag(u"DB7:KH1", DATATYPE_WORD);
  // Both tags lie in one block read, so a single refusal has to fail them both.
  ASSERT_TRUE(RunUntil([&] { return Failed(first) && Failed(second); })) << sim_.Record().Dump();
  // Another second passes to give a further read the chance to show. One message and one telegram
  // mean that the refusal was logged for the block, not for each tag, and that the block was then
  // left alone.
  host_->Advance(1000);
  EXPECT_EQ(Logged(u"Bad block starting at"), 1u);
  EXPECT_EQ(partner_.Telegrams().size(), 1u) << "the block is read no more";
}

TEST_F(S5_3964rEngineTest, TheControllersOwnJobsAreAnsweredEmptyAndTheRequestGoesOn) {
  struct Case {
    const char* name;
    std::uint64_t request;  // the STX of the first request, or the DLE asking for its reply
    int fault;
  };
  const Case cases[] = {{"initialization conflict", 1, Partner3964R::kConflictFault},
                        {"a job in place of the reply", 3, Partner3964R::kOwnJobFault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a host of its own with a new simulator, because the plan counts units from
    // the start of the connection. The old host goes first, and channel_ and device_, which
    // pointed into it, are set anew below.
    host_.reset();
    S5MemoryImage memory;
    Partner3964R partner(memory, BlockCheck::Bcc);
    sim::Simulator simulator(partner);
    memory.SetWord('D', 1, 0, 4321);
    // The plan has to be in place before the channel starts, or the very first STX would pass
    // without its fault.
    simulator.SetPlan(FaultPlan().On(c.request, {.kind = FaultKind::OwnFault, .custom = c.fault}));
    host_ = std::make_unique<driver_test::DriverHost>(kModule, "S5_3964rSetPortFactory");
    host_->Ports().SetTimedResponder(sim::OnFakePort(simulator));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"3964R", 0);
    // With one attempt a retry cannot hide a failed request: the read has to survive the
    // controller's job within the same attempt.
    device_->attempts = 1;
    device_->requestTimeoutMs = 500;
    host_->StartChannel(*channel_);
    FakeTag& tag = Tag(u"DB1:KH0", DATATYPE_WORD);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << simulator.Record().Dump();
    EXPECT_EQ(LastGood(tag), 4321);
    EXPECT_EQ(partner.Reactions(), 1);
    EXPECT_FALSE(Failed(tag));
    // The host has to go before the simulator, partner and memory of this case leave scope, as its
    // port answers through them.
    host_.reset();
  }
}

class S5_3964rOneAttemptTest : public S5_3964rEngineTest {
 protected:
  // With a single attempt the first failure already puts the device in error, and the 1000 ms
  // leave room to place events before and after the time-out.
  S5_3964rOneAttemptTest() : S5_3964rEngineTest(BlockCheck::Bcc, 1, 1000) {}
};

TEST_F(S5_3964rOneAttemptTest, NoDleAfterStxSendsNakAndFails) {
  sim_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Silent}));
  Tag(u"MW0", DATATYPE_WORD, true, 0);
  ASSERT_TRUE(RunUntil([&] { return InError(); }, 3000)) << sim_.Record().Dump();
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0], Bytes{kStx});
  // Without the partner's DLE the telegram is never sent: the driver waits out the time-out and
  // then answers with NAK.
  EXPECT_EQ(sent[1], Bytes{kNak});
  EXPECT_EQ(sent[2], Bytes{kDle});
}

TEST_F(S5_3964rOneAttemptTest, AStalledTickCountsTenMilliseconds) {
  sim_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Silent}));
  Tag(u"MW0", DATATYPE_WORD, true, 0);
  // Waits only until the STX is out, so that the ticks below count towards the wait for its DLE.
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));
  // Ninety ticks of 500 ms count 900 ms: the 1000 ms time-out has not run out.
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(host_->Advance(500));
  EXPECT_EQ(Sent().size(), 1u) << "only the STX";
  // Fifteen more ticks count 150 ms, 1050 ms in all, which passes the time-out and brings the NAK.
  // By the simulated clock more than 50 seconds have gone by.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(host_->Advance(500));
  ASSERT_GE(Sent().size(), 2u);
  EXPECT_EQ(Sent()[1], Bytes{kNak});
}

TEST_F(S5_3964rOneAttemptTest, AReplyEndingAfterTheTimeOutFails) {
  // The reply is the answer to the third unit (the DLE to the reply's STX); its DLE ETX and
  // block check come 1100 ms after it began.
  sim_.SetPlan(FaultPlan().On(3, {.kind = FaultKind::Split, .at = -3, .ms = 1100}));
  FakeTag& tag = Tag(u"MW0", DATATYPE_WORD, true, 0);
  // The reply's data arrives in time and only its last three bytes, DLE, ETX and the block check,
  // are held back. The time-out covers the whole reply, so the read still has to fail.
  ASSERT_TRUE(RunUntil([&] { return InError(); }, 4000)) << sim_.Record().Dump();
  EXPECT_FALSE(LastGood(tag).has_value()) << "the failed read reported nothing good";
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << "the next read is in time";
}

TEST_F(S5_3964rEngineTest, ErrorNakFollowsRetriesAfterTheNak) {
  memory_.SetWord('D', 1, 0, 99);
  // The error reply comes at the third unit, the DLE to the reply's STX, and only there, so the
  // second attempt gets the data.
  sim_.SetPlan(FaultPlan().On(3, {.kind = FaultKind::OwnFault, .value = 0x36, .custom = Partner3964R::kErrorFault}));
  FakeTag& tag = Tag(u"DB1:KH0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 99);
  // One telegram was refused and one succeeded, and the refusal was logged once.
  EXPECT_EQ(partner_.Telegrams().size(), 2u);
  EXPECT_EQ(Logged(u"returned error code '0x36 (54)'"), 1u);
}

class S5_3964NoBccTest : public S5_3964rEngineTest {
 protected:
  S5_3964NoBccTest() : S5_3964rEngineTest(BlockCheck::None) {}
  void SetUp() override {
    // The device exists only after the base has started the host. The setting is changed before a
    // test adds a tag, so no telegram goes out with a block check.
    S5_3964rEngineTest::SetUp();
    auto* prop = static_cast<C3964DeviceProp*>(device_->CustomProp());
    ASSERT_NE(prop, nullptr);
    // The settings are read, changed and set as a whole, so the others keep their defaults.
    S5DeviceSettings settings = prop->Get();
    settings.useBcc = 0;
    prop->Set(settings);
  }
};

TEST_F(S5_3964NoBccTest, TheReplyIsAcknowledgedAtItsDleEtx) {
  // 0x20 has only bit 5 set, the bit the tag reads. The address says I, the telegram names the
  // same area 'E'.
  memory_.SetByte('E', 3, 0x20);
  FakeTag& tag = Tag(u"I3.5", DATATYPE_BOOLEAN, true, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  // Compared with zero and not with 1, because a true VARIANT_BOOL is -1.
  EXPECT_NE(LastGood(tag), 0.0);
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 2u);
  // The unit ends at DLE ETX with no check byte after it. One bit is fetched as the one byte that
  // holds it.
  EXPECT_EQ(sent[1], (Bytes{0x00, 0x00, 'E', 'E', 0x00, 0x03, 0x00, 0x01, 0xFF, 0xFF, kDle, 0x03}));
}

TEST_F(S5_3964rEngineTest, NoFaultGivesAWrongValueWithGoodQuality) {
  // Word 1 of the block counts the fetches while word 0 holds the value the test sets, which lets
  // the cases set a reported value against the fetch it came from.
  memory_.CountFetchesAt(9, 1);
  FakeTag& value = Tag(u"DB9:KH0", DATATYPE_WORD);
  FakeTag& counter = Tag(u"DB9:KH1", DATATYPE_WORD);
  // The delays are chosen against the fixture's 200 ms time-out: the late reply at 450 ms misses
  // it, while the split of 30 ms stays within it.
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}},
      {"late", {{.kind = FaultKind::Late, .ms = 450}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"garbled", {{.kind = FaultKind::Garble, .at = 5, .value = 0x01}}},
      {"garbled, check fixed", {{.kind = FaultKind::Garble, .at = 5, .value = 0x01, .fixCheck = true}}},
      {"bad block check", {{.kind = FaultKind::BadCheck}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .custom = Partner3964R::kNakFault}}},
      {"error 0x36", {{.kind = FaultKind::OwnFault, .value = 0x36, .custom = Partner3964R::kErrorFault}}},
      {"conflict", {{.kind = FaultKind::OwnFault, .custom = Partner3964R::kConflictFault}}},
      {"own job", {{.kind = FaultKind::OwnFault, .custom = Partner3964R::kOwnJobFault}}},
      {"at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::Garble, .at = 2},
        {.kind = FaultKind::OwnFault, .custom = Partner3964R::kConflictFault}},
       12,
       sim::ConnectFault::None,
       true},
  };
  // The cases drive the fixture through these two functions: one sets the word that the value tag
  // reads, the other runs the host until a condition holds or the limit, handed on as a count of
  // milliseconds, is over.
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { memory_.SetWord('D', 9, 0, v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit.count()); }},
                     cases);
}

}  // namespace
}  // namespace nx::s5_3964r
