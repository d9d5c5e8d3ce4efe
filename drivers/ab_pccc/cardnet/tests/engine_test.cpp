// The card driver's channels end to end in the driver test host: tags read and written through
// a virtual card behind the card kit's stand-in, answered by a PCCC responder; the frames and
// their transaction numbers, retries against a silent card, late replies, a configuration
// change, statuses and frame errors, and their messages.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/tests/card_rig.h"
#include "drivers/ab_pccc/cardnet/tests/xml_settings.h"
#include "drivers/test_host/driver_host.h"
#include "tests/support/thread_count.h"

namespace nx::cardnet {
namespace {

using namespace testing;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::LogLine;
using driver_test::TagReport;

constexpr const WCHAR* kModulePath = DRIVER_MODULE;
constexpr const WCHAR* kFixed = u"SLC 500 Fixed I/O";
constexpr const WCHAR* kPlc5 = u"PLC-5 Family";

Bytes FrameBytes(const std::string& frame) { return Bytes(frame.begin(), frame.end()); }

class CardEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    DrvXTest_Reset();
    rig_ = std::make_unique<MailboxRig>("DHPD4000");
    rig_->plc.AddFile(8, 8);
    rig_->plc.AddFile(9, 42);
    host_ = std::make_unique<DriverHost>(kModulePath);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    LoadSettings(channel_->CustomProp(), u"<CardInfo><KT><StationNumber>1</StationNumber></KT></CardInfo>");
    channel_->recordFrames = true;
    slc_ = &channel_->AddDevice(u"Slc", kFixed, 3);
    plc5_ = &channel_->AddDevice(u"Plc5", kPlc5, 4);
    plc5_->driverNum = 1;
    for (FakeDevice* device : {slc_, plc5_}) {
      device->attempts = 1;
      device->requestTimeoutMs = 1000;
    }
    tick_ = std::make_unique<FastTick>(host_->Tick());
    host_->StartChannel(*channel_);
  }
  void TearDown() override {
    if (host_ != nullptr) host_->Stop();
    tick_.reset();
    host_.reset();
    rig_.reset();
    DrvXTest_Reset();
  }

  FakeTag& Scan(FakeDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type, DWORD rate = 100) {
    FakeTag& tag = device.AddTag(name, address, type, rate);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  static std::optional<double> LastGood(const FakeTag& tag) {
    const std::vector<TagReport> reports = tag.reports.Events();
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
      if (it->good) return it->number;
    }
    return std::nullopt;
  }
  static bool HasGood(const FakeTag& tag, double value) {
    return tag.reports.CountIf([&](const TagReport& r) { return r.good && r.number == value; }) > 0;
  }
  std::size_t Logged(const std::u16string& part) {
    return host_->Log().CountIf([&](const LogLine& l) { return l.text.find(part) != std::u16string::npos; });
  }
  std::vector<Bytes> Sent() {
    std::vector<Bytes> frames;
    for (const std::string& f : channel_->txFrames.Events()) frames.push_back(FrameBytes(f));
    return frames;
  }
  static std::uint16_t Tns(const Bytes& frame) { return static_cast<std::uint16_t>(frame[6] | (frame[7] << 8)); }
  CCardChannelProp& Prop() { return *static_cast<CCardChannelProp*>(channel_->CustomProp()); }

  std::unique_ptr<MailboxRig> rig_;
  std::unique_ptr<DriverHost> host_;
  std::unique_ptr<FastTick> tick_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* slc_ = nullptr;
  FakeDevice* plc5_ = nullptr;
};

