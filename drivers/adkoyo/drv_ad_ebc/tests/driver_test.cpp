// The module as it ships, in the driver test host, against simulated "H2" and "H4" bases on
// loopback UDP: the start-up requests before the first image read, tags served from a fresh
// image, a write built on the module's output image (read first when the tag holds no value),
// an empty slot, a silent base, a status word that asks for a refresh, a filtered error code
// and a swapped module list found again after a device error.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/xml/xml_file.h"
#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/koyo/ebc_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ebc {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;

constexpr auto Number = &sim::FakePortEngineTest::Number;

// A 16-point input module in slot 1 and an 8-point output module in slot 2 of `base`.
std::vector<sim::EbcSimModule> Modules(std::uint16_t base = 0) {
  return {{.base = base, .slot = 1, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x24, 0x00}}}},
          {.base = base, .slot = 2, .description = {0x01, 0x11, 0, 8, 0, 0}, .blocks = {{4, {0x01}}}}};
}

sim::FaultPlan Silence() {
  sim::FaultPlan plan;
  plan.From(1, {.kind = sim::FaultKind::Silent});
  return plan;
}

class EbcDriverTest : public driver_test::RealTimeScanTest {
 protected:
  void StartOn(sim::EbcBase::Model model, const WCHAR* modelName, std::uint16_t base = 0, int format = 0) {
    base_ = std::make_unique<sim::EbcBase>(model, format);
    base_->SetModules(Modules(base));
    simulator_ = std::make_unique<sim::Simulator>(*base_);
    server_ = std::make_unique<sim::UdpServer>(*simulator_, sim::TestLoopbackAddress(), 0);
    ASSERT_TRUE(server_->Listening());
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Base1", modelName, 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    LoadSettings(u"");
  }
  // The device's settings: the simulated base's port and `more`.
  void LoadSettings(const std::u16string& more) {
    CXmlFile xml;
    const std::u16string body = u"<Device><CommunicationSettings><NonGSDevice><CommunicationsPort>" +
                                text::Utf8ToUtf16(std::to_string(server_->Port())) +
                                u"</CommunicationsPort></NonGSDevice></CommunicationSettings>" + more + u"</Device>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  // A Boolean's true is any number but 0.
  bool GotNumber(const FakeTag& tag, double value) {
    const bool boolean = const_cast<FakeTag&>(tag).GetRawDataType() == DATATYPE_BOOLEAN;
    return Until([&] {
      return tag.reports.CountIf([&](const TagReport& r) {
        return r.good && (boolean ? (r.number != 0) == (value != 0) : r.number == value);
      }) > 0;
    });
  }
  bool GotBad(const FakeTag& tag) {
    return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; });
  }
  std::size_t Logged(const std::u16string& part) const {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& l) { return l.text.find(part) != std::u16string::npos; });
  }
  // The functions the base received but its heartbeats.
  std::vector<std::uint8_t> Requests() const {
    auto functions = base_->Functions();
    std::erase(functions, static_cast<std::uint8_t>(koyo::EbcFunction::Heartbeat));
    return functions;
  }

  std::unique_ptr<sim::EbcBase> base_;
  std::unique_ptr<sim::Simulator> simulator_;
  std::unique_ptr<sim::UdpServer> server_;
};

TEST_F(EbcDriverTest, TheDeviceIsSetUpBeforeItsFirstImageAndASecondTagComesFromTheImage) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  FakeTag& point = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 5000);
  ASSERT_TRUE(GotNumber(point, 1)) << simulator_->Record().Dump();
  EXPECT_EQ(Requests(), (std::vector<std::uint8_t>{0x01, 0x08, 0x0C, 0x07}));
  EXPECT_EQ(base_->Heartbeats(), 1u);
  FakeTag& word = Scan(u"S1:DI0", DATATYPE_WORD, 5000);
  ASSERT_TRUE(GotNumber(word, 0x24));
  EXPECT_EQ(Requests().size(), 4u) << "the second tag is served from the image";
}

