// The driver module in the test host against the simulated S7 controller and NetLink gateway
// on their ports: block tags read together and a missing data block failing alone, the packing
// of requests into one PDU, tshark's reading of the traffic, writes alone and the NetLink bit write read first, error
// classes told once an episode, demoted devices and a channel deleted while its request waits.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/siemens/tests/sim/s7/netlink_gateway.h"
#include "drivers/siemens/tests/sim/s7/s7_device.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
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
using nx::sim::FaultKind;

constexpr std::uint16_t kIsoPort = 102;

bool IsJob(const std::string& frame, std::uint8_t function) {
  return frame.size() > 18 && static_cast<std::uint8_t>(frame[8]) == 0x01 &&
         static_cast<std::uint8_t>(frame[17]) == function;
}

class S7EngineTest : public ::testing::Test {
 protected:
  S7EngineTest() : plcSim_(plc_), gatewaySim_(gateway_) {}

  void Start() {
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    channel_->recordFrames = true;
  }

  FakeDevice& Device(const WCHAR* name, const WCHAR* model, int number, std::uint32_t address) {
    FakeDevice& device = channel_->AddDevice(name, model, number);
    ids_.push_back(std::make_unique<std::u16string>(nx::kit::FormatIpv4(address)));
    device.SetStringId(ids_.back()->c_str());
    device.driverNum = number;
    device.requestTimeoutMs = 1000;
    return device;
  }

  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  template <typename Done>
  bool RunUntil(Done done) {
    for (int step = 0; step < 500; ++step) {
      if (done()) return true;
      host_->Tick().Advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  static std::size_t Goods(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; });
  }
  static std::size_t Bads(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return !r.good; });
  }
  std::size_t Logged(std::u16string_view part) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text.find(part) != std::u16string::npos; });
  }
  // The ISO connection requests the channel sent.
  std::size_t Connects() {
    return channel_->txFrames.CountIf(
        [](const std::string& frame) { return frame.size() > 5 && static_cast<std::uint8_t>(frame[5]) == 0xE0; });
  }
  // Lets the connection threads run for a while with the tick standing still.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

  // The item counts of the jobs of `function` the channel sent.
  std::vector<int> JobItems(std::uint8_t function) {
    std::vector<int> items;
    for (const std::string& frame : channel_->txFrames.Events()) {
      if (IsJob(frame, function)) items.push_back(static_cast<std::uint8_t>(frame[18]));
    }
    return items;
  }

  nx::driver_test::TestRegistry registry_;
  nx::sim::S7DeviceCodec plc_;
  nx::sim::Simulator plcSim_;
  nx::sim::NetLinkGatewayCodec gateway_;
  nx::sim::Simulator gatewaySim_;
  const std::uint32_t plcAddress_ = nx::sim::TestLoopbackAddress();
  const std::uint32_t gatewayAddress_ = plcAddress_ + 1;
  nx::sim::TcpServer plcServer_{plcSim_, plcAddress_, kIsoPort};
  nx::sim::TcpServer gatewayServer_{gatewaySim_, gatewayAddress_, kIsoPort};
  std::vector<std::unique_ptr<std::u16string>> ids_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
};

