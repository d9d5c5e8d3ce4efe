// The driver in the test host against the simulated host adapter on the fake port, on the
// simulated tick: the adapter's set-up steps in each mode, reads and writes of the 505 types,
// a bit read before its first write, the system tags, the error classes with their messages
// logged once, the attempts running out, a lost configuration, and the fault plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drivers/protocols/ti505/tiway_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/macros.h"
#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"
#include "platform/com/variant.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::ti505 {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::HostAdapter505;
using Commands = std::vector<std::uint8_t>;

constexpr const WCHAR* kModule = u"hiunet_fakeport_u.dll";
constexpr const WCHAR* kModel = u"TIWAY Secondary";
// The station of the device under test; it also appears as the second byte of the request frames
// checked below.
constexpr std::uint8_t kSecondary = 5;
// The type byte that stands for V memory in the read and write frames.
constexpr std::uint8_t kV = 1;
constexpr std::uint8_t kRead = kTiwayReadPrimitive;
constexpr std::uint8_t kWrite = kTiwayWritePrimitive;

// Runs the driver against the simulated adapter. The secondary is added in the constructor and the
// host started in SetUp, so the adapter already knows the secondary when the driver begins. Tests
// change the channel's settings before they add their first tag, since the set-up frames go out
// with the first request.
class TiwayEngineTest : public sim::FakePortEngineTest {
 protected:
  explicit TiwayEngineTest(HostAdapter505::Kind kind = HostAdapter505::Kind::UnilinkHiu)
      : FakePortEngineTest(sim_,
                           {.module = kModule, .portFactoryExport = "TiwaySetPortFactory", .station = kSecondary}),
        adapter_(kind) {
    adapter_.AddSecondary(kSecondary);
  }
  void SetUp() override { Start(kModel); }

  // The channel's adapter settings, as the pages would leave them.
  void SetAdapter(std::uint32_t type, std::uint32_t host, std::uint32_t networkAddress = 1) {
    // The settings are changed in place on the running channel, so this belongs before the first
    // request, while no set-up has been done with the old values.
    auto& prop = *static_cast<CTiwayChannelProp*>(channel_->CustomProp());
    prop.Adapter().Change(&TiwayAdapterSettings::adapterType, type);
    prop.Adapter().Change(&TiwayAdapterSettings::hostConfiguration, host);
    prop.Adapter().Change(&TiwayAdapterSettings::networkAddress, networkAddress);
  }

  // Counts the lines that contain the text, so a fragment is enough, and a result of 1 proves that
  // a message was not repeated.
  int Logged(std::u16string_view text) {
    return static_cast<int>(host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; }));
  }
  // RunUntil in passes of 100 ms (the longest tick that counts in full), for waits of seconds.
  bool RunLong(const std::function<bool()>& done, DWORD ms) {
    // The condition is tested before each pass and once more after the last, so a wait of 5000 ms
    // makes up to 50 passes and still sees what the fiftieth brought about. A host that cannot
    // advance ends the wait as a failure.
    constexpr DWORD kLongPassMs = 100;
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kLongPassMs) {
      if (done()) return true;
      if (!host_->Advance(kLongPassMs)) return false;
    }
    return done();
  }
  std::string LogText() {
    std::string all;
    // Each UTF-16 unit is narrowed to one char, which keeps plain ASCII messages readable; the
    // result serves as failure output.
    for (const auto& line : host_->Log().Events()) all += std::string(line.text.begin(), line.text.end()) + "\n";
    return all;
  }
  // Returns at once if the tag already has a good value, even an old one. After changing a word
  // under a tag that has been read, wait for the new value with RunUntil or RunLong, as the tests
  // below do. No good value within the time gives nullopt.
  std::optional<double> Read(FakeTag& tag, DWORD ms = 3000) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); }, ms)) return std::nullopt;
    return LastGood(tag);
  }

  // When each frame reached the adapter, ms of the simulated tick.
  std::vector<std::uint64_t> SentAt() const {
    // Resends are included, in order, so the difference of two neighbours is the pause the driver
    // left between frames. Replies are filtered out.
    std::vector<std::uint64_t> at;
    for (const auto& frame : sim_.Record().Events())
      if (frame.direction == sim::Direction::ToDevice) at.push_back(frame.ms);
    return at;
  }

  // Members are built in the order they are declared, so the adapter must stay above the simulator
  // that is built on it; it is also destroyed after it.
  HostAdapter505 adapter_;
  sim::Simulator sim_{adapter_};
};