// The link watchdog of the settings: off, the base is told 0 and gets one heartbeat; turned on
// while the device runs, the base is told the time-out and the heartbeat repeats every third of it.
TEST_F(EbcDriverTest, TheWatchdogOfTheSettingsIsSetUpAndFedByHeartbeats) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  FakeTag& point = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
  ASSERT_TRUE(GotNumber(point, 1)) << simulator_->Record().Dump();
  EXPECT_EQ(base_->WatchdogMs(), 0u);
  LoadSettings(u"<LinkWatchDog><Timeout>300</Timeout></LinkWatchDog>");
  ASSERT_TRUE(Until([&] { return base_->WatchdogMs() == 300; })) << simulator_->Record().Dump();
  const std::size_t beats = base_->Heartbeats();
  EXPECT_TRUE(Until([&] { return base_->Heartbeats() >= beats + 3; }, 2s));
  const std::size_t reads = point.reports.Count();
  EXPECT_TRUE(Until([&] { return point.reports.Count() > reads + 2; }));
  EXPECT_TRUE(point.reports.Events().back().good);
}

// Each case: the tag, its type, what it reads; the write, and the output block after it.
TEST_F(EbcDriverTest, PointsOfH2AndH4BasesReadAndWrite) {
  const struct {
    sim::EbcBase::Model model;
    const WCHAR* modelName;
    std::uint16_t base;
    const WCHAR* input;
    const WCHAR* output;
  } kCases[] = {
      {sim::EbcBase::Model::H2, u"H2", 0, u"S1:DI2", u"S2:DO3"},
      {sim::EbcBase::Model::H4, u"H4", 0, u"B0:S1:DI2", u"B0:S2:DO3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.modelName));
    StartOn(c.model, c.modelName, c.base);
    FakeTag& input = Scan(c.input, DATATYPE_BOOLEAN);
    ASSERT_TRUE(GotNumber(input, 1)) << simulator_->Record().Dump();
    FakeTag& output = Scan(c.output, DATATYPE_BOOLEAN, 60000);
    ASSERT_TRUE(Until([&] { return output.reports.Count() > 0; }));
    EXPECT_EQ(Write(output, Number(VT_BOOL, 1)), true) << simulator_->Record().Dump();
    EXPECT_EQ(base_->Block(c.base, 2, 4), (sim::Bytes{0x09})) << "point 0 keeps its state";
    host_.reset();
    server_.reset();
  }
}

TEST_F(EbcDriverTest, AWriteToANeverReadOutputReadsTheImageFirst) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  FakeTag& output = device_->AddTag(u"S2:DO1", u"S2:DO1", DATATYPE_BOOLEAN, 1000);
  output.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(output));
  EXPECT_EQ(Write(output, Number(VT_BOOL, 1)), true) << simulator_->Record().Dump();
  EXPECT_EQ(Requests(), (std::vector<std::uint8_t>{0x01, 0x08, 0x0C, 0x07, 0x06}));
  EXPECT_EQ(base_->Block(0, 2, 4), (sim::Bytes{0x03}));
}

TEST_F(EbcDriverTest, ATagOfAnEmptySlotIsDeactivated) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  FakeTag& tag = Scan(u"S7:DI0", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GotBad(tag));
  EXPECT_TRUE(Until([&] { return Logged(u"Module referenced in address 'S7:DI0'") == 1; }));
  const auto functions = base_->Functions();
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x07), 0);
}

