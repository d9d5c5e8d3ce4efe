// The driver loaded in the test host against the test DDE server of this process, which
// misbehaves on cue. The test moves the simulated tick on itself, 10 ms for every real
// millisecond, so that the initial update delay, the check interval and the service thread's
// passes run on the test's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/tables/record_fields.h"
#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_pacer.h"
#include "platform/com/bstr.h"
#include "platform/dde/tests/dde_peers.h"
#include "platform/files/memory_file.h"

namespace nx::ddelink {
namespace {

using namespace std::chrono_literals;
using nx::dde::testing::TextServer;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::driver_test::WaitUntil;

// Runs the loaded driver against a server in the same process and judges it by three records: the
// calls the server counted, the reports and write results of each fake tag, and the host's log. A
// test sets the server's value or faults, calls Start, adds tags with Tag and then moves simulated
// time with Run or RunUntil. Unless a TickPacer is running, the driver's tick stands still between
// those calls. Device settings are loaded before Start, and most tests call Advised to bring the
// link to a good value before they disturb it.
class DdeLinkEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_ = &host_.AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Default", 0);
    // The unanswered-poke test measures its waits against this value.
    device_->requestTimeoutMs = 1000;  // the server's default
  }
  void TearDown() override {
    // Calls still hanging are released before the host stops, since a driver thread held in one
    // could keep Stop waiting. This also covers tests that end early on a failed ASSERT.
    server_.calls.Release();
    host_.Stop();
  }

  // The device's two settings, as a project record gives them.
  void Settings(DWORD checkIntervalS, DWORD initialDelayS) {
    CMemFile file;
    nx::tables::records::Write<WORD>(&file, 0);
    // Version 1, the record layout that carries the initial delay as well as the check interval.
    nx::tables::records::Write<WORD>(&file, 1);
    nx::tables::records::Write<DWORD>(&file, checkIntervalS);
    nx::tables::records::Write<DWORD>(&file, initialDelayS);
    // The first file stands at its end after the writes, so the bytes move to a second one that
    // Load can read from the start.
    std::vector<BYTE> bytes = file.Detach();
    CMemFile record(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(device_->CustomProp()->Load(&record), 1);
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
  // Settings and Advised.
  void Start() {
    ASSERT_TRUE(host_.Start());
    host_.StartChannel(*channel_);
  }
  FakeTag& Tag(const char16_t* address, DATATYPE type) {
    // The counter rises before it is used, so names run T1, T2 and so on, and one test can add
    // several tags for the same item without a name clash.
    const std::string name = "T" + std::to_string(++tags_);
    FakeTag& tag = device_->AddTag(std::u16string(name.begin(), name.end()).c_str(), address, type, 100);
    // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
    return tag;
  }
  // Moves the tick on by `ms`, 10 ms a real millisecond.
  void Run(DWORD ms) {
    // Whole steps of 10 only: Run(25) moves the tick by 30. The sleep gives the driver's threads
    // real time to act on each step, where a single large jump could let several delays run out at
    // once.
    for (DWORD done = 0; done < ms; done += 10) {
      host_.Tick().Advance(10);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Runs until `done` holds, for at most `ms` of the tick.
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 20000) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more for the result, so it must have no side effects. The default of 20000 is 2000 steps, at
    // least 2 s of real time.
    for (DWORD run = 0; run < ms && !done(); run += 10) Run(10);
    return done();
  }
  std::size_t Logged(const std::u16string& text) {
    // The whole text must match, so a changed blank or full stop gives a count of 0.
    return host_.Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  std::string Log() {
    std::string text;
    for (const LogLine& line : host_.Log().Events()) text += std::string(line.text.begin(), line.text.end()) + "\n";
    return text;
  }
  // Counts good reports since the tag was added, so it stays above 0 after the tag has gone bad.
  // Use Reads for the present state.
  static std::size_t Good(FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; });
  }
  static bool Reads(FakeTag& tag, double value) {
    const auto reports = tag.reports.Events();
    // Looks at the latest report only: a bad report after the wanted value makes this false again.
    return !reports.empty() && reports.back().good && reports.back().number == value;
  }
  // The result tells only whether the write was queued; its outcome arrives later in tag.writes.
  // The string belongs to the variant and is freed by VariantClear, on the success path and the
  // failure path alike.
  bool Write(FakeTag& tag, const std::u16string& text, DWORD handle) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    const bool queued = host_.WriteValue(tag, value, handle);
    VariantClear(&value);
    return queued;
  }
  // Attaches a tag and waits until the server's value is its first good one.
  void Advised(FakeTag& tag) {
    // An update posted before an advise loop is open would reach no client, so the advise start is
    // awaited first. The post names Topic and Item, so this helper suits only a tag on that item.
    ASSERT_TRUE(RunUntil([&] { return server_.calls.Count("AdviseStart") >= 1; })) << Log();
    server_.PostAdvise(u"Topic", u"Item");
    ASSERT_TRUE(RunUntil([&] { return Good(tag) > 0; })) << Log();
  }