TEST_F(TiwayEngineTest, AnHiuIsConfiguredThenTheSecondaryConnectedThenRead) {
  // Type 0 with host 1 asks for an HIU at network address 7, the number the configuration frame
  // below ends with.
  SetAdapter(0, 1, 7);
  adapter_.SetWord(kSecondary, kV, 100, 1234);
  FakeTag& tag = Tag(u"V100", DATATYPE_WORD);
  EXPECT_EQ(Read(tag), 1234);
  // The host read finds it unconfigured, so it is written; the HIU likewise.
  EXPECT_EQ(adapter_.Commands(), (Commands{0x21, 0x20, 0x12, 0x11, 0x04, kRead}));
  const auto taken = adapter_.Taken();
  // The second frame taken is the host configuration, and its last byte is the network address
  // given above.
  EXPECT_EQ(taken[1].bytes, (std::vector<std::uint8_t>{0x20, 1, 0, 2, 2, 0, 7}));
  // The block of the one tag: one element from V100.
  EXPECT_EQ(taken.back().bytes, (std::vector<std::uint8_t>{1, kSecondary, 0, 6, kRead, kV, 0, 1, 0, 100}));
}

TEST_F(TiwayEngineTest, AnMhiuConfiguresItsNetworkManagerToo) {
  // SetAdapter is not called here, so the channel's default settings apply: an MHIU at address
  // 254, as the end of the 0x20 frame shows.
  adapter_.SetWord(kSecondary, kV, 1, 9);
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  EXPECT_EQ(Read(tag), 9);
  // Compared with the HIU, the pair 0x31 and 0x30 comes in between the host's configuration and
  // the HIU's own.
  EXPECT_EQ(adapter_.Commands(), (Commands{0x21, 0x20, 0x31, 0x30, 0x12, 0x11, 0x04, kRead}));
  const auto taken = adapter_.Taken();
  EXPECT_EQ(taken[1].bytes, (std::vector<std::uint8_t>{0x20, 1, 0, 4, 3, 0, 254}));
  EXPECT_EQ(taken[3].bytes, (std::vector<std::uint8_t>{0x30})) << "the manager's defaults";
}

TEST_F(TiwayEngineTest, AnAdapterConfiguredForAnotherHostIsResetAndLeftQuietFiveSeconds) {
  adapter_.Configure(4, 0, 254);  // MHIU, where the channel says HIU
  SetAdapter(0, 1, 7);
  adapter_.SetWord(kSecondary, kV, 1, 8);
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  // The quiet time after the reset is longer than Read's default wait of 3000 ms, so the first
  // value needs RunLong.
  ASSERT_TRUE(RunLong([&] { return LastGood(tag).has_value(); }, 10000));
  EXPECT_EQ(LastGood(tag), 8);
  const Commands commands = adapter_.Commands();
  // Guards the range of four commands copied on the next line.
  ASSERT_GE(commands.size(), 4u);
  // The first 0x21 finds the wrong configuration, 0xFE resets the adapter, and after the pause the
  // driver asks again before it writes its own with 0x20.
  EXPECT_EQ(Commands(commands.begin(), commands.begin() + 4), (Commands{0x21, 0xFE, 0x21, 0x20}));
  // Index 1 is the reset and index 2 the first frame after it.
  EXPECT_GE(SentAt()[2] - SentAt()[1], 5000u);
}

TEST_F(TiwayEngineTest, AReplyWithoutItsLineFeedNeverCompletes) {
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  ASSERT_TRUE(Read(tag));
  // Requests counts what has been sent so far, so the fault starts with the next request and stays
  // on for those that follow, resends included. The position -1 cuts the reply just before its
  // last byte, the line feed.
  const std::size_t faulted = sim_.Requests() + 1;
  sim_.SetPlan(sim::FaultPlan{}.From(faulted, {.kind = FaultKind::HangUp, .at = -1}));
  // The last good read's reports (its block's and the tag's own) are all in once the next
  // request has gone.
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() >= faulted; }, 1000));
  const std::size_t good = tag.reports.Count();
  ASSERT_TRUE(RunLong([&] { return Logged(u"Host adapter not responding") > 0; }, 5000));
  const auto reports = tag.reports.Events();
  EXPECT_TRUE(std::none_of(reports.begin() + static_cast<std::ptrdiff_t>(good), reports.end(),
                           [](const auto& report) { return report.good; }));
}