// Each fault on every reply: the tag fails and the device's message is logged once, however
// often the tag is read again.
TEST_F(EbcDriverTest, ABaseThatFailsEveryReplyLogsItsMessageOnce) {
  const struct {
    sim::FaultKind fault;
    const char16_t* message;
  } kCases[] = {
      {sim::FaultKind::Silent, u"is not responding"},
      {sim::FaultKind::BadCheck, u"contains errors."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.message));
    StartOn(sim::EbcBase::Model::H2, u"H2");
    device_->attempts = 3;
    sim::FaultPlan plan;
    plan.From(1, {.kind = c.fault});
    simulator_->SetPlan(plan);
    FakeTag& tag = Scan(u"S1:DI5", DATATYPE_BOOLEAN);
    ASSERT_TRUE(GotBad(tag));
    EXPECT_TRUE(Until([&] { return tag.reports.Count() >= 3; }));
    EXPECT_EQ(Logged(c.message), 1u);
    host_.reset();
    server_.reset();
  }
}

// The base controller's port: its line settings read item by item, a setting written into the
// configuration as last read (read first, since the tag holds no value), a text sent as DATAOUT.
TEST_F(EbcDriverTest, PortSettingsReadAndWrite) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  base_->SetPort(0, {.config = {0x80, 0x25, 0, 0, 0x2D, 4, 6, 0}});
  const struct {
    const WCHAR* address;
    DATATYPE type;
    double value;
  } kCases[] = {
      {u"EBC:SP0.STOPBITS", DATATYPE_BYTE, 2},  {u"EBC:SP0.DATABITS", DATATYPE_BYTE, 7},
      {u"EBC:SP0.PARITY", DATATYPE_BYTE, 3},    {u"EBC:SP0.MODE", DATATYPE_BYTE, 0},
      {u"EBC:SP0.USERTS", DATATYPE_BOOLEAN, 1}, {u"EBC:SP0.BAUD", DATATYPE_DWORD, 9600},
      {u"EBC:SP0.PRETXDLY", DATATYPE_BYTE, 4},  {u"EBC:SP0.POSTTXDLY", DATATYPE_BYTE, 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    EXPECT_TRUE(GotNumber(Scan(c.address, c.type), c.value)) << simulator_->Record().Dump();
  }

  base_->SetPort(0, {.config = {0x80, 0x25, 0, 0, 0x2F, 4, 6, 0}});
  FakeTag& dataBits = device_->AddTag(u"EBC:SP0.DATABITS", u"EBC:SP0.DATABITS", DATATYPE_BYTE, 60000);
  dataBits.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(dataBits));
  EXPECT_EQ(Write(dataBits, Number(VT_UI1, 7)), true) << simulator_->Record().Dump();
  EXPECT_EQ(base_->Port(0).config, (std::array<std::uint8_t, 8>{0x80, 0x25, 0, 0, 0x2D, 4, 6, 0}));

  FakeTag& out = Scan(u"EBC:SP0.DATAOUT", DATATYPE_STRING, 60000);
  EXPECT_EQ(WriteText(out, u"AB"), true);
  EXPECT_EQ(base_->Port(0).sent, (sim::Bytes{0x41, 0x42}));
  // DATAOUT has no read: it reads its value without a frame, which the base would not answer.
  FakeTag& sent = Scan(u"EBC:SP0.DATAOUT", DATATYPE_STRING);
  EXPECT_TRUE(Until([&] { return sent.reports.Count() > 2; }));
  EXPECT_EQ(sent.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
  EXPECT_EQ(Logged(u"not responding"), 0u);
}

