// The system monitor module in the driver test host, reading this computer's counters: the
// processor counter against mpstat (package sysstat) and the memory counter against
// MemAvailable under load, a failing counter reported once, writes refused, batches of
// QuerySize, and the tags generated for picked counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"
#include "platform/com/variant.h"
#include "platform/pdh/tests/cpu_load.h"
#include "tests/support/wait_until.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::sysmon::CSysMonDeviceProp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Cuts each UTF-16 unit down to one char, which keeps ASCII text intact and garbles anything else.
// It serves for messages and for the ASCII paths compared here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Reads the kernel's own figure. "MemAvailable:" is 13 characters long, so the number is parsed
// from there; stod skips the leading blanks and stops before the unit. A line with 2048 kB gives
// 2097152. Returns -1 when there is no such line.
double MemAvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    if (!line.starts_with("MemAvailable:")) continue;
    return std::stod(line.substr(13)) * 1024.0;
  }
  return -1;
}

// One host with one channel for each test. The tests add their devices first, then start the
// channel, then add tags. Tests that call StartTicking run in real time; the others leave the tick
// still and move it by hand with Advance, which makes tags fall due together.
class SysMonDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(NX_SYSMON_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }
  // The ticker works on the host's tick, so it stops before the host is destroyed. The log also
  // belongs to the host and is printed for a failed test while it still exists.
  void TearDown() override {
    StopTicking();
    if (HasFailure()) {
      for (const LogLine& line : host_->Log().Events()) std::cout << "log: " << Narrow(line.text) << "\n";
    }
    host_.reset();
  }

  // The tick runs on its own, as the server's timer would.
  void StartTicking() { ticker_ = std::make_unique<nx::driver_test::RunningTick>(host_->Tick()); }
  // Also fine when ticking was never started, as resetting an empty pointer does nothing.
  void StopTicking() { ticker_.reset(); }

  // The running number is passed as the device's index, so devices of one test get 0, 1, 2 and so
  // on. The ID is the machine to read from.
  FakeDevice& Device(const WCHAR* name, const WCHAR* id = u"localhost") {
    FakeDevice& device = channel_->AddDevice(name, u"N/A", static_cast<int>(devices_++));
    device.SetStringId(id);
    return device;
  }
  static CSysMonDeviceProp& Settings(FakeDevice& device) {
    return *static_cast<CSysMonDeviceProp*>(device.CustomProp());
  }

  // Adds a tag and starts scanning it; the address doubles as the tag's name. readWrite is cleared
  // before AddTag because the module refuses a tag with the default access. The check is an
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type = DATATYPE_DOUBLE, DWORD scanRateMs = 100) {
    FakeTag& tag = device.AddTag(address, address, type, scanRateMs);
    tag.readWrite = 0;
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  // Counts log lines equal to the whole text, not lines that contain it.
  std::size_t Logged(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  std::size_t devices_ = 0;
  std::unique_ptr<nx::driver_test::RunningTick> ticker_;
};

TEST_F(SysMonDriver, ProcessorTimeAgreesWithMpstatAndAvailableBytesWithMemAvailableUnderLoad) {
  nx::pdh::test::BusyThreads busy(2);
  FakeDevice& device = Device(u"Device1");
  host_->StartChannel(*channel_);
  StartTicking();
  FakeTag& processor = Tag(device, u"Processor(_Total)\\% Processor Time");
  FakeTag& memory = Tag(device, u"Memory\\Available Bytes");
  // Both tags must deliver good values before the measurement starts, so the start of scanning
  // does not fall into the compared window.
  ASSERT_TRUE(processor.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  ASSERT_TRUE(memory.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));

  const auto from = Clock::now();
  const double mpstat = nx::pdh::test::MpstatBusyPercent();
  const double available = MemAvailableBytes();
  const auto to = Clock::now();
  // The passes that ended within mpstat's second.
  ASSERT_TRUE(processor.reports.WaitFor([&](const TagReport& r) { return r.good && r.received > to; }, 10s));
  // The load ends after the window is covered and before the possible skip, so mpstat and the
  // driver have measured the same load.
  busy.Stop();
  if (mpstat < 0) GTEST_SKIP() << "no mpstat (package sysstat)";

  double sum = 0;
  int count = 0;
  for (const TagReport& r : processor.reports.Events()) {
    // A pass takes two samples 250 ms apart. A report received less than 250 ms after the start
    // took its first sample before mpstat began, so it is left out.
    if (!r.good || r.received < from + 250ms || r.received > to) continue;
    EXPECT_EQ(r.type, VT_R8);
    sum += r.number;
    ++count;
  }
  ASSERT_GT(count, 0);
  // The mean of the window is compared, within 5 percentage points, because single passes vary
  // more than the second that mpstat averages.
  EXPECT_NEAR(sum / count, mpstat, 5.0);
  const TagReport lastMemory = memory.reports.Events().back();
  ASSERT_TRUE(lastMemory.good);
  // Memory use moves between the two readings, so 5 percent of the available amount is allowed.
  EXPECT_NEAR(lastMemory.number, available, 0.05 * available);
}

TEST_F(SysMonDriver, AFailingCounterIsReportedOnceByItsStatusAndALongTagGetsALong) {
  struct Case {
    const WCHAR* deviceId;
    const WCHAR* address;
    const char16_t* message;
  };
  // Each row spoils a different part: the counter, the object, the instance, then the machine. The
  // row number is the device number in the message, so row 2 must log Channel1.Device2. Moving a
  // row means changing its text.
  const Case cases[] = {
      {u"localhost", u"Processor(_Total)\\% Procesor Time",
       u"Counter 'Channel1.Device0.Processor(_Total)\\% Procesor Time' was not found."},
      {u"localhost", u"Processr(_Total)\\% Processor Time",
       u"Peformance object 'Channel1.Device1.Processr(_Total)\\% Processor Time' was not found."},
      {u"localhost", u"Processor(4096)\\% Processor Time",
       u"Instance 'Channel1.Device2.Processor(4096)\\% Processor Time' was not found."},
      {u"elsewhere.invalid", u"Memory\\Available Bytes",
       u"Unable to connect to machine 'Channel1.Device3.Memory\\Available Bytes'."},
  };
  // The devices are the channel's before it runs, as the server's are.
  std::vector<FakeDevice*> devices;
  int index = 0;
  for (const Case& c : cases) {
    // Builds the name from a single digit, which works for up to ten rows.
    const std::u16string name = u"Device" + std::u16string(1, static_cast<char16_t>(u'0' + index++));
    devices.push_back(&Device(name.c_str(), c.deviceId));
  }
  // A fifth device with a valid counter shows that the failing ones do not stop the channel from
  // reading.
  FakeDevice& last = Device(u"Device4");
  host_->StartChannel(*channel_);
  StartTicking();
  std::vector<FakeTag*> failing;
  for (std::size_t i = 0; i < std::size(cases); ++i) failing.push_back(&Tag(*devices[i], cases[i].address));
  FakeTag& good = Tag(last, u"Memory\\Available MBytes", DATATYPE_LONG);
  for (FakeTag* tag : failing) {
    // Waiting for three bad reports per tag gives the module the chance to log a failure again;
    // the count of exactly 1 below then shows that it does not.
    EXPECT_TRUE(tag->reports.WaitForCount(3, 10s));
    for (const TagReport& r : tag->reports.Events()) EXPECT_FALSE(r.good);
  }
  for (const Case& c : cases) EXPECT_EQ(Logged(c.message), 1u) << Narrow(c.message);
  ASSERT_TRUE(good.reports.WaitFor([](const TagReport& r) { return r.good; }, 10s));
  // A tag of type long gets a 4-byte integer, where the double tags of the test above get VT_R8.
  EXPECT_EQ(good.reports.Events().front().type, VT_I4);
  EXPECT_GT(good.reports.Events().front().number, 0);
}

TEST_F(SysMonDriver, APassReportsItsPathsAndOneEntryPerTagInBatchOrder) {
  channel_->recordFrames = true;
  FakeDevice& device = Device(u"Device1");
  host_->StartChannel(*channel_);
  FakeTag& available = Tag(device, u"Memory\\Available Bytes", DATATYPE_DOUBLE, 60000);
  FakeTag& missing = Tag(device, u"Memory\\No Such Counter", DATATYPE_DOUBLE, 60000);
  FakeTag& cache = Tag(device, u"Memory\\Cache Bytes", DATATYPE_LONG, 60000);
  // The first reads may come in separate passes, as the tags are added one by one. They are waited
  // for so that the next pass holds the three together.
  for (FakeTag* tag : {&available, &missing, &cache}) ASSERT_TRUE(tag->reports.WaitForCount(1, 10s));
  // The tick stood still: the three fall due again at one time, in one batch.
  host_->Tick().Advance(60000);
  // An entry is a letter, a blank, a number and a blank. Three entries therefore hold six blanks,
  // which tells the joint pass from those with fewer tags.
  ASSERT_TRUE(channel_->rxFrames.WaitFor(
      [](const std::string& frame) { return std::count(frame.begin(), frame.end(), ' ') == 6; }, 10s));
  const std::string machine = "\\\\" + Narrow(std::u16string(nx::sysmon::BuildMachinePath(u"localhost"))).substr(2);
  const auto tx = channel_->txFrames.Events();
  // The sent frame holds the full paths one after another without a separator. The missing counter
  // contributes no path.
  EXPECT_NE(std::find(tx.begin(), tx.end(), machine + "\\Memory\\Available Bytes" + machine + "\\Memory\\Cache Bytes"),
            tx.end());
  const auto rx = channel_->rxFrames.Events();
  // The received frame still has an entry for the missing counter, marked "e", at its place
  // between the two values. The double is written with six decimals and the long without any.
  const std::regex entries(R"(v [0-9]+\.[0-9]{6} e 3221228473 v [0-9]+ )");
  EXPECT_TRUE(std::any_of(rx.begin(), rx.end(), [&](const std::string& f) { return std::regex_match(f, entries); }))
      << rx.back();
}

TEST_F(SysMonDriver, WritesFailAtOnceWith2012) {
  FakeDevice& device = Device(u"Device1");
  host_->StartChannel(*channel_);
  StartTicking();
  FakeTag& tag = Tag(device, u"Memory\\Available Bytes");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 5;
  ASSERT_TRUE(host_->WriteValue(tag, value, 7));
  ASSERT_TRUE(tag.writes.WaitForCount(1, 10s));
  EXPECT_EQ(tag.writes.Events().front().result, 0);
  // The log line may arrive later than the write's result, so it is waited for.
  EXPECT_TRUE(nx::test::WaitUntil([&] {
    return host_->Log().CountIf([](const LogLine& l) { return l.text.starts_with(u"Unable to write to address"); }) ==
           1;
  }));
}

TEST_F(SysMonDriver, ATagOfAnotherAccessOrTypeIsRefused) {
  FakeDevice& device = Device(u"Device1");
  host_->StartChannel(*channel_);
  // This tag keeps its default access, unlike those made by Tag(), and that alone gets it refused.
  FakeTag& writable = device.AddTag(u"W", u"Memory\\Available Bytes", DATATYPE_DOUBLE, 100);
  EXPECT_FALSE(host_->AddTag(writable));
  FakeTag& word = device.AddTag(u"Word", u"Memory\\Available Bytes", DATATYPE_WORD, 100);
  // Read access is right here, so the refusal comes from the type.
  word.readWrite = 0;
  EXPECT_FALSE(host_->AddTag(word));
  // Both tags share address and device, so both refusals log the same text.
  EXPECT_EQ(Logged(u"Address 'Memory\\Available Bytes' is not valid on device 'Channel1.Device1'."), 2u);
}

TEST_F(SysMonDriver, DueTagsOfOneDeviceAreReadInBatchesOfQuerySize) {
  FakeDevice& device = Device(u"Device1");
  // 150 due tags make one pass of 100 and one of 50. With the default of 50 there would be three
  // passes, and the checks below would fail.
  Settings(device).SetQuerySize(100);
  host_->StartChannel(*channel_);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 150; ++i) tags.push_back(&Tag(device, u"Memory\\Available Bytes", DATATYPE_DOUBLE, 1000));
  // The first round is not measured, because tags added one after another may be read in uneven
  // passes.
  for (FakeTag* tag : tags) ASSERT_TRUE(tag->reports.WaitForCount(1, 30s));
  // The tick stood still: every tag falls due again at one time.
  host_->Tick().Advance(1000);
  for (FakeTag* tag : tags) ASSERT_TRUE(tag->reports.WaitForCount(2, 30s));
  std::vector<Clock::time_point> second;
  for (FakeTag* tag : tags) second.push_back(tag->reports.Events()[1].received);
  // Once sorted, times 0 to 99 belong to the first pass and 100 to 149 to the second.
  std::sort(second.begin(), second.end());
  // A pass samples twice 250 ms apart: the passes are at least that far apart.
  EXPECT_LT(second[99] - second[0], 200ms);
  // The bound is 200 ms and not 250, which leaves room for reports of the first pass that arrive
  // late.
  EXPECT_GE(second[100] - second[99], 200ms);
  EXPECT_LT(second[149] - second[100], 200ms);
}

