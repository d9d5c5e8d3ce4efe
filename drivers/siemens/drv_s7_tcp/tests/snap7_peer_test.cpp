// The driver module in the test host against node-snap7's S7 server (tests/snap7, its packages
// installed by scripts/setup-deps) on the ISO-on-TCP port: reads of data block, flag, input,
// output, counter and timer tags agree with what node-snap7's client reads of the same areas,
// writes land where that client finds them, and a tag of a data block the server lacks fails
// alone with its message once; S7 strings and characters, S7-200 and S7-400 devices likewise.
// Skipped where Node.js or the packages are missing.
#include "drivers/siemens/drv_s7_tcp/tests/snap7_peer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::s7tcp::test::ClientReads;
using nx::s7tcp::test::Snap7Server;

// The value of `bytes` bytes of a line of hexadecimal bytes from byte `at`, high byte first.
double Number(const std::string& line, std::size_t at, std::size_t bytes) {
  // Two digits stand for a byte, so `at` 2 and `bytes` 4 cut the eight digits from position 4. A
  // double holds values of up to four bytes, the most the tests ask for, exactly.
  return static_cast<double>(std::stoull(line.substr(at * 2, bytes * 2), nullptr, 16));
}

// Gives both tests one loopback address, which server, client and devices share, and a driver host
// that RunUntil moves on while a test waits for reports or finished writes.
class Snap7PeerTest : public ::testing::Test {
 protected:
  // Waits for `done` in up to 500 steps, each ticking the host, advancing it by 50 and sleeping 10
  // ms of real time. The sleep leaves the server, which answers over real sockets, time to reply;
  // without it the steps could run out before an answer arrives.
  template <typename Done>
  bool RunUntil(Done done) {
    for (int step = 0; step < 500; ++step) {
      if (done()) return true;
      host_.Tick().Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Looks once more, since the last step may have brought the awaited result after its own
    // check.
    return done();
  }
  // Adds a writable tag that bears its address as its name and starts its scan. The check is an
  // EXPECT because gtest's fatal ASSERT macros need a function that returns void.
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
    return tag;
  }
  // Text for a failed wait: each tag's last good value, or -1 where there is none, then the log.
  // Log characters are narrowed one by one, so those beyond ASCII don't survive.
  std::string Dump(const std::vector<FakeTag*>& tags) {
    std::string text;
    for (FakeTag* tag : tags) text += std::to_string(Last(*tag).value_or(-1)) + " ";
    for (const LogLine& line : host_.Log().Events()) text += "\n" + std::string(line.text.begin(), line.text.end());
    return text;
  }
  // The last report's value; none unless it was good.
  static std::optional<double> Last(const FakeTag& tag) {
    const std::vector<TagReport> reports = tag.reports.Events();
    if (reports.empty() || !reports.back().good) return std::nullopt;
    return reports.back().number;
  }

  // The text counterpart of Last: "(none)" stands for a tag without reports or whose last report
  // was bad, so an earlier good text doesn't hide a later failure.
  static std::u16string LastText(const FakeTag& tag) {
    const std::vector<TagReport> reports = tag.reports.Events();
    return reports.empty() || !reports.back().good ? u"(none)" : reports.back().text;
  }
  // Sets up a device at the shared address; `number` also becomes its driver number, so the
  // devices of one channel are given different ones.
  FakeDevice& Device(FakeChannel& channel, const WCHAR* name, const WCHAR* model, int number) {
    FakeDevice& device = channel.AddDevice(name, model, number);
    device.SetStringId(id_.c_str());
    device.driverNum = number;
    device.requestTimeoutMs = 2000;
    return device;
  }