TEST_F(S7EngineTest, BlockTagsAreDeliveredAndAMissingDataBlockFailsAloneOnce) {
  plc_.SetArea(0x84, 5, {0x12, 0x34, 0x00, 0x07});
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  FakeTag& byte = Tag(plc, u"DB5,DBB3", DATATYPE_BYTE);
  FakeTag& missing = Tag(plc, u"DB9,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 1 && Goods(byte) > 1 && Bads(missing) > 1; }));
  EXPECT_EQ(word.reports.Events().front().number, 0x1234);
  EXPECT_EQ(byte.reports.Events().front().number, 7);
  EXPECT_EQ(Logged(u"Device returned data access error [Code=0x0A]"), 1u);
  EXPECT_EQ(Logged(u"DB9,DBW0"), 1u) << "the message names the tag that failed";
}

// Each read item takes 12 of the request's 226 bytes: 18 fit, the 19th goes to the next request.
TEST_F(S7EngineTest, ReadsArePackedWithinTheRequestBytesOfOnePdu) {
  plc_.SetArea(0x84, 1, std::vector<std::uint8_t>(700, 0));
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  std::vector<std::u16string> addresses;
  for (int block = 0; block < 21; ++block) {
    const std::string offset = std::to_string(block * 32);
    addresses.push_back(u"DB1,DBB" + std::u16string(offset.begin(), offset.end()));
  }
  std::vector<FakeTag*> tags;
  for (const std::u16string& address : addresses) tags.push_back(&Tag(plc, address.c_str(), DATATYPE_BYTE));
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : tags) {
      if (Goods(*tag) == 0) return false;
    }
    return true;
  }));
  const std::vector<int> items = JobItems(0x04);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], 18);
  EXPECT_GE(items[0] + items[1], 21) << "the other three go in the next request";
  for (int count : items) EXPECT_LE(count, 18);
}

TEST_F(S7EngineTest, ABlockOfTheWholeBufferFillsARequestAlone) {
  registry_.SetDriverDword(u"drv_s7_tcp", u"Block Size", 222);
  plc_.SetArea(0x84, 1, std::vector<std::uint8_t>(222, 1));
  plc_.SetArea(0x84, 2, std::vector<std::uint8_t>(222, 2));
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& first = Tag(plc, u"DB1,DBB0", DATATYPE_BYTE);
  FakeTag& last = Tag(plc, u"DB1,DBB221", DATATYPE_BYTE);
  FakeTag& other = Tag(plc, u"DB2,DBB0", DATATYPE_BYTE);
  ASSERT_TRUE(RunUntil([&] { return Goods(first) > 0 && Goods(last) > 0 && Goods(other) > 0; }));
  const std::vector<int> items = JobItems(0x04);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 1);
  EXPECT_EQ(last.reports.Events().front().number, 1);
  EXPECT_EQ(other.reports.Events().front().number, 2);
}

TEST_F(S7EngineTest, TsharkDecodesTheTrafficOfReadsAndWritesOfEveryClass) {
  if (nx::test::RunCommand("command -v tshark && command -v text2pcap").status != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  plc_.SetArea(0x84, 5, std::vector<std::uint8_t>(16, 0));
  plc_.SetArea(0x83, 0, std::vector<std::uint8_t>(16, 0));
  plc_.SetArea(0x81, 0, std::vector<std::uint8_t>(4, 0));
  plc_.SetArea(0x82, 0, std::vector<std::uint8_t>(4, 0));
  plc_.SetArea(0x1C, 0, std::vector<std::uint8_t>(16, 0));
  plc_.SetArea(0x1D, 0, std::vector<std::uint8_t>(16, 0));
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  std::vector<FakeTag*> tags{&Tag(plc, u"DB5,DBW0", DATATYPE_WORD), &Tag(plc, u"DB5,DBD4", DATATYPE_FLOAT),
                             &Tag(plc, u"M10.3", DATATYPE_BOOLEAN), &Tag(plc, u"I0.0", DATATYPE_BOOLEAN),
                             &Tag(plc, u"QB1", DATATYPE_BYTE),      &Tag(plc, u"C5", DATATYPE_WORD),
                             &Tag(plc, u"T3", DATATYPE_DWORD)};
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : tags) {
      if (Goods(*tag) == 0) return false;
    }
    return true;
  }));
  ASSERT_TRUE(host_->WriteWord(*tags[0], 0x1234, 1));
  ASSERT_TRUE(host_->WriteWord(*tags[5], 123, 2));
  VARIANT on{};
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_->WriteValue(*tags[2], on, 3));
  ASSERT_TRUE(
      RunUntil([&] { return tags[0]->writes.Count() + tags[2]->writes.Count() + tags[5]->writes.Count() == 3; }));
  // One snapshot of the record: the channel goes on polling meanwhile.
  const std::string input = plcSim_.Record().Text2pcapInput();
  std::size_t given = 0;
  for (std::size_t at = 0; at < input.size();) {
    if (input.compare(at, 2, "I ") == 0 || input.compare(at, 2, "O ") == 0) ++given;
    const std::size_t end = input.find('\n', at);
    at = end == std::string::npos ? input.size() : end + 1;
  }
  TempFolder folder;
  folder.WriteAll("frames.txt", input);
  const std::string text = folder.Os("frames.txt").string();
  const std::string capture = folder.Os("frames.pcapng").string();
  ASSERT_EQ(
      nx::test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,102 '" + text + "' '" + capture + "'").status, 0);
  const nx::test::CommandRun decoded = nx::test::RunCommand(
      "(tshark -r '" + capture + "' -Y tpkt -T fields -e s7comm.param.func -e _ws.malformed 2>/dev/null)");
  ASSERT_EQ(decoded.status, 0) << decoded.output;
  std::size_t frames = 0;
  std::size_t reads = 0;
  std::size_t writes = 0;
  for (std::size_t at = 0; at < decoded.output.size();) {
    const std::size_t end = decoded.output.find('\n', at);
    const std::string line = decoded.output.substr(at, end - at);
    at = end == std::string::npos ? decoded.output.size() : end + 1;
    ++frames;
    EXPECT_EQ(line.find('\t') + 1, line.size()) << "malformed: " << line;
    if (line.starts_with("0x04")) ++reads;
    if (line.starts_with("0x05")) ++writes;
  }
  EXPECT_EQ(frames, given);
  EXPECT_GT(reads, 0u);
  EXPECT_EQ(writes, 2u) << "the three writes in one job, and its acknowledgement";
}