  // Declared before host_, so it is destroyed after it and outlives the driver that talks to it.
  TextServer server_;
  DriverHost host_{DRIVER_MODULE};
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
  int tags_ = 0;
};

TEST_F(DdeLinkEngine, TheFirstReadIsBadAndTagsOfOneItemInAnyCaseShareOneAdviseLoop) {
  // A value that tells the conversions apart: the WORD tag drops the fraction and reads 12, the
  // BOOLEAN tag reads true and the STRING tag keeps "12.7".
  server_.SetValue("12.7");
  Start();
  FakeTag& word = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  FakeTag& boolean = Tag(u"=server|TOPIC!item", DATATYPE_BOOLEAN);
  FakeTag& text = Tag(u"Server|Topic!ITEM", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] { return word.reports.Count() > 0; }));
  EXPECT_FALSE(word.reports.Events().front().good);
  Advised(word);
  // VARIANT_TRUE reads as -1.
  ASSERT_TRUE(RunUntil([&] { return Reads(word, 12) && Reads(boolean, -1) && Good(text) > 0; })) << Log();
  EXPECT_EQ(text.reports.Events().back().text, u"12.7");
  EXPECT_EQ(server_.calls.Count("Connect"), 1u) << server_.calls.Dump();
  EXPECT_EQ(server_.calls.Count("AdviseStart"), 1u) << server_.calls.Dump();

  // Not exactly zero, yet the BOOLEAN tag must read false: so small a number counts as zero.
  server_.SetValue("0.0000001");
  server_.PostAdvise(u"Topic", u"Item");
  ASSERT_TRUE(RunUntil([&] { return Reads(boolean, 0); })) << Log();
  // A text value ends at its first line break, so only "abc" arrives.
  server_.SetValue("abc\r\ndef");
  server_.PostAdvise(u"Topic", u"Item");
  ASSERT_TRUE(RunUntil([&] { return Good(text) > 0 && text.reports.Events().back().text == u"abc"; })) << Log();
}

TEST_F(DdeLinkEngine, NoDataOnAdviseStartGetsOneRequestAfterTheInitialDelay) {
  server_.SetValue("7");
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return server_.calls.Count("AdviseStart") == 1; })) << Log();
  // The default initial delay is 5 s. About 4500 ms after the advise start no request may have
  // gone out; with the next 1000 ms the delay has passed and the request is due.
  Run(4500);
  EXPECT_EQ(server_.calls.Count("Request"), 0u) << server_.calls.Dump();
  EXPECT_EQ(Good(tag), 0u);
  Run(1000);
  ASSERT_TRUE(RunUntil([&] { return Reads(tag, 7); }, 1000)) << Log();
  // Another 5 s must bring no second request, and it stays short of the default check interval of
  // 15 s.
  Run(5000);
  EXPECT_EQ(server_.calls.Count("Request"), 1u) << server_.calls.Dump();
}

TEST_F(DdeLinkEngine, ValuesAndWritesOfMoreThan255CharactersAreRefused) {
  server_.SetValue(std::string(300, 'x'));
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_STRING);
  // No update is posted here, so the long value reaches the driver in the answer to its own
  // request after the initial delay.
  ASSERT_TRUE(RunUntil([&] { return server_.calls.Count("Request") == 1; })) << Log();
  Run(2000);
  EXPECT_EQ(Good(tag), 0u) << "a value too long leaves the tag without one";

  // The write is accepted into the queue; the refusal shows only in its result, and the text never
  // reaches the server as a poke.
  ASSERT_TRUE(Write(tag, std::u16string(300, u'y'), 11));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; })) << Log();
  EXPECT_EQ(tag.writes.Events()[0].result, 0);
  EXPECT_EQ(Logged(u"DDE data error on server 'Server', topic 'Topic', item  'Item' detected."), 1u) << Log();
  EXPECT_EQ(server_.calls.Count("Poke"), 0u);
}