// Runs the same fixture on an adapter of another kind; the base class adds the secondary and
// starts the host as before.
class Tiway1EngineTest : public TiwayEngineTest {
 protected:
  Tiway1EngineTest() : TiwayEngineTest(HostAdapter505::Kind::Tiway1) {}
};

TEST_F(Tiway1EngineTest, OnlyTheConnectGoesBeforeTheRequest) {
  // With type 1 there is nothing to configure, so none of the commands 0x21, 0x20, 0x12 or 0x11
  // may appear.
  SetAdapter(1, 0);
  adapter_.SetWord(kSecondary, kV, 1, 3);
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  EXPECT_EQ(Read(tag), 3);
  EXPECT_EQ(adapter_.Commands(), (Commands{0x04, kRead}));
}

// The word at the lower address is the high half of a 32-bit value: V10 = 0x3FC0 and V11 = 0x0000
// make 0x3FC00000, which is 1.5 as a float. Swapped words would still read as a good value, but a
// wrong one.
TEST_F(TiwayEngineTest, ValuesReadAndWriteInThe505sWordOrder) {
  adapter_.SetWord(kSecondary, kV, 10, 0x3FC0);  // 1.5
  adapter_.SetWord(kSecondary, kV, 11, 0x0000);
  adapter_.SetWord(kSecondary, kV, 20, 0x1234);
  adapter_.SetWord(kSecondary, kV, 21, 0x5678);
  adapter_.SetWord(kSecondary, kV, 30, 0x7F80);  // exponent all ones: 0
  FakeTag& real = Tag(u"V10", DATATYPE_FLOAT);
  FakeTag& dword = Tag(u"V20", DATATYPE_DWORD);
  FakeTag& infinite = Tag(u"V30", DATATYPE_FLOAT);
  EXPECT_EQ(Read(real), 1.5);
  EXPECT_EQ(Read(dword), 0x12345678);
  EXPECT_EQ(Read(infinite), 0.0);
  FakeTag& written = Tag(u"V40", DATATYPE_LONG, false);
  EXPECT_TRUE(WriteDone(written, Number(VT_I4, 0x12345678)));
  EXPECT_EQ(adapter_.Word(kSecondary, kV, 40), 0x1234);
  EXPECT_EQ(adapter_.Word(kSecondary, kV, 41), 0x5678);
  // The third and fourth bytes give the count of the bytes after them: here 8, for the command,
  // the type, the two address bytes and four data bytes. The read frame of a single word carries
  // 6.
  EXPECT_EQ(adapter_.Taken().back().bytes,
            (std::vector<std::uint8_t>{1, kSecondary, 0, 8, kWrite, kV, 0, 40, 0x12, 0x34, 0x56, 0x78}));
  // A drum step is written as 1 to 16.
  FakeTag& step = Tag(u"DSP2", DATATYPE_BYTE, false);
  // 20 is above the last step, so 16 goes out and the write still succeeds.
  EXPECT_TRUE(WriteDone(step, Number(VT_UI1, 20)));
  EXPECT_EQ(adapter_.Taken().back().bytes.back(), 16);
}