TEST_F(S7EngineTest, TwoDevicesTakeTurns) {
  plc_.SetArea(0x84, 5, {0, 1});
  nx::sim::S7DeviceCodec second;
  second.SetArea(0x84, 5, {0, 2});
  nx::sim::Simulator secondSim(second);
  nx::sim::TcpServer secondServer(secondSim, plcAddress_ + 2, kIsoPort);
  ASSERT_TRUE(secondServer.Listening());
  Start();
  FakeDevice& first = Device(u"First", u"S7-300", 1, plcAddress_);
  FakeDevice& other = Device(u"Second", u"S7-400", 2, plcAddress_ + 2);
  host_->StartChannel(*channel_);
  FakeTag& a = Tag(first, u"DB5,DBW0", DATATYPE_WORD);
  FakeTag& b = Tag(other, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(a) > 3 && Goods(b) > 3; }));
  EXPECT_EQ(a.reports.Events().back().number, 1);
  EXPECT_EQ(b.reports.Events().back().number, 2);
  // Each read job carries one device's tag: one item each.
  for (int items : JobItems(0x04)) EXPECT_EQ(items, 1);
}

TEST_F(S7EngineTest, AWriteGoesAloneAndANetLinkBitIsReadThenWritten) {
  plc_.SetArea(0x84, 5, {0, 0, 0, 0});
  gateway_.SetArea(0, '3', 0, {0xF0, 0x00});
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  FakeDevice& netLink = Device(u"Gateway", u"NetLink: S7-300", 2, gatewayAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  FakeTag& bit = Tag(netLink, u"M0.3", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0 && Goods(bit) > 0; }));
  ASSERT_TRUE(host_->WriteWord(word, 0xBEEF, 7));
  VARIANT on{};
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_->WriteValue(bit, on, 8));
  ASSERT_TRUE(RunUntil([&] { return word.writes.Count() > 0 && bit.writes.Count() > 0; }));
  EXPECT_EQ(word.writes.Events().front().result, 1);
  EXPECT_EQ(bit.writes.Events().front().result, 1);
  EXPECT_EQ(JobItems(0x05), std::vector<int>{1});
  EXPECT_EQ(plc_.Area(0x84, 5)[0], 0xBE);
  EXPECT_EQ(plc_.Area(0x84, 5)[1], 0xEF);
  EXPECT_EQ(gateway_.Area(0, '3', 0)[0], 0xF8) << "only bit 3 changed";
}