TEST_F(DdeLinkEngine, AWriteOnALinkNotReadyFailsAtOnce) {
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  // The tick has not moved since the tag was added, so the write meets a link that is not ready.
  // It must complete with result 0 instead of waiting for the connection.
  ASSERT_TRUE(host_.WriteWord(tag, 5, 21));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; })) << Log();
  EXPECT_EQ(tag.writes.Events()[0].result, 0);
  // The framework's 2012.
  EXPECT_TRUE(RunUntil([&] {
    // The full stop stands inside the closing quote here and outside it in the text expected after
    // a failed poke, so the two messages are counted apart.
    return Logged(u"Unable to write to address 'Server|Topic!Item' on device 'Channel1.Device1.'") == 1;
  })) << Log();
}

TEST_F(DdeLinkEngine, AWriteCompletesWithItsPokesOutcome) {
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  Advised(tag);
  ASSERT_TRUE(host_.WriteWord(tag, 5, 31));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; })) << Log();
  EXPECT_EQ(tag.writes.Events()[0].result, 1);
  ASSERT_EQ(server_.Seen().Count(XTYP_POKE), 1u);
  // The poke carries the number as text with its terminating zero. The length of 2 is given
  // because a plain literal would end at that zero.
  EXPECT_EQ(server_.Seen().Of(XTYP_POKE)[0].data, std::string("5\0", 2));

  // From here the server refuses pokes: the write is still queued, but completes with result 0 and
  // one log line.
  server_.pokeAnswer = DDE_FNOTPROCESSED;
  ASSERT_TRUE(host_.WriteWord(tag, 6, 32));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 2; })) << Log();
  EXPECT_EQ(tag.writes.Events()[1].result, 0) << "a refused poke fails the write";
  EXPECT_EQ(Logged(u"Unable to write to address 'Server|Topic!Item' on device 'Channel1.Device1'."), 1u) << Log();
}

TEST_F(DdeLinkEngine, AnUnansweredPokeFailsTheWriteAfterTheRequestTimeOut) {
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  Advised(tag);
  server_.calls.SetPlan(sim::CallPlan().From("Poke", 1, {.kind = sim::CallFaultKind::Hang}));
  ASSERT_TRUE(host_.WriteWord(tag, 5, 41));
  ASSERT_TRUE(RunUntil([&] { return server_.calls.Hung("Poke") == 1; }, 500)) << server_.calls.Dump();
  // Half of the 1000 ms time-out passes without a result. The wait that follows allows 1000 ms
  // more, so the failure must come by about 1500 ms after the poke.
  Run(500);
  EXPECT_EQ(tag.writes.Count(), 0u) << "the device's request time-out is 1000 ms";
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }, 1000)) << Log();
  EXPECT_EQ(tag.writes.Events()[0].result, 0);
  EXPECT_EQ(Logged(u"Unable to write to address 'Server|Topic!Item' on device 'Channel1.Device1'."), 1u) << Log();
  server_.calls.Release("Poke");
}

TEST_F(DdeLinkEngine, TheServerEndingLeavesItsLinksInactiveUntilItIsBack) {
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  Advised(tag);
  server_.Uninitialize();
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Server 'Server' topic 'Topic' disconnected.") == 1; })) << Log();
  // back() needs at least one report, which Advised has already waited for. The disconnect must
  // turn the tag bad, not leave it with its last good value.
  ASSERT_TRUE(RunUntil([&] { return !tag.reports.Events().back().good; })) << Log();
  EXPECT_TRUE(RunUntil([&] { return Logged(u"Failed to connect server 'Server' topic 'Topic'.") == 1; })) << Log();
}

TEST_F(DdeLinkEngine, AFailingConnectionIsLoggedOncePerRunOfFailures) {
  Settings(1, 1);
  // Connect calls 1 to 3 fail and the fourth goes through. Three failures in a row must give one
  // log line, not three.
  server_.calls.SetPlan(sim::CallPlan().For("Connect", 1, 3, {.kind = sim::CallFaultKind::Result, .result = 0}));
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return server_.calls.Count("Connect") >= 4; })) << server_.calls.Dump() << Log();
  // The test posts no update, so this value comes from the driver's own request, kept early by the
  // 1 s settings.
  ASSERT_TRUE(RunUntil([&] { return Good(tag) > 0; })) << Log();
  EXPECT_EQ(Logged(u"Failed to connect server 'Server' topic 'Topic'."), 1u) << Log();
  // The successful connection ended the first run of failures, so failing again after the server
  // has gone is a new run and raises the count to 2.
  server_.Uninitialize();
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Failed to connect server 'Server' topic 'Topic'.") == 2; })) << Log();
}

