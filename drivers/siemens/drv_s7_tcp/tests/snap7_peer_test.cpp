// The driver module in the test host against node-snap7's S7 server (tests/snap7, its packages
// installed by scripts/setup-deps) on the ISO-on-TCP port: reads of data block, flag, input,
// output, counter and timer tags agree with what node-snap7's client reads of the same areas,
// writes land where that client finds them, and a tag of a data block the server lacks fails
// alone with its message once. Skipped where Node.js or the packages are missing.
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
  return static_cast<double>(std::stoull(line.substr(at * 2, bytes * 2), nullptr, 16));
}

class Snap7PeerTest : public ::testing::Test {
 protected:
  template <typename Done>
  bool RunUntil(Done done) {
    for (int step = 0; step < 500; ++step) {
      if (done()) return true;
      host_.Tick().Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
    return tag;
  }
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

  const std::uint32_t address_ = nx::sim::TestLoopbackAddress();
  DriverHost host_{DRIVER_MODULE};
};

TEST_F(Snap7PeerTest, ReadsAgreeWithTheServersClientAndWritesLandWhereItFindsThem) {
  if (!Snap7Server::Installed()) GTEST_SKIP() << "Node.js or node-snap7 is not installed";
  Snap7Server server(address_);
  ASSERT_TRUE(server.Ready());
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
  FakeTag& missing = Tag(plc, u"DB99,DBW0", DATATYPE_WORD);
  const std::vector<FakeTag*> good{&word, &dword, &real, &flag, &input, &output, &counter, &timer};
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : good) {
      if (!Last(*tag)) return false;
    }
    return missing.reports.CountIf([](const TagReport& r) { return !r.good; }) > 1;
  })) << Dump(good);
  EXPECT_EQ(Last(word), Number(db1, 0, 2));
  EXPECT_EQ(Last(dword), Number(db1, 2, 4));
  EXPECT_EQ(Last(real), 10.0) << "41 20 00 00";
  EXPECT_EQ(Last(flag) != 0.0, (static_cast<int>(Number(reads[1], 0, 1)) & 0x02) != 0);
  EXPECT_EQ(Last(input), Number(reads[2], 0, 1));
  EXPECT_EQ(Last(output), Number(reads[3], 0, 1));
  EXPECT_EQ(reads[4], "0123");
  EXPECT_EQ(Last(counter), 123) << "the counter in BCD";
  EXPECT_EQ(reads[5], "2123");
  EXPECT_EQ(Last(timer), 123000) << "the timer's 123 at base 1 s";
  EXPECT_EQ(host_.Log().CountIf([](const LogLine& line) {
    return line.text.find(u"Device returned data access error [Code=0x0A]") != std::u16string::npos;
  }),
            1u);

  FakeTag& written = Tag(plc, u"DB1,DBW10", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Last(written).has_value(); }));
  ASSERT_TRUE(host_.WriteWord(written, 0xBEEF, 1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() > 0; }));
  EXPECT_EQ(written.writes.Events().front().result, 1);
  const std::vector<std::string> after = ClientReads(address_);
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[0].substr(20, 4), "beef");
  host_.StopChannel(channel);
}

}  // namespace