  // Declared before `id_`, whose initializer reads it: members are initialized in the order of
  // their declaration.
  const std::uint32_t address_ = nx::sim::TestLoopbackAddress();
  const std::u16string id_ = nx::kit::FormatIpv4(address_);
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(Snap7PeerTest, ReadsAgreeWithTheServersClientAndWritesLandWhereItFindsThem) {
  if (!Snap7Server::Installed()) GTEST_SKIP() << "Node.js or node-snap7 is not installed";
  Snap7Server server(address_);
  ASSERT_TRUE(server.Ready());
  // The expected values come from the server's own client before the driver starts. The entries
  // are used below in the order data block 1, flags, inputs, outputs, counter, timer.
  const std::vector<std::string> reads = ClientReads(address_);
  ASSERT_EQ(reads.size(), 6u);
  const std::string& db1 = reads[0];

  ASSERT_TRUE(host_.Start());
  FakeChannel& channel = host_.AddChannel(u"Channel1");
  FakeDevice& plc = channel.AddDevice(u"Plc", u"S7-300", 1);
  const std::u16string id = nx::kit::FormatIpv4(address_);
  plc.SetStringId(id.c_str());
  plc.requestTimeoutMs = 2000;
  host_.StartChannel(channel);
  FakeTag& word = Tag(plc, u"DB1,DBW0", DATATYPE_WORD);
  FakeTag& dword = Tag(plc, u"DB1,DBD2", DATATYPE_DWORD);
  FakeTag& real = Tag(plc, u"DB1,DBD6", DATATYPE_FLOAT);
  FakeTag& flag = Tag(plc, u"M0.1", DATATYPE_BOOLEAN);
  FakeTag& input = Tag(plc, u"IB0", DATATYPE_BYTE);
  FakeTag& output = Tag(plc, u"QB0", DATATYPE_BYTE);
  FakeTag& counter = Tag(plc, u"C0", DATATYPE_WORD);
  FakeTag& timer = Tag(plc, u"T0", DATATYPE_DWORD);
  // Kept out of `good`, as this tag has to fail while the others, on the same device, go on
  // reading.
  FakeTag& missing = Tag(plc, u"DB99,DBW0", DATATYPE_WORD);
  const std::vector<FakeTag*> good{&word, &dword, &real, &flag, &input, &output, &counter, &timer};
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : good) {
      if (!Last(*tag)) return false;
    }
    // Waiting for a second bad report is what gives the later count of log messages its meaning:
    // after a single failure, one message would not show that repeats are suppressed.
    return missing.reports.CountIf([](const TagReport& r) { return !r.good; }) > 1;
  })) << Dump(good);
  EXPECT_EQ(Last(word), Number(db1, 0, 2));
  EXPECT_EQ(Last(dword), Number(db1, 2, 4));
  EXPECT_EQ(Last(real), 10.0) << "41 20 00 00";
  // Flag bit 1 is mask 0x02 of the first flag byte; both sides are reduced to true or false before
  // they are compared.
  EXPECT_EQ(Last(flag) != 0.0, (static_cast<int>(Number(reads[1], 0, 1)) & 0x02) != 0);
  EXPECT_EQ(Last(input), Number(reads[2], 0, 1));
  EXPECT_EQ(Last(output), Number(reads[3], 0, 1));
  EXPECT_EQ(reads[4], "0123");
  EXPECT_EQ(Last(counter), 123) << "the counter in BCD";
  // The leading digit 2 selects the base of 1 s and 123 is the count, so the tag shows 123 x 1000
  // = 123000 ms.
  EXPECT_EQ(reads[5], "2123");
  EXPECT_EQ(Last(timer), 123000) << "the timer's 123 at base 1 s";
  EXPECT_EQ(host_.Log().CountIf([](const LogLine& line) {
    return line.text.find(u"Device returned data access error [Code=0x0A]") != std::u16string::npos;
  }),
            1u);

  FakeTag& written = Tag(plc, u"DB1,DBW10", DATATYPE_WORD);
  // The write waits until the tag has been read once, so a failure after this point concerns the
  // write and not the connection or the address.
  ASSERT_TRUE(RunUntil([&] { return Last(written).has_value(); }));
  ASSERT_TRUE(host_.WriteWord(written, 0xBEEF, 1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() > 0; }));
  EXPECT_EQ(written.writes.Events().front().result, 1);
  const std::vector<std::string> after = ClientReads(address_);
  ASSERT_EQ(after.size(), 6u);
  // Byte 10 of the data block begins at digit 20, and its word is four digits long, high byte
  // first.
  EXPECT_EQ(after[0].substr(20, 4), "beef");
  // The server is a local of the test and ends before the fixture's host does, so the channel is
  // stopped while the server still runs.
  host_.StopChannel(channel);
}