// Bits 8..15 of a data block bit row are bits 0..7 of the next byte: read from it and written
// to it, directly and through a gateway, with no other bit of either byte changed.
TEST_F(S7EngineTest, DataBlockBitsAboveSevenAreTheNextBytesBothWays) {
  const std::vector<std::uint8_t> bytes{0x00, 0x00, 0x01, 0x90};
  plc_.SetArea(0x84, 5, bytes);
  gateway_.SetArea(0, '1', 5, bytes);
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  FakeDevice& netLink = Device(u"Gateway", u"NetLink: S7-300", 2, gatewayAddress_);
  host_->StartChannel(*channel_);
  struct Case {
    const char16_t* address;
    bool on;
  };
  const Case cases[] = {{u"DB5,DBX2.0", true},  {u"DB5,DBX2.7", false}, {u"DB5,DBX2.8", false},
                        {u"DB5,DBX2.12", true}, {u"DB5,DBX2.15", true}, {u"DB5,X2.12", true},
                        {u"DB5,KM2.12", true},  {u"DB5,DBX3.4", true},  {u"DB5,DBX2.13", false}};
  for (FakeDevice* device : {&plc, &netLink}) {
    std::vector<FakeTag*> tags;
    for (const Case& c : cases) tags.push_back(&Tag(*device, c.address, DATATYPE_BOOLEAN));
    ASSERT_TRUE(RunUntil([&] {
      for (const FakeTag* tag : tags) {
        if (Goods(*tag) == 0) return false;
      }
      return true;
    }));
    for (std::size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(tags[i]->reports.Events().front().number != 0, cases[i].on)
          << (device == &plc ? "direct" : "gateway") << ", case " << i;
    }
  }
  VARIANT on{};
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  FakeTag& direct = Tag(plc, u"DB5,DBX2.9", DATATYPE_BOOLEAN);
  FakeTag& gated = Tag(netLink, u"DB5,DBX2.9", DATATYPE_BOOLEAN);
  ASSERT_TRUE(host_->WriteValue(direct, on, 11));
  ASSERT_TRUE(host_->WriteValue(gated, on, 12));
  ASSERT_TRUE(RunUntil([&] { return direct.writes.Count() > 0 && gated.writes.Count() > 0; }));
  EXPECT_EQ(direct.writes.Events().front().result, 1);
  EXPECT_EQ(gated.writes.Events().front().result, 1);
  const std::vector<std::uint8_t> written{0x00, 0x00, 0x01, 0x92};
  EXPECT_EQ(plc_.Area(0x84, 5), written);
  EXPECT_EQ(gateway_.Area(0, '1', 5), written);
}

TEST_F(S7EngineTest, AnErrorClassFailsEveryItemAndIsToldOnceAnEpisode) {
  plc_.SetArea(0x84, 5, {0, 1});
  // Requests 1 and 2 set the connection up; 3 and 4 are refused with class 0x85, 6 too.
  const nx::sim::Fault refused{
      .kind = FaultKind::OwnFault, .value = 0x85, .custom = nx::sim::S7DeviceCodec::ErrorClass};
  plcSim_.SetPlan(nx::sim::FaultPlan().On(3, refused).On(4, refused).On(6, refused));
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0 && Bads(word) > 2; }));
  EXPECT_EQ(Logged(u"Device returned protocol error [Class=0x85, Code=0x00]"), 2u)
      << "two episodes, with a good read between them";
}