TEST_F(TiwayEngineTest, ADrumsStepsAreReadTogetherAndAStepIsWrittenWithTheOthers) {
  constexpr std::uint8_t kDcp = 18;
  constexpr std::uint16_t kDrum = 5;
  // Step n of drum 5 lies at element 5 + n - 1, so step 3 is element 7 and holds 103. Giving each
  // step its own value shows up a read that is off by one.
  for (std::uint16_t step = 1; step <= 16; ++step) adapter_.SetWord(kSecondary, kDcp, kDrum + step - 1, 100 + step);
  FakeTag& first = Tag(u"DCP5.1", DATATYPE_WORD);
  FakeTag& third = Tag(u"DCP5.3", DATATYPE_WORD);
  // One read of the drum's sixteen presets from its number serves both steps.
  ASSERT_TRUE(RunUntil([&] { return LastGood(first).has_value() && LastGood(third).has_value(); }));
  EXPECT_EQ(LastGood(first), 101);
  EXPECT_EQ(LastGood(third), 103);
  // The count is 16 and the start is the drum's number, whichever step the tag names.
  const std::vector<std::uint8_t> drumRead{1, kSecondary, 0, 6, kRead, kDcp, 0, 16, 0, kDrum};
  const auto taken = adapter_.Taken();
  EXPECT_TRUE(std::any_of(taken.begin(), taken.end(), [&](const auto& f) { return f.bytes == drumRead; }));
  // No read of a step alone: every read the adapter took is the drum's.
  EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [&](const auto& f) {
    // Set-up commands have no read command at index 4 and are let through. The length is tested
    // first, so that a short frame is never indexed past its end.
    return f.bytes.size() <= 4 || f.bytes[4] != kRead || f.bytes == drumRead;
  }));

  // The steps travel together, so the write has to send the other steps with their present values;
  // the loop below checks that the neighbours of step 3 and both ends of the drum kept theirs.
  ASSERT_TRUE(WriteDone(third, Number(VT_I4, 42)));
  EXPECT_EQ(adapter_.Word(kSecondary, kDcp, kDrum + 2), 42);
  for (const std::uint16_t step : {1, 2, 4, 16})
    EXPECT_EQ(adapter_.Word(kSecondary, kDcp, kDrum + step - 1), 100 + step) << "step " << step;
  EXPECT_TRUE(RunUntil([&] { return LastGood(third) == 42.0; }));
}

TEST_F(TiwayEngineTest, ABitIsReadBeforeItsFirstWriteAndMergedIntoItsWord) {
  // A bit already set elsewhere in the word shows whether the merge keeps it: 0x0100 with bit 3
  // added gives 0x0104. Bits count from 1 at the low end under the default bit order, so bit 3 has
  // the mask 0x04.
  adapter_.SetWord(kSecondary, kV, 5, 0x0100);
  FakeTag& bit = Tag(u"V5.3", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(bit, Number(VT_BOOL, 1)));
  EXPECT_EQ(adapter_.Word(kSecondary, kV, 5), 0x0104);
  const auto taken = adapter_.Taken();
  // Guards the index of the last frame but one.
  ASSERT_GE(taken.size(), 2u);
  // Without this read, the write would have to guess the other fifteen bits and could clear them.
  EXPECT_EQ(taken[taken.size() - 2].command, kRead);
  EXPECT_EQ(taken.back().command, kWrite);
}

TEST_F(TiwayEngineTest, WithoutRepliesTheFrameGoesThreeTimesThenTheAdapterIsReportedOnce) {
  // From request 1 on nothing is answered, so the driver gets no further than its first frame and
  // its resends.
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  device_->requestTimeoutMs = 1000;
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  ASSERT_TRUE(RunLong([&] { return Logged(u"Host adapter not responding") > 0; }, 5000));
  EXPECT_EQ(sim_.Requests(), 3u);
  const auto sent = SentAt();
  ASSERT_EQ(sent.size(), 3u);
  // The tolerance allows for the simulated tick advancing in passes, which can delay a send past
  // the exact time-out.
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NEAR(static_cast<double>(sent[i] - sent[i - 1]), 1000, 210);
  EXPECT_FALSE(LastGood(tag).has_value());
  // Nine requests are three full rounds of three attempts, so the adapter has failed again since
  // the message was logged.
  ASSERT_TRUE(RunLong([&] { return sim_.Requests() >= 9; }, 8000));
  EXPECT_EQ(Logged(u"Host adapter not responding"), 1);
}

TEST_F(TiwayEngineTest, ALongTimeOutWaitsThreeSecondsMoreBeforeEachResend) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  device_->requestTimeoutMs = 6000;
  Tag(u"V1", DATATYPE_WORD);
  // Three attempts of up to 9 seconds come to 27 seconds, which the wait must cover.
  ASSERT_TRUE(RunLong([&] { return Logged(u"Host adapter not responding") > 0; }, 30000));
  const auto sent = SentAt();
  ASSERT_EQ(sent.size(), 3u);
  // The time-out of 6000 ms plus the extra 3000 ms.
  EXPECT_NEAR(static_cast<double>(sent[1] - sent[0]), 9000, 210);
}