// Strings of both kinds, and an S7-400 in rack 0, slot 3 and an S7-200 on its TSAPs beside an
// S7-300, against the same server: each reads what the client reads, and what they write the
// client finds.
TEST_F(Snap7PeerTest, StringsAndEveryDirectModelAgreeWithTheServersClient) {
  if (!Snap7Server::Installed()) GTEST_SKIP() << "Node.js or node-snap7 is not installed";
  Snap7Server server(address_);
  ASSERT_TRUE(server.Ready());
  const std::vector<std::string> reads = ClientReads(address_);
  ASSERT_EQ(reads.size(), 6u);
  // Checks the server's data first: from byte 16 (digit 32) come the maximum 0a, the length 05 and
  // five characters, seven bytes in 14 digits.
  ASSERT_EQ(reads[0].substr(32, 14), "0a0548656c6c6f") << "an S7 string of 10 holding Hello";

  ASSERT_TRUE(host_.Start());
  FakeChannel& channel = host_.AddChannel(u"Channel1");
  FakeDevice& s7300 = Device(channel, u"S7300", u"S7-300", 1);
  FakeDevice& s7400 = Device(channel, u"S7400", u"S7-400", 2);
  // Rack and slot are loaded before the channel starts, so they are in place when the device first
  // connects.
  nx::kit::test::LoadDeviceXml(*s7400.CustomProp(),
                               u"<S7400><Communications><Rack>0</Rack><Slot>3</Slot></Communications></S7400>");
  FakeDevice& s7200 = Device(channel, u"S7200", u"S7-200", 3);
  host_.StartChannel(channel);
  FakeTag& s7String = Tag(s7300, u"DB1,STRING16.10", DATATYPE_STRING);
  // Starts right behind the S7 string, whose two leading bytes and ten characters fill bytes 16 to
  // 27.
  FakeTag& characters = Tag(s7300, u"DB1,S28.8", DATATYPE_STRING);
  FakeTag& word400 = Tag(s7400, u"DB1,DBD2", DATATYPE_DWORD);
  FakeTag& string400 = Tag(s7400, u"DB1,STRING16.10", DATATYPE_STRING);
  FakeTag& word200 = Tag(s7200, u"VW0", DATATYPE_WORD);
  FakeTag& bit200 = Tag(s7200, u"V0.4", DATATYPE_BOOLEAN);
  FakeTag& flags200 = Tag(s7200, u"MB0", DATATYPE_BYTE);
  const std::vector<FakeTag*> all{&s7String, &characters, &word400, &string400, &word200, &bit200, &flags200};
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : all) {
      if (!Last(*tag) && LastText(*tag) == u"(none)") return false;
    }
    return true;
  })) << Dump(all);
  EXPECT_EQ(LastText(s7String), u"Hello");
  EXPECT_EQ(LastText(characters), u"ABCDEFGH");
  EXPECT_EQ(Last(word400), Number(reads[0], 2, 4));
  EXPECT_EQ(LastText(string400), u"Hello");
  EXPECT_EQ(Last(word200), Number(reads[0], 0, 2)) << "V memory is data block 1";
  // V0.4 is bit 4, mask 0x10, of the byte that is also the high byte of VW0.
  EXPECT_EQ(Last(bit200) != 0.0, (static_cast<int>(Number(reads[0], 0, 1)) & 0x10) != 0);
  EXPECT_EQ(Last(flags200), Number(reads[1], 0, 1));

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"World!");
  ASSERT_TRUE(host_.WriteValue(s7String, text, 1));
  // Frees the string while the write may still be pending, so this relies on WriteValue not
  // holding on to the caller's BSTR.
  VariantClear(&text);
  FakeTag& written200 = Tag(s7200, u"VW40", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Last(written200).has_value(); }));
  ASSERT_TRUE(host_.WriteWord(written200, 0xCAFE, 2));
  // The writes go to two devices and may finish in either order, so both are awaited before the
  // client reads again.
  ASSERT_TRUE(RunUntil([&] { return s7String.writes.Count() > 0 && written200.writes.Count() > 0; }));
  EXPECT_EQ(s7String.writes.Events().front().result, 1);
  EXPECT_EQ(written200.writes.Events().front().result, 1);
  const std::vector<std::string> after = ClientReads(address_);
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[0].substr(32, 16), "0a06576f726c6421") << "the string's maximum kept, its length and text";
  // VW40 is byte 40 of data block 1, hence digit 80.
  EXPECT_EQ(after[0].substr(80, 4), "cafe");
  host_.StopChannel(channel);
}

}  // namespace