// A misbehaving controller: each fault fails the read it hits (with the message named, if any)
// and the next read is good; the faults that close the connection make it connect again.
TEST_F(S7EngineTest, AFaultFailsItsReadAndTheNextReadIsGood) {
  using Codec = nx::sim::S7DeviceCodec;
  struct Case {
    const char* name;
    std::uint64_t request;  // 1 the ISO connection, 2 the setup, 3 the first read
    nx::sim::Fault fault;
    const char16_t* message;  // null: none
    bool reconnects;
  };
  const Case cases[] = {
      {"a setup refused with class 0x81 starts again at the connection",
       2,
       {.kind = FaultKind::OwnFault, .value = 0x81, .custom = Codec::ErrorClass},
       u"Unable to establish association with device 'Channel1.Plc'.  Device returned protocol error [Class=0x81",
       true},
      {"an error TPDU",
       3,
       {.kind = FaultKind::OwnFault, .value = 0x02, .custom = Codec::ErrorTpdu},
       u"Device returned transport error [Code=0x02]",
       false},
      {"a stale reference before the answer is passed over",
       3,
       {.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true},
       nullptr,
       false},
      {"a later reference fails the read",
       3,
       {.kind = FaultKind::WrongSequence, .at = 1},
       u"Frame contains errors",
       false},
      {"an answer without the last-unit bit is passed over until the read times out, which closes",
       3,
       {.kind = FaultKind::OwnFault, .custom = Codec::NotLastUnit},
       nullptr,
       true},
      {"a TPKT longer than the receive buffer closes the connection",
       3,
       {.kind = FaultKind::Garble, .at = 2, .value = 0x10},
       u"Frame contains errors",
       true},
      {"an answer split in two is read whole", 3, {.kind = FaultKind::Split, .at = 9, .ms = 20}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plc_.SetArea(0x84, 5, {0x00, 0x2A});
    plcSim_.SetPlan(nx::sim::FaultPlan().On(plcSim_.Requests() + c.request, c.fault));
    plcSim_.Record().Clear();
    Start();
    FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
    host_->StartChannel(*channel_);
    FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
    ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0; }));
    EXPECT_EQ(word.reports.Events().back().number, 0x2A);
    if (c.message != nullptr) {
      EXPECT_EQ(Logged(c.message), 1u);
    }
    EXPECT_EQ(Connects(), c.reconnects ? 2u : 1u);
    host_->StopChannel(*channel_);
    host_.reset();
  }
}

TEST_F(S7EngineTest, ADemotedDeviceThatDiscardsWritesFailsThemWithoutTraffic) {
  plc_.SetArea(0x84, 5, {0, 1});
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0; }));
  plc.demoted = true;
  plc.discardWritesWhileDemoted = true;
  ASSERT_TRUE(host_->WriteWord(word, 0x1111, 3));
  ASSERT_TRUE(RunUntil([&] { return word.writes.Count() > 0; }));
  EXPECT_NE(word.writes.Events().front().result, 1);
  EXPECT_TRUE(JobItems(0x05).empty());
  EXPECT_EQ(plc_.Area(0x84, 5)[0], 0);
}

TEST_F(S7EngineTest, DeletingAChannelFailsTheRequestItWaitsFor) {
  plc_.SetArea(0x84, 5, {0, 1});
  plcSim_.SetPlan(nx::sim::FaultPlan().From(3, {.kind = FaultKind::Silent}));
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  plc.requestTimeoutMs = 60000;
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return plcSim_.Requests() >= 3; }));
  const auto began = std::chrono::steady_clock::now();
  host_->StopChannel(*channel_);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
  EXPECT_GT(Bads(word), 0u);
}