TEST_F(TiwayEngineTest, TheResetTagsReadWithoutTheAdapterAndResetItWhenWritten) {
  FakeTag& reset = Tag(u"_SoftReset", DATATYPE_BOOLEAN);
  // Several reports with no request sent show that the value comes from the driver itself.
  ASSERT_TRUE(RunUntil([&] { return reset.reports.Count() > 2; }));
  EXPECT_EQ(sim_.Requests(), 0u);
  EXPECT_TRUE(WriteDone(reset, Number(VT_BOOL, 1)));
  // The reset is the only frame: the write does not need a configured adapter or a connected
  // secondary first.
  EXPECT_EQ(adapter_.Commands(), (Commands{0xFE}));
  // The tag is a trigger and holds no state, so it reads 0 again although 1 was written.
  EXPECT_EQ(LastGood(reset), 0);
  // Nothing goes for five seconds after the reset.
  adapter_.SetWord(kSecondary, kV, 1, 4);
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  ASSERT_TRUE(RunLong([&] { return sim_.Requests() > 1; }, 6000));
  // The set-up for the new tag is held back as well; the first frame after the reset is already
  // subject to the pause.
  EXPECT_GE(SentAt()[1] - SentAt()[0], 5000u);
  EXPECT_EQ(Read(tag), 4);
}

TEST_F(TiwayEngineTest, SecondaryErrorsFailOrDeactivateTheBlockAndAreLoggedOnce) {
  FakeTag& kept = Tag(u"V100", DATATYPE_WORD);
  // A good read first means that the faults below meet an adapter already set up, so they hit
  // block reads and no set-up frames.
  ASSERT_TRUE(Read(kept));
  sim_.SetPlan(sim::FaultPlan{}.From(sim_.Requests() + 1,
                                     {.kind = FaultKind::OwnFault, .custom = HostAdapter505::SecondaryError(0x0015)}));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Secondary Error: 0x0015") > 0; }));
  // V100 is a single word, hence the 2 bytes in the message.
  EXPECT_EQ(Logged(u"Unable to read 2 byte block starting at 'V100' on device 'Channel1.Device1':  Secondary Error: "
                   u"0x0015"),
            1)
      << LogText();
  const std::uint64_t asked = sim_.Requests();
  // The block goes on being polled under this error, and more than six further failures add no
  // line.
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() > asked + 6; }));
  EXPECT_EQ(Logged(u"Secondary Error: 0x0015"), 1) << "logged once until a good reply";
  // The new plan replaces the old one. This error code ends the polling of the block, where 0x0015
  // merely failed the read.
  sim_.SetPlan(sim::FaultPlan{}.From(sim_.Requests() + 1,
                                     {.kind = FaultKind::OwnFault, .custom = HostAdapter505::SecondaryError(0x0003)}));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Secondary Error: 0x0003.  Block deactivated.") > 0; }));
  const std::uint64_t deactivated = sim_.Requests();
  // The condition is never true, so this simply lets a second pass, in which an active block would
  // have been asked for again.
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(sim_.Requests(), deactivated) << "the block is asked for no more";
}

TEST_F(TiwayEngineTest, AReplyForAnotherSecondaryIsAFramingErrorLoggedOnce) {
  FakeTag& tag = Tag(u"V100", DATATYPE_WORD);
  ASSERT_TRUE(Read(tag));
  // The reply's secondary address 5 becomes 4, its checksum made good again.
  sim_.SetPlan(sim::FaultPlan{}.From(sim_.Requests() + 1,
                                     {.kind = FaultKind::Garble, .at = 12, .value = 0x01, .fixCheck = true}));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Framing Error") > 0; })) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"Unable to read 2 byte block starting at 'V100' on device 'Channel1.Device1':  Framing Error"), 1)
      << LogText();
  const std::uint64_t asked = sim_.Requests();
  ASSERT_TRUE(RunUntil([&] { return sim_.Requests() > asked + 6; }));
  EXPECT_EQ(Logged(u"Framing Error"), 1);
  // The wrong secondary's data must not reach the tag, so its latest report is a bad one.
  EXPECT_FALSE(tag.reports.Events().back().good);
}