// DATAIN gathers what each read delivers until the DATAIN flush clears it, the bytes of the read
// after the flush included; a reply that carries fewer bytes than it counts adds none.
TEST_F(EbcDriverTest, DataInGathersUntilItIsFlushed) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  base_->SetPort(0, {.received = {{'H', 'E', 'L', 'L', 'O'}, {'A', 'B', 'C'}}});
  FakeTag& in = Scan(u"EBC:SP0.DATAIN", DATATYPE_STRING, 50);
  const auto gotText = [&](const std::u16string& text) {
    return Until([&] { return in.reports.CountIf([&](const TagReport& r) { return r.good && r.text == text; }) > 0; });
  };
  EXPECT_TRUE(gotText(u"HELLO")) << simulator_->Record().Dump();
  EXPECT_TRUE(gotText(u"HELLOABC"));
  // The same port as an array: its own reads, zero-filled to the array's size.
  FakeTag& bytes = Scan(u"EBC:SP0.DATAIN[127]", DATATYPE_BYTE_ARRAY, 60000);
  EXPECT_TRUE(Until([&] { return bytes.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }))
      << simulator_->Record().Dump();
  FakeTag& flush = device_->AddTag(u"EBC:SP0.DIFLUSH", u"EBC:SP0.DIFLUSH", DATATYPE_BOOLEAN, 60000);
  flush.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(flush));
  auto port = base_->Port(0);
  port.received = {{'X', 'Y'}};
  base_->SetPort(0, port);
  EXPECT_EQ(Write(flush, Number(VT_BOOL, 1)), true);
  const std::size_t before = in.reports.Count();
  EXPECT_TRUE(Until([&] { return in.reports.Count() > before + 2; }));
  EXPECT_TRUE(in.reports.Events().back().good);
  EXPECT_EQ(in.reports.Events().back().text, u"");

  port = base_->Port(0);
  port.received = {{'Z'}};
  base_->SetPort(0, port);
  base_->SetDataInShortBy(2);
  EXPECT_TRUE(Until([&] { return Logged(u"contains errors") >= 1; })) << simulator_->Record().Dump();
  base_->SetDataInShortBy(0);
  EXPECT_EQ(in.reports.CountIf([](const TagReport& r) { return r.good && r.text.find(u'Z') != std::u16string::npos; }),
            0u);
}

// A module the driver does not support stays out of the configuration with its slot's details;
// an image block of a kind its module lacks is told once, with the module's counts.
TEST_F(EbcDriverTest, UnsupportedModulesAndUnexpectedBlocks) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  auto modules = Modules();
  modules[0].blocks[5] = {0x01, 0x00};
  modules.push_back({.slot = 4, .description = {0xFF, 0x51}});
  base_->SetModules(modules);
  FakeTag& point = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
  EXPECT_TRUE(Until([&] { return point.reports.Count() > 3; }));
  EXPECT_EQ(Logged(u"Model = H2  Type = ff  ID = 51."), 1u) << simulator_->Record().Dump();
  EXPECT_EQ(Logged(u"Model = H2  Type = 1  ID = 10, DI = 16  DO = 0  BI = 0 BO = 0 WI = 0 WO = 0 DWI = 0 DWO = 0 FI = "
                   u"0 FO = 0 DBI = 0 DBO = 0, Function Code = 7."),
            1u);
  EXPECT_EQ(Logged(u"Module not supported."), 2u);
  FakeTag& unsupported = Scan(u"S4:SP1.BAUD", DATATYPE_DWORD);
  EXPECT_TRUE(Until([&] { return Logged(u"Module referenced in address 'S4:SP1.BAUD'") == 1; }));
  EXPECT_EQ(unsupported.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

// A module port must be one of its module's: a communication module in slot 3 has ports 1-3.
TEST_F(EbcDriverTest, PortsOfACommunicationModule) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  auto modules = Modules();
  modules.push_back({.slot = 3, .description = {0xFF, 0x50}});
  base_->SetModules(modules);
  base_->SetPort(2, {.config = {0x00, 0x4B, 0, 0, 0, 0, 0, 0}});
  EXPECT_TRUE(GotNumber(Scan(u"S3:SP2.BAUD", DATATYPE_DWORD), 19200)) << simulator_->Record().Dump();
  FakeTag& beyond = Scan(u"S3:SP5.BAUD", DATATYPE_DWORD);
  EXPECT_TRUE(Until([&] { return Logged(u"Address 'S3:SP5.BAUD' is out of range") == 1; }));
  EXPECT_EQ(beyond.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);
}