TEST_F(DdeLinkEngine, WritingTrueToTheSpecialTagRestartsEveryConversationAndAdviseLoop) {
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  FakeTag& other = Tag(u"Server|Topic!Other", DATATYPE_WORD);
  FakeTag& reinitialize = Tag(u"reinitializedde", DATATYPE_DEFAULT);
  Advised(tag);
  // Two items of one topic share a conversation: one Connect and two advise starts. The counts are
  // never reset, so after the restart they must be 2 and 4.
  ASSERT_TRUE(RunUntil([&] { return server_.calls.Count("AdviseStart") == 2 && Good(reinitialize) > 0; }));
  EXPECT_EQ(reinitialize.reports.Events().back().number, 0) << "the special tag reads false";

  VARIANT off;
  VariantInit(&off);
  off.vt = VT_BOOL;
  off.boolVal = VARIANT_FALSE;
  ASSERT_TRUE(host_.WriteValue(reinitialize, off, 51));
  ASSERT_TRUE(RunUntil([&] { return reinitialize.writes.Count() == 1; }));
  Run(500);
  EXPECT_EQ(server_.calls.Count("Connect"), 1u) << "false restarts nothing";

  // A plain copy is enough, because a VT_BOOL variant owns no memory.
  VARIANT on = off;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_.WriteValue(reinitialize, on, 52));
  ASSERT_TRUE(RunUntil([&] { return Logged(u"Successful reinitialization.") == 1; })) << Log();
  EXPECT_EQ(reinitialize.writes.Events()[1].result, 1);
  EXPECT_EQ(server_.calls.Count("Connect"), 2u) << server_.calls.Dump();
  EXPECT_TRUE(RunUntil([&] { return server_.calls.Count("AdviseStart") == 4; }, 500)) << server_.calls.Dump();
  // Counting calls shows only that the loops were asked for; an update on the second item shows
  // that a restarted loop delivers data.
  server_.SetValue("99");
  server_.PostAdvise(u"Topic", u"Other");
  EXPECT_TRUE(RunUntil([&] { return Reads(other, 99); })) << Log();
}

TEST_F(DdeLinkEngine, ChannelsDeletedWhileTheServerNeverAnswersStopWithinTheirBound) {
  server_.calls.SetPlan(sim::CallPlan().From("Connect", 1, {.kind = sim::CallFaultKind::Hang}));
  ASSERT_TRUE(host_.Start());
  // StopChannel blocks the test's thread, which then cannot call Run, so the pacer has to move the
  // tick meanwhile.
  nx::driver_test::TickPacer pacer(host_, 10);
  FakeTag& tag = device_->AddTag(u"T1", u"Server|Topic!Item", DATATYPE_WORD, 100);
  std::chrono::steady_clock::duration longest{};
  for (int cycle = 0; cycle < 200; ++cycle) {
    host_.StartChannel(*channel_);
    ASSERT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
    // The first cycle waits until Connect really hangs. Later ones sleep 0 to 6 ms, so the stop
    // meets the channel at different stages of its start.
    if (cycle == 0) {
      ASSERT_TRUE(server_.calls.WaitForHung("Connect", 1)) << server_.calls.Dump();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 7));
    }
    const auto start = std::chrono::steady_clock::now();
    host_.StopChannel(*channel_);
    longest = std::max(longest, std::chrono::steady_clock::now() - start);
  }
  // Real time, not the simulated tick, and taken over the longest of the 200 stops, so one slow
  // stop fails the test.
  EXPECT_LT(longest, 2500ms);
  EXPECT_EQ(
      host_.Log().CountIf([](const LogLine& l) { return l.text.find(u"is left to end") != std::u16string::npos; }), 0u);
  server_.calls.Release();
}

struct CheckCase {
  DWORD checkIntervalS;
  std::size_t requests;  // in 20 s after the first value
};

// Adds the parameter to the existing fixture, which has none, so that its helpers serve TEST_P as
// well.
class DdeLinkCheck : public DdeLinkEngine, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DdeLinkCheck, TheServerIsCheckedOnceTheValueIsOlderThanTheCheckInterval) {
  Settings(GetParam().checkIntervalS, 5);
  Start();
  FakeTag& tag = Tag(u"Server|Topic!Item", DATATYPE_WORD);
  Advised(tag);
  Run(20000);
  EXPECT_EQ(server_.calls.Count("Request"), GetParam().requests) << server_.calls.Dump();
  EXPECT_TRUE(tag.reports.Events().back().good);
}

// With 0 no check is made. With 15 the value is old enough once within the 20 s; the answer renews
// it, so a second request would not be due until about 30 s.
INSTANTIATE_TEST_SUITE_P(Intervals, DdeLinkCheck, ::testing::Values(CheckCase{0, 0}, CheckCase{15, 1}));

}  // namespace
}  // namespace nx::ddelink