TEST_F(TiwayEngineTest, TheSecondaryLogListsTheSecondaries) {
  // The simulated network now holds secondaries 5 and 7, so 8 is the one that is missing.
  adapter_.AddSecondary(7);
  FakeTag& seven = Tag(u"_SecLog7", DATATYPE_BOOLEAN, true, 0);
  FakeTag& eight = Tag(u"_SecLog8", DATATYPE_BOOLEAN, true, 0);
  // A listed secondary reads as -1, the VARIANT form of true.
  EXPECT_EQ(Read(seven), -1) << LogText();
  EXPECT_EQ(Read(eight), 0);
  ASSERT_FALSE(adapter_.Commands().empty());
  EXPECT_EQ(adapter_.Commands().back(), 0x06);
}

TEST_F(TiwayEngineTest, ALostConfigurationIsResetAndConfiguredAgain) {
  adapter_.SetWord(kSecondary, kV, 1, 11);
  FakeTag& tag = Tag(u"V1", DATATYPE_WORD);
  ASSERT_EQ(Read(tag), 11);
  adapter_.LoseConfiguration();
  adapter_.SetWord(kSecondary, kV, 1, 12);
  // Waits for the new value itself, since Read would return the old 11 straight away. The time
  // covers the quiet seconds after the reset and the whole set-up that follows.
  ASSERT_TRUE(RunLong([&] { return LastGood(tag) == 12.0; }, 20000)) << sim_.Record().Dump();
  EXPECT_EQ(Logged(u"HIU not initialized - Error 0x100B"), 1);
  const Commands commands = adapter_.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), 0xFE), commands.end());
}

// The end is inclusive: 10 elements from 100 end at 109. The count must be at least 1, or the end
// would fall before the start. Callers set the trigger or another secondary afterwards.
TiwayMacro ReadMacro(std::uint32_t number, std::uint32_t sourceId, std::uint32_t start, std::uint32_t count) {
  TiwayMacro macro;
  macro.number = number;
  macro.sourceId = sourceId;
  macro.secondary = kSecondary;
  macro.start = start;
  macro.end = start + count - 1;
  macro.count = count;
  return macro;
}

class TiwayMacroTest : public TiwayEngineTest {
 protected:
  // Replaces both lists, so a macro left out of the arguments is gone. The list of secondaries
  // depends on the macros and is therefore rebuilt after the commit. It may also be called while
  // the driver runs, as the test of an edited macro does.
  void SetMacros(std::vector<TiwayMacro> reads, std::vector<TiwayMacro> links) {
    TiwayMacroList& list = static_cast<CTiwayChannelProp*>(channel_->CustomProp())->Macros().List();
    list.Commit(std::move(reads), std::move(links));
    list.RebuildSecondaryList(true);
  }
  std::size_t CountOf(std::uint8_t command) {
    const Commands commands = adapter_.Commands();
    return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), command));
  }
};

TEST_F(TiwayMacroTest, TheMacrosAreInitialisedBeforeTheirTagsAreReadFromTheirBuffers) {
  // The link is triggered by macro 1 and shares source ID 1 with macros 1 and 2, while macro 40
  // has an ID to itself.
  TiwayMacro link = ReadMacro(3, 1, 200, 10);
  link.trigger = 1;
  SetMacros({ReadMacro(1, 1, 100, 10), ReadMacro(2, 1, 300, 4), ReadMacro(40, 2, 400, 2)}, {link});
  adapter_.SetWord(kSecondary, kV, 102, 77);
  FakeTag& tag = Tag(u"#001V102", DATATYPE_WORD, true, 0);
  // The initialisation sends 254 frames of command 0x10 alone before the tag can be read, so the
  // default wait would be too short.
  EXPECT_EQ(Read(tag, 20000), 77) << LogText();
  EXPECT_EQ(CountOf(0x10), 254u);
  EXPECT_EQ(CountOf(0x13), 2u) << "source IDs 1 and 2";
  // The three are macros 1 and 2 and the link, number 3.
  EXPECT_EQ(CountOf(0x14), 3u) << "macro 40 is never defined";
  EXPECT_EQ(CountOf(0x1C), 1u);
  EXPECT_EQ(Logged(u"Completed initializing macro(s)."), 1);
  const auto taken = adapter_.Taken();
  // The first buffer command is the one for source ID 1, whose three macros give it 2 + 3 * 4 = 14
  // bytes.
  const auto buffers = std::find_if(taken.begin(), taken.end(), [](const auto& f) { return f.command == 0x13; });
  ASSERT_NE(buffers, taken.end());
  EXPECT_EQ(buffers->bytes.size(), 2u + 3 * 4) << "three pairs of words";
  EXPECT_EQ(adapter_.Commands().back(), 0x15);
  // Later reads go to the buffer at once.
  const std::size_t before = adapter_.Commands().size();
  adapter_.SetWord(kSecondary, kV, 102, 78);
  EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == 78.0; }));
  const Commands commands = adapter_.Commands();
  EXPECT_TRUE(std::all_of(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(),
                          [](std::uint8_t c) { return c == 0x15; }));
}