// A flush written false, and the DATAIN flush in any case, complete at once without a frame.
TEST_F(EbcDriverTest, FlushItemsWrittenFalseCompleteWithoutAFrame) {
  const struct {
    const WCHAR* address;
    bool value;
  } kCases[] = {{u"EBC:SP0.RXFLUSH", false}, {u"EBC:SP0.TXFLUSH", false}, {u"EBC:SP0.DIFLUSH", true}};
  StartOn(sim::EbcBase::Model::H2, u"H2");
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    FakeTag& flush = device_->AddTag(c.address, c.address, DATATYPE_BOOLEAN, 1000);
    flush.readWrite = 1;
    ASSERT_TRUE(host_->AddTag(flush));
    EXPECT_EQ(Write(flush, Number(VT_BOOL, c.value ? 1 : 0)), true);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(EbcDriverTest, StatusWordsOfImageReplies) {
  const struct {
    std::uint16_t status;
    bool good;     // the read succeeds (a filtered code)
    bool refresh;  // a refresh follows
  } kCases[] = {
      {154, false, true},
      {121, true, false},  // on the default filter list
      {5, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.status);
    StartOn(sim::EbcBase::Model::H2, u"H2");
    base_->SetStatusWord(0x07, c.status);
    FakeTag& tag = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
    if (c.good) {
      EXPECT_TRUE(GotNumber(tag, 1)) << simulator_->Record().Dump();
    } else {
      EXPECT_TRUE(GotBad(tag));
    }
    EXPECT_TRUE(Until([&] { return Logged(u"returned an error code") >= 1; }));
    const auto refreshed = [&] {
      const auto f = Requests();
      return std::find(f.begin(), f.end(), 0x18) != f.end();
    };
    if (c.refresh) {
      EXPECT_TRUE(Until(refreshed)) << simulator_->Record().Dump();
    } else {
      std::this_thread::sleep_for(100ms);
      EXPECT_FALSE(refreshed());
    }
    host_.reset();
    server_.reset();
  }
}

// An image reply whose status word tells of module status has the status read: an error code
// fails the read and is logged once while it stays, a code on the filter list lets it succeed.
TEST_F(EbcDriverTest, ModuleStatusAfterAnImageReply) {
  constexpr std::uint16_t kStatusToRead = 0x4000;
  const struct {
    std::uint8_t error;
    bool good;
  } kCases[] = {{5, false}, {142, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    StartOn(sim::EbcBase::Model::H2, u"H2");
    auto modules = Modules();
    modules[0].status = {0x01, c.error, 0, 0, 0, 0, 0};
    base_->SetModules(modules);
    base_->SetStatusWord(0x07, kStatusToRead);
    base_->SetStatusWord(0x17, kStatusToRead);
    FakeTag& tag = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
    const std::u16string logged =
        u"Slot '1' returned an error with value = '" + text::Utf8ToUtf16(std::to_string(c.error)) + u"'.";
    if (c.good) {
      EXPECT_TRUE(GotNumber(tag, 1)) << simulator_->Record().Dump();
    } else {
      EXPECT_TRUE(Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) >= 3; }))
          << simulator_->Record().Dump();
      EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
    }
    EXPECT_TRUE(Until([&] {
      const auto functions = Requests();
      return std::count(functions.begin(), functions.end(), 0x17) >= 3;
    }));
    EXPECT_EQ(Logged(logged), 1u);
    host_.reset();
    server_.reset();
  }
}