TEST_F(SysMonDriver, PickedCountersBecomeTagsOfTheirObjectAndInstanceGroups) {
  std::vector<GeneratedTagEntry> entries;
  // The entries are copied out during the callback. The test looks at them after the wait on
  // generatedTags below.
  channel_->onAddTags = [&](CTagDatabaseContainer* container) {
    for (int i = 0; i < container->GetCount(); ++i) {
      GeneratedTagEntry entry;
      container->GetTag(i, entry);
      entries.push_back(entry);
    }
  };
  FakeDevice& device = Device(u"Device1");
  host_->StartChannel(*channel_);
  nx::sysmon::ImportItems items;
  for (const auto& [counter, path] : {std::pair{u"% Processor Time", u"Processor(_Total)\\% Processor Time"},
                                      std::pair{u"Available Bytes", u"Memory\\Available Bytes"}}) {
    nx::sysmon::ImportItem item;
    item.counterName = counter;
    item.path = path;
    items.Add(item);
  }
  Settings(device).ReplaceImportItems(items);
  ASSERT_TRUE(channel_->generatedTags.WaitForCount(1, 10s));
  ASSERT_EQ(entries.size(), 2u);
  // Memory was picked second but comes first, so the entries do not follow the order of picking.
  EXPECT_EQ(std::u16string(entries[0].groupPath), u"Memory\\");
  EXPECT_EQ(std::u16string(entries[0].name), u"Available Bytes");
  EXPECT_EQ(std::u16string(entries[1].groupPath), u"Processor\\U_Total");
  EXPECT_EQ(std::u16string(entries[1].name), u"P_ Processor Time");
  EXPECT_EQ(std::u16string(entries[1].address), u"Processor(_Total)\\% Processor Time");
  // The pending mark may still be set for a moment after the tags reach the channel.
  EXPECT_TRUE(nx::test::WaitUntil([&] { return !Settings(device).IsGenerationPending(); }));
  EXPECT_EQ(Settings(device).ImportItemCount(), 0u);
  EXPECT_EQ(Logged(u"Attempting to automatically generate tags for Device 'Channel1.Device1'."), 1u);
}

}  // namespace