TEST_F(TiwayMacroTest, ALinkWaitsForItsTriggersSecondaryAndIsMadeOnceItConnects) {
  constexpr std::uint8_t kLate = 9;
  TiwayMacro trigger = ReadMacro(1, 1, 100, 4);
  // Secondary 9 is not on the simulated network yet, so macro 1 cannot be set up and neither can
  // the link that it triggers. Macro 3 has the connected secondary and must work all the same.
  trigger.secondary = kLate;
  TiwayMacro link = ReadMacro(2, 1, 200, 4);
  link.trigger = 1;
  SetMacros({trigger, ReadMacro(3, 1, 300, 4)}, {link});
  adapter_.SetWord(kSecondary, kV, 300, 31);
  FakeTag& tag = Tag(u"#003V300", DATATYPE_WORD, true, 0);
  ASSERT_TRUE(RunLong([&] { return LastGood(tag).has_value(); }, 20000)) << LogText();
  EXPECT_EQ(LastGood(tag), 31);
  EXPECT_EQ(CountOf(0x1C), 0u) << "the trigger's secondary is not connected";
  // Once it is on the network, its connect makes the macros initialised again, the link too.
  adapter_.AddSecondary(kLate);
  ASSERT_TRUE(RunLong([&] { return CountOf(0x1C) == 1; }, 30000)) << LogText();
  // One completion without the late secondary and a second one with it.
  EXPECT_EQ(Logged(u"Completed initializing macro(s)."), 2);
}

TEST_F(TiwayMacroTest, AnMrswWarningIsLoggedWhileTheTagsUpdate) {
  SetMacros({ReadMacro(1, 1, 100, 10)}, {});
  adapter_.SetWord(kSecondary, kV, 100, 5);
  FakeTag& tag = Tag(u"#001V100", DATATYPE_WORD, true, 0);
  ASSERT_EQ(Read(tag, 20000), 5);
  // The adapter holds a single macro, so the first entry is the one the tag reads from. The code
  // is set after the first good read, and the value changes with it to show that data is still
  // accepted.
  adapter_.SetMrsw(adapter_.Macros().begin()->first, 0x8003);
  adapter_.SetWord(kSecondary, kV, 100, 6);
  EXPECT_TRUE(RunUntil([&] { return LastGood(tag) == 6.0; }));
  EXPECT_EQ(Logged(u"MRSW Error: 0x8003"), 1) << LogText();
}

TEST_F(TiwayMacroTest, AnEditedMacroPlacesItsTagsAgainAndDeactivatesThoseItNoLongerCovers) {
  SetMacros({ReadMacro(1, 1, 100, 10)}, {});
  // Each element holds its own number, so a reported value tells which element was read.
  for (std::uint16_t element = 100; element < 110; ++element) adapter_.SetWord(kSecondary, kV, element, element);
  FakeTag& kept = Tag(u"#001V104", DATATYPE_WORD, true, 0);
  FakeTag& dropped = Tag(u"#001V108", DATATYPE_WORD, true, 0);
  ASSERT_EQ(Read(kept, 20000), 104);
  ASSERT_EQ(Read(dropped), 108);
  // The macro now starts at V102 and ends at V105: V104 is two words into its data, no longer four.
  SetMacros({ReadMacro(1, 1, 102, 4)}, {});
  adapter_.SetWord(kSecondary, kV, 104, 204);
  ASSERT_TRUE(RunUntil([&] { return LastGood(kept) == 204.0; }, 20000)) << LogText();
  EXPECT_EQ(Logged(u"Macro tag address '#001V108' is invalid given new macro definition.  Tag deactivated."), 1)
      << LogText();
  // No value between the edit and the read of the new range but the invalidation, and the tag
  // the macro left is not read again.
  const auto reports = kept.reports.Events();
  const auto firstNew = std::find_if(reports.begin(), reports.end(), [](const auto& r) { return r.number == 204; });
  // A tag still using the old offset of four words would land on V106 in the new data and report
  // 106, a good value other than 104, which this rejects.
  EXPECT_TRUE(std::none_of(reports.begin(), firstNew, [](const auto& r) { return r.good && r.number != 104; }));
  ASSERT_FALSE(dropped.reports.Events().back().good);
  // The count is taken after the invalidation; another full update of the kept tag must leave it
  // unchanged.
  const std::size_t droppedReports = dropped.reports.Count();
  adapter_.SetWord(kSecondary, kV, 104, 205);
  ASSERT_TRUE(RunUntil([&] { return LastGood(kept) == 205.0; }));
  EXPECT_EQ(dropped.reports.Count(), droppedReports);
  EXPECT_EQ(Logged(u"is invalid given new macro definition"), 1);
}