// The timers of a connection, on the simulated tick.
TEST_F(S7EngineTest, TheInterRequestDelayGoesBeforeTheConnectionToo) {
  plc_.SetArea(0x84, 5, {0, 1});
  // The tick the connection request goes at, moving 10 ms at a time from the tag's start.
  const auto connectTick = [&](int delayMs) {
    Start();
    FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
    plc.interRequestDelayMs = delayMs;
    host_->StartChannel(*channel_);
    FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
    DWORD movedMs = 0;
    while (Connects() == 0 && movedMs < 1000) {
      host_->Tick().Advance(10);
      movedMs += 10;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(RunUntil([&] { return Goods(word) > 0; }));
    host_->StopChannel(*channel_);
    host_.reset();
    return movedMs;
  };
  const DWORD undelayed = connectTick(0);
  const DWORD delayed = connectTick(100);
  EXPECT_GE(delayed, undelayed + 100);
  EXPECT_LE(delayed, undelayed + 110);
}

TEST_F(S7EngineTest, AnotherPortReconnectsAfterAPauseAndAnIdleConnectionCloses) {
  plc_.SetArea(0x84, 5, {0, 1});
  nx::sim::S7DeviceCodec moved;
  moved.SetArea(0x84, 5, {0, 2});
  nx::sim::Simulator movedSim(moved);
  nx::sim::TcpServer movedServer(movedSim, plcAddress_, 1102);
  ASSERT_TRUE(movedServer.Listening());
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0; }));

  nx::kit::test::LoadDeviceXml(*plc.CustomProp(), u"<S7300><Communications><Port>1102</Port></Communications></S7300>");
  const std::uint64_t heard = movedSim.Requests();
  host_->Tick().Advance(100);
  Settle();
  EXPECT_EQ(movedSim.Requests(), heard) << "the new connection waits 250 ms";
  host_->Tick().Advance(250);
  ASSERT_TRUE(RunUntil([&] { return word.reports.Events().back().number == 2; }));
  EXPECT_EQ(Connects(), 2u);

  // 30 s without requests close the connection; the next read connects again.
  host_->StopScan(word);
  Settle();
  host_->Tick().Advance(30000);
  Settle();
  const std::size_t reports = word.reports.Count();
  host_->StartScan(word);
  ASSERT_TRUE(RunUntil([&] { return word.reports.Count() > reports; }));
  EXPECT_EQ(Connects(), 3u);
}

TEST_F(S7EngineTest, ANewDeviceIdConnectsToItsControllerAfterAPause) {
  plc_.SetArea(0x84, 5, {0, 1});
  nx::sim::S7DeviceCodec other;
  other.SetArea(0x84, 5, {0, 2});
  nx::sim::Simulator otherSim(other);
  const std::uint32_t otherAddress = plcAddress_ + 2;
  nx::sim::TcpServer otherServer(otherSim, otherAddress, kIsoPort);
  ASSERT_TRUE(otherServer.Listening());
  Start();
  FakeDevice& plc = Device(u"Plc", u"S7-300", 1, plcAddress_);
  host_->StartChannel(*channel_);
  FakeTag& word = Tag(plc, u"DB5,DBW0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return Goods(word) > 0; }));
  EXPECT_EQ(word.reports.Events().back().number, 1);

  ids_.push_back(std::make_unique<std::u16string>(nx::kit::FormatIpv4(otherAddress)));
  plc.SetStringId(ids_.back()->c_str());
  const std::uint64_t heard = otherSim.Requests();
  host_->Tick().Advance(100);
  Settle();
  EXPECT_EQ(otherSim.Requests(), heard) << "the new connection waits 250 ms";
  host_->Tick().Advance(250);
  ASSERT_TRUE(RunUntil([&] { return word.reports.Events().back().number == 2; }));
  EXPECT_EQ(Connects(), 2u);
  EXPECT_GT(otherSim.Requests(), heard);
}

TEST_F(S7EngineTest, ANetLinkStationChangeReleasesTheOldStationFirst) {
  gateway_.SetArea(2, '1', 1, {0x22});
  gateway_.SetArea(5, '1', 1, {0x55});
  Start();
  FakeDevice& netLink = Device(u"Gateway", u"NetLink: S7-300", 1, gatewayAddress_);
  nx::kit::test::LoadDeviceXml(*netLink.CustomProp(),
                               u"<NetLinkS7300><Communications><MPIID>2</MPIID></Communications></NetLinkS7300>");
  host_->StartChannel(*channel_);
  FakeTag& byte = Tag(netLink, u"DB1,DBB0", DATATYPE_BYTE);
  ASSERT_TRUE(RunUntil([&] { return Goods(byte) > 0; }));
  EXPECT_EQ(byte.reports.Events().back().number, 0x22);
  nx::kit::test::LoadDeviceXml(*netLink.CustomProp(),
                               u"<NetLinkS7300><Communications><MPIID>5</MPIID></Communications></NetLinkS7300>");
  ASSERT_TRUE(RunUntil([&] { return byte.reports.Events().back().number == 0x55; }));
  EXPECT_EQ(gateway_.Released(), std::vector<std::uint8_t>{2});
}

}  // namespace