TEST_F(CardEngine, BlockReadsHaveTheirExactFramesAndTheFirstTnsIsOne) {
  rig_->plc.SetWord(7, 31, 0x5678);
  FakeTag& first = Scan(*slc_, u"First", u"N7:0", DATATYPE_WORD);
  FakeTag& last = Scan(*slc_, u"Last", u"N7:31", DATATYPE_WORD);
  // The first tag may be read alone before the second joins its block: the block's frame is
  // the one asking for 64 bytes.
  const Bytes slcBlock{0x03, 0x05, 0x01, 0x00, 0x0F, 0x00, 0xA2, 0x40, 0x07, 0x89, 0x00, 0x00};
  const auto sentSlcBlock = [&] {
    for (const Bytes& f : Sent()) {
      if (f.size() == 14 && Bytes(f.begin(), f.begin() + 6) == Bytes(slcBlock.begin(), slcBlock.begin() + 6) &&
          Bytes(f.begin() + 8, f.end()) == Bytes(slcBlock.begin() + 6, slcBlock.end())) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(WaitFor([&] { return HasGood(first, 0x1234) && HasGood(last, 0x5678) && sentSlcBlock(); }));
  const std::vector<Bytes> sent = Sent();
  EXPECT_EQ(Tns(sent[0]), 1u);
  // The same block on a PLC-5: a word range read of 32 elements.
  FakeTag& p1 = Scan(*plc5_, u"P1", u"N7:0", DATATYPE_WORD);
  FakeTag& p2 = Scan(*plc5_, u"P2", u"N7:31", DATATYPE_WORD);
  const Bytes plc5Block{0x01, 0x00, 0x00, 0x20, 0x00, 0x06, 0x07, 0x00, 0x40};
  const auto sentPlc5Block = [&] {
    for (const Bytes& f : Sent()) {
      if (f[0] == 4 && f.size() == 17 && Bytes(f.begin() + 8, f.end()) == plc5Block) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor([&] { return HasGood(p1, 0x1234) && HasGood(p2, 0x5678) && sentPlc5Block(); }));
}

TEST_F(CardEngine, TheTnsRunsToTwoHundredFiftyFiveAndThenZero) {
  FakeTag& tag = Scan(*slc_, u"Fast", u"N7:0", DATATYPE_WORD, 10);
  ASSERT_TRUE(WaitFor([&] { return channel_->txFrames.Count() >= 260; }, std::chrono::seconds(60)));
  const std::vector<Bytes> sent = Sent();
  for (std::size_t i = 0; i < 260; ++i) ASSERT_EQ(Tns(sent[i]), (i + 1) % 256) << i;
  EXPECT_TRUE(LastGood(tag));
}

TEST_F(CardEngine, ASilentCardIsAskedAsOftenAsTheAttemptsWithANewTnsEachTime) {
  slc_->attempts = 3;
  std::atomic<int> beforeFailure{0};
  const auto failed = [this] { return slc_->errorStates.CountIf([](bool error) { return error; }) > 0; };
  // Counts the requests the card takes before the device is put in error, and answers none.
  rig_->SetResponder([&](std::uint8_t, std::span<const std::uint8_t>) -> std::optional<Bytes> {
    if (!failed()) ++beforeFailure;
    return std::nullopt;
  });
  Scan(*slc_, u"Silent", u"N7:0", DATATYPE_WORD, 60000);
  ASSERT_TRUE(WaitFor(failed));
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(Tns(sent[0]), 1u);
  EXPECT_EQ(Tns(sent[1]), 2u);
  EXPECT_EQ(Tns(sent[2]), 3u);
  EXPECT_EQ(beforeFailure.load(), 3);
}

TEST_F(CardEngine, ALateReplyIsWaitedPast) {
  rig_->SetResponder([this](std::uint8_t destination, std::span<const std::uint8_t> message) {
    auto right = sim::AnswerCardMessage(rig_->simulator, destination, message);
    if (!right) return right;
    // The reply to the request before comes first: the card TNS's high byte one lower.
    Bytes stale = *right;
    stale[3] = static_cast<std::uint8_t>(stale[3] - 1);
    if (rig_->card.PostReplyNow(stale)) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (rig_->card.ReplyWaiting() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return right;
  });
  FakeTag& tag = Scan(*slc_, u"Late", u"N7:0", DATATYPE_WORD, 60000);
  ASSERT_TRUE(WaitFor([&] { return HasGood(tag, 0x1234); }));
  // One request, two replies taken: the late one and its own.
  EXPECT_EQ(channel_->txFrames.Count(), 1u);
  EXPECT_EQ(channel_->rxFrames.Count(), 2u);
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
}

TEST_F(CardEngine, AConfigurationChangeRestartsTheCard) {
  FakeTag& tag = Scan(*slc_, u"Tag", u"N7:0", DATATYPE_WORD, 50);
  ASSERT_TRUE(WaitFor([&] { return HasGood(tag, 0x1234) && Logged(u"Protocol Load on DHPD4000 Completed") == 1; }));
  Prop().SetChanged();
  ASSERT_TRUE(WaitFor([&] { return Logged(u"Protocol Load on DHPD4000 Completed") == 2; }));
  rig_->plc.SetWord(7, 0, 0x2222);
  EXPECT_TRUE(WaitFor([&] { return HasGood(tag, 0x2222); }));
}

TEST_F(CardEngine, DataTablesAreReadAndWrittenEndToEnd) {
  FakeTag& word = Scan(*slc_, u"Word", u"N7:1", DATATYPE_WORD);
  ASSERT_TRUE(WaitFor([&] { return HasGood(word, 0); }));
  ASSERT_TRUE(host_->WriteWord(word, 0x4321, 7));
  ASSERT_TRUE(word.writes.WaitForCount(1));
  EXPECT_EQ(word.writes.Events()[0].result, 1);
  EXPECT_EQ(rig_->plc.Word(7, 1), 0x4321);
  EXPECT_TRUE(WaitFor([&] { return HasGood(word, 0x4321); }));
}

TEST_F(CardEngine, Plc5FloatsExchangeTheirHalves) {
  // 1.5 is 0x3FC00000: a PLC-5 keeps its high half in the first word.
  rig_->plc.SetWord(8, 0, 0x3FC0);
  rig_->plc.SetWord(8, 1, 0x0000);
  FakeTag& plc5 = Scan(*plc5_, u"P5", u"F8:0", DATATYPE_FLOAT);
  FakeTag& slc = Scan(*slc_, u"Slc", u"F8:0", DATATYPE_FLOAT);
  ASSERT_TRUE(WaitFor([&] { return LastGood(plc5) && LastGood(slc); }));
  EXPECT_EQ(*LastGood(plc5), 1.5);
  // The same words on an SLC are a denormal, read as 0.
  EXPECT_EQ(*LastGood(slc), 0.0);
}

TEST_F(CardEngine, StatusRepliesDeactivateOrKeepTheTagAndAreLoggedOnce) {
  // N10 is not there: EXT STS 0x06.
  FakeTag& missing = Scan(*slc_, u"Missing", u"N10:0", DATATYPE_WORD, 20);
  ASSERT_TRUE(WaitFor([&] { return Logged(u"Tag deactivated.") == 1; }));
  EXPECT_TRUE(
      WaitFor([&] { return Logged(u"N10:0 on device 'Channel1.Slc'.  [Status=0xF0, Ext. Status=0x06]") == 1; }));
  // Deactivated: N10 is not asked for again.
  const auto askedForN10 = [this] {
    std::size_t n = 0;
    for (const Bytes& f : Sent()) n += f.size() > 10 && f[10] == 10 ? 1 : 0;
    return n;
  };
  const std::size_t asked = askedForN10();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(askedForN10(), asked);
  host_->StopScan(missing);
  host_->RemoveTag(missing);
  // EXT STS 0x1A: logged once, the tag stays active and is asked again.
  sim::FaultPlan plan;
  sim::Fault fault{sim::FaultKind::OwnFault};
  fault.custom = sim::PcccResponder::kExtendedStatusFault;
  fault.value = 0x1A;
  plan.From(1, fault);
  rig_->simulator.SetPlan(plan);
  FakeTag& kept = Scan(*slc_, u"Kept", u"N7:0", DATATYPE_WORD, 20);
  channel_->txFrames.Clear();
  ASSERT_TRUE(WaitFor([&] { return channel_->txFrames.Count() >= 4; }));
  EXPECT_EQ(Logged(u"[Status=0xF0, Ext. Status=0x1A]."), 1u);
  EXPECT_EQ(Logged(u"Ext. Status=0x1A].  Tag deactivated."), 0u);
  (void)kept;
}

TEST_F(CardEngine, AnStLengthOf83IsAFrameError) {
  rig_->plc.SetWord(9, 0, 83);
  FakeTag& text = Scan(*slc_, u"Text", u"ST9:0", DATATYPE_STRING, 20);
  ASSERT_TRUE(WaitFor([&] { return Logged(u"Frame received contains errors.") == 1; }));
  EXPECT_EQ(text.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  rig_->plc.SetWord(9, 0, 2);
  rig_->plc.SetWord(9, 1, 'H' << 8 | 'i');
  EXPECT_TRUE(
      WaitFor([&] { return text.reports.CountIf([](const TagReport& r) { return r.good && r.text == u"Hi"; }) > 0; }));
}

TEST_F(CardEngine, WriteFailuresAreLoggedOnEveryTry) {
  FakeTag& word = Scan(*slc_, u"Word", u"N7:2", DATATYPE_WORD, 60000);
  ASSERT_TRUE(WaitFor([&] { return LastGood(word).has_value(); }));
  sim::FaultPlan plan;
  sim::Fault fault{sim::FaultKind::OwnFault};
  fault.custom = sim::PcccResponder::kStatusFault;
  fault.value = 0x10;
  plan.From(1, fault);
  rig_->simulator.SetPlan(plan);
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(host_->WriteWord(word, static_cast<WORD>(i), static_cast<DWORD>(i)));
    ASSERT_TRUE(word.writes.WaitForCount(static_cast<std::size_t>(i)));
    EXPECT_EQ(word.writes.Events().back().result, 0);
  }
  EXPECT_EQ(Logged(u"Unable to write to address N7:2 on device 'Channel1.Slc'.  [Status=0x10]."), 2u);
}

TEST_F(CardEngine, StartStopCyclesAgainstASilentCardStayBounded) {
  rig_->SetResponder([](std::uint8_t, std::span<const std::uint8_t>) -> std::optional<Bytes> { return std::nullopt; });
  // A hundred times real time: each cycle restarts the card, whose waits are seconds long.
  tick_ = std::make_unique<FastTick>(host_->Tick(), 20);
  slc_->attempts = 3;
  host_->StopChannel(*channel_);
  const std::size_t threadsBefore = nx::test::ProcessThreadCount();
  auto slowest = std::chrono::steady_clock::duration::zero();
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < 200; ++cycle) {
    host_->StartChannel(*channel_);
    FakeTag& tag = slc_->AddTag(u"Cycle", u"N7:0", DATATYPE_WORD, 10);
    ASSERT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    const std::size_t taken = rig_->card.RequestsTaken();
    ASSERT_TRUE(WaitFor([&] { return rig_->card.RequestsTaken() > taken; })) << cycle;
    const auto stopping = std::chrono::steady_clock::now();
    host_->StopChannel(*channel_);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - stopping);
  }
  // Every stop waits for the worker only as long as one reply wait; no thread is left behind.
  EXPECT_LT(slowest, std::chrono::seconds(2));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(200));
  EXPECT_TRUE(WaitFor([&] { return nx::test::ProcessThreadCount() <= threadsBefore; }, std::chrono::seconds(5)))
      << nx::test::ProcessThreadCount() << " threads, " << threadsBefore << " before";
  EXPECT_EQ(DrvXTest_OpenHandles(), 0);
  EXPECT_EQ(DrvXTest_OpenMemories(), 0);
  host_->StartChannel(*channel_);
}

}  // namespace
}  // namespace nx::cardnet