// A Terminator I/O module's extended error bytes, one tag a channel, read with the module status
// (logged once as long as they stay).
TEST_F(EbcDriverTest, ExtendedErrorBytesOfATerminatorModule) {
  StartOn(sim::EbcBase::Model::TerminatorIo, u"Terminator I/O");
  auto modules = Modules();
  modules[0].status = {0x10, 0, 0, 0, 0, 1, 2, 7, 9};
  base_->SetModules(modules);
  base_->SetStatusWord(0x17, 0x4000);
  FakeTag& first = Scan(u"S1:STS.EXT1", DATATYPE_BYTE);
  FakeTag& beyond = Scan(u"S1:STS.EXT5", DATATYPE_BYTE);
  EXPECT_TRUE(GotNumber(first, 9)) << simulator_->Record().Dump();
  EXPECT_TRUE(GotNumber(beyond, 0));
  EXPECT_EQ(Logged(u"Slot '1' returned extended error: Type = '1', Data = '07 09'."), 1u);
  FakeTag& empty = Scan(u"S7:STS.EXT0", DATATYPE_BYTE);
  EXPECT_TRUE(Until([&] { return Logged(u"Module referenced in address 'S7:STS.EXT0'") == 1; }));
  EXPECT_EQ(empty.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

// The tags of an "H2" with a 16-point input module in slot 1, an 8-point output module in slot
// 2 and a communication module in slot 3, generated while a tag is scanned: a group per slot,
// the base controller's port at the root; a device that is another model's gets 2901.
TEST_F(EbcDriverTest, TagGeneration) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  auto modules = Modules();
  modules.push_back({.slot = 3, .description = {0xFF, 0x50}});
  base_->SetModules(modules);
  std::vector<GeneratedTagEntry> entries;
  channel_->onAddTags = [&](CTagDatabaseContainer* tags) {
    entries.clear();
    for (int i = 0; i < tags->GetCount(); ++i) {
      GeneratedTagEntry entry;
      tags->GetTag(i, entry);
      entries.push_back(entry);
    }
  };
  FakeTag& point = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; })) << simulator_->Record().Dump();
  EXPECT_FALSE(channel_->generatedTags.Events().back().failed);
  const auto find = [&](const std::u16string& name) -> const GeneratedTagEntry* {
    for (const auto& e : entries) {
      if (std::u16string(static_cast<const WCHAR*>(e.name)) == name) return &e;
    }
    return nullptr;
  };
  const struct {
    const char16_t* name;
    const char16_t* group;
    const char16_t* address;
    const char16_t* description;
    DWORD access;
  } kCases[] = {
      {u"S1_DI00_POINT", u"SLOT_01", u"S1:DI0", u"Bit input 0", 0},
      {u"S1_DI15_POINT", u"SLOT_01", u"S1:DI15", u"Bit input 15", 0},
      {u"S1_DI00_BYTE", u"SLOT_01", u"S1:DI0", u"Bit inputs 0 - 7", 0},
      {u"S1_DI08_BYTE", u"SLOT_01", u"S1:DI8", u"Bit inputs 8 - 15", 0},
      {u"S1_DI08_CHAR", u"SLOT_01", u"S1:DI8", u"Bit inputs 8 - 15", 0},
      {u"S1_DI00_DWORD", u"SLOT_01", u"S1:DI0", u"Bit inputs 0 - 15", 0},
      {u"S2_DO7_POINT", u"SLOT_02", u"S2:DO7", u"Bit output 7", 1},
      {u"S2_DO0_WORD", u"SLOT_02", u"S2:DO0", u"Bit outputs 0 - 7", 1},
      {u"S3_SP1_BAUD_DWORD", u"SLOT_03", u"S3:SP1.BAUD", u"Baud rate = 9600", 1},
      {u"S3_SP3_DATAIN_BYTEARRAY", u"SLOT_03", u"S3:SP3.DATAIN[127]",
       u"Data bytes received from serial port's RX queue", 0},
      {u"S3_SP2_USERTS_BIT", u"SLOT_03", u"S3:SP2.USERTS", u"Don't Use RTS Line = 0, Use RTS Line = 1", 1},
      {u"EBC_SP0_BAUD_DWORD", u"", u"EBC:SP0.BAUD", u"Baud rate = 9600", 1},
      {u"EBC_SP0_DATAOUT_STRING", u"", u"EBC:SP0.DATAOUT", u"Data sent to serial port's TX queue.", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.name));
    const GeneratedTagEntry* e = find(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(e->groupPath)), c.group);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(e->address)), c.address);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(e->description)), c.description);
    EXPECT_EQ(e->access, c.access);
    EXPECT_EQ(e->scanRate, 100u);
  }
  EXPECT_EQ(find(u"S1_DI16_POINT"), nullptr);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const auto& e) { return CString(e.name).Find(u"S3_SP1_") == 0; }),
            19);
  // S1: 16 points, 2 bytes, 2 chars, a word, a short, a dword, a long; S2: 8, 1, 1, 1, 1, 1, 1.
  EXPECT_EQ(entries.size(), 16u + 8 + 8u + 6 + 4 * 19u);
  const std::size_t reads = point.reports.Count();
  EXPECT_TRUE(Until([&] { return point.reports.Count() > reads + 2; }));
  EXPECT_TRUE(point.reports.Events().back().good);

  // A base of another model at the device's address.
  host_.reset();
  server_.reset();
  StartOn(sim::EbcBase::Model::H4, u"H2");
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; })) << simulator_->Record().Dump();
  EXPECT_TRUE(channel_->generatedTags.Events().back().failed);
  EXPECT_EQ(channel_->generatedTags.Events().back().message, u"Incorrect device model.  Verify its IP address.");
}