TEST_F(TiwayMacroTest, AMacroSecondaryThatDoesNotConnectPutsItsDeviceInErrorAndIsLoggedOnce) {
  constexpr std::uint8_t kSilent = 9;
  adapter_.AddSilentSecondary(kSilent);
  // The device is on the same channel with the silent secondary's number, which ties the failed
  // connect to it by name in the message and through its error state.
  driver_test::FakeDevice& other = channel_->AddDevice(u"Device2", kModel, kSilent);
  TiwayMacro unreachable = ReadMacro(1, 1, 100, 4);
  unreachable.secondary = kSilent;
  SetMacros({unreachable, ReadMacro(2, 2, 300, 4)}, {});
  adapter_.SetWord(kSecondary, kV, 300, 31);
  FakeTag& tag = Tag(u"#002V300", DATATYPE_WORD, true, 0);
  // One unreachable secondary must not hold up the macros of the others, so macro 2 is still
  // initialised and read.
  ASSERT_TRUE(RunLong([&] { return LastGood(tag).has_value(); }, 20000)) << LogText();
  EXPECT_EQ(LastGood(tag), 31);
  EXPECT_TRUE(other.GetErrorState());
  EXPECT_FALSE(device_->GetErrorState()) << "the request's own device answered";
  // The walk tries the secondary again ten seconds on; it is reported once until it connects.
  ASSERT_TRUE(RunLong([&] { return CountOf(0x04) >= 3; }, 30000));
  EXPECT_EQ(Logged(u"Failed to connect secondary device 'Channel1.Device2'.  Retrying connect."), 1) << LogText();
}

TEST_F(TiwayMacroTest, EnablingAMacroThatDoesNotExistFailsWithoutTraffic) {
  FakeTag& enable = Tag(u"_Enable#5", DATATYPE_BOOLEAN, false);
  // No macros have been set, so number 5 is unknown. The write is refused inside the driver,
  // before any set-up of the adapter.
  EXPECT_FALSE(WriteDone(enable, Number(VT_BOOL, 1)));
  EXPECT_EQ(sim_.Requests(), 0u);
}

TEST_F(TiwayEngineTest, FaultPlan) {
  FakeTag& value = Tag(u"V100", DATATYPE_WORD);
  FakeTag& counter = Tag(u"V3000", DATATYPE_WORD);
  adapter_.CountRequestsAt(kSecondary, kV, 3000);
  // Built once because it is used twice, as a case of its own and in the random mix.
  const sim::Fault error{.kind = FaultKind::OwnFault, .custom = HostAdapter505::AdapterError(0x2001)};
  // The two late cases lie on either side of the time-out, at 100 and 300 ms: the first reply is
  // still in time, the second arrives after the driver has given up on it. The garbled data leaves
  // out fixCheck, unlike the framing test, so its checksum no longer matches.
  const std::vector<sim::FaultCase> cases = {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 20, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"an adapter error", {error}},
      {"a secondary error", {{.kind = FaultKind::OwnFault, .custom = HostAdapter505::SecondaryError(0x000A)}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent}, {.kind = FaultKind::Split, .ms = 20}, {.kind = FaultKind::BadCheck}, error},
       8,
       sim::ConnectFault::None,
       true},
  };
  channel_->PaceTick(&host_->Tick(), kPassMs);
  // setValue writes V100, the element behind the value tag, so the cases can change what a correct
  // read must return.
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { adapter_.SetWord(kSecondary, kV, 100, v); }},
                     cases);
}

}  // namespace
}  // namespace nx::ti505