// A Terminator I/O module that reports an extended error byte per channel gets a tag for each
// of its 16 channels beside its points.
TEST_F(EbcDriverTest, AnExtendedStatusModuleGetsATagPerChannel) {
  StartOn(sim::EbcBase::Model::TerminatorIo, u"Terminator I/O", 0, 1);
  sim::Bytes description{0x07, 0x31, 1, 3, 8, 0x00, 0x0A, 0x25, 0x73};
  description.resize(description.size() + 62);
  base_->SetModules({{.slot = 1, .description = description, .blocks = {{3, {0x01}}}}});
  std::vector<std::u16string> names;
  channel_->onAddTags = [&](CTagDatabaseContainer* tags) {
    for (int i = 0; i < tags->GetCount(); ++i) {
      GeneratedTagEntry entry;
      tags->GetTag(i, entry);
      names.emplace_back(static_cast<const WCHAR*>(entry.name));
      names.back() += u"=" + std::u16string(static_cast<const WCHAR*>(entry.address)) + u"=" +
                      std::u16string(static_cast<const WCHAR*>(entry.description));
    }
  };
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; })) << simulator_->Record().Dump();
  ASSERT_FALSE(channel_->generatedTags.Events().back().failed) << simulator_->Record().Dump();
  const auto has = [&](const std::u16string& line) {
    return std::find(names.begin(), names.end(), line) != names.end();
  };
  EXPECT_TRUE(has(u"S1_STS_EXT00_BYTE=S1:STS.EXT00=Extended Error Bit for Module Channel 1"));
  EXPECT_TRUE(has(u"S1_STS_EXT15_BYTE=S1:STS.EXT15=Extended Error Bit for Module Channel 16"));
  EXPECT_TRUE(has(u"S1_DI7_POINT=S1:DI7=Bit input 7"));
}

TEST_F(EbcDriverTest, ASwappedModuleListIsFoundAfterADeviceError) {
  StartOn(sim::EbcBase::Model::H2, u"H2");
  FakeTag& tag = Scan(u"S1:DI5", DATATYPE_BOOLEAN, 50);
  ASSERT_TRUE(GotNumber(tag, 1));
  simulator_->SetPlan(Silence());
  ASSERT_TRUE(GotBad(tag));
  // The input module moves to slot 3.
  base_->SetModules({{.slot = 3, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x00, 0x00}}}}});
  simulator_->SetPlan({});
  EXPECT_TRUE(Until([&] { return Logged(u"Module referenced in address 'S1:DI5'") == 1; }))
      << simulator_->Record().Dump();
}

}  // namespace
}  // namespace nx::ebc
