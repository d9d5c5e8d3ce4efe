// The module as it ships, in the driver test host, against the simulated Ethernet module on
// loopback UDP: every data type read and written, the bit writes and the modes the driver learns
// for them (and the setting that stands for a bit command's error word), the read of a V-memory
// word before its bit is written, attempts with their own sequence numbers, and the fault cases
// every driver goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/koyo/ecom_frames.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/test_host/test_registry.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"

namespace nx::ecom {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// A client's write value of `type`.
constexpr auto Number = &sim::FakePortEngineTest::Number;

class EcomDriverTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Listening());
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Module1", u"DL-06", 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    LoadSettings(u"");
  }
  // The device's settings: the simulated module's port and `more`.
  void LoadSettings(const std::u16string& more) {
    ASSERT_TRUE(driver_test::LoadDeviceSettings(*device_, driver_test::CommunicationsXml(server_.Port()) + more));
  }

  bool GoodReport(const FakeTag& tag, const std::function<bool(const TagReport&)>& matches) {
    return Until([&] { return tag.reports.CountIf([&](const TagReport& r) { return r.good && matches(r); }) > 0; });
  }
  // A Boolean's true is any number but 0.
  bool GotNumber(const FakeTag& tag, double value, bool boolean = false) {
    return GoodReport(
        tag, [=](const TagReport& r) { return boolean ? (r.number != 0) == (value != 0) : r.number == value; });
  }
  bool DeviceFailed() {
    return Until([&] { return device_->errorStates.CountIf([](bool error) { return error; }) > 0; });
  }

  // The kinds of the requests the module received from `from` on; with `writesOnly`, its writes.
  std::vector<koyo::EcomRequest::Kind> KindsFrom(std::size_t from, bool writesOnly = false) const {
    std::vector<koyo::EcomRequest::Kind> kinds;
    const auto requests = module_.Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
      koyo::EcomRequest request;
      if (!koyo::ParseEcomRequest(requests[i], request)) continue;
      if (!writesOnly || request.kind != koyo::EcomRequest::Kind::Read) kinds.push_back(request.kind);
    }
    return kinds;
  }

  sim::EcomModule module_;
  sim::Simulator simulator_{module_};
  sim::UdpServer server_{simulator_, sim::TestLoopbackAddress(), 0};
};

using Kind = koyo::EcomRequest::Kind;

TEST_F(EcomDriverTest, EveryDataTypeReadsAndWrites) {
  const struct {
    const WCHAR* address;
    DATATYPE type;
    std::uint16_t word;  // the first word's V address
    std::uint16_t low, high;
    double read;
    double written;
    std::uint16_t writtenLow, writtenHigh;
  } kCases[] = {
      {u"V2000", DATATYPE_WORD, 02000, 0xBEEF, 0, 0xBEEF, 0x1234, 0x1234, 0},
      {u"V2100", DATATYPE_SHORT, 02100, 0xFFFE, 0, -2, -300, 0xFED4, 0},
      {u"V2200", DATATYPE_BCD, 02200, 0x1234, 0, 1234, 9876, 0x9876, 0},
      {u"V2300", DATATYPE_LONG, 02300, 0xFFFF, 0xFFFF, -1, 70000, 0x1170, 0x0001},
      {u"V2400", DATATYPE_DWORD, 02400, 0x5678, 0x1234, 0x12345678, 0xCAFEF00D, 0xF00D, 0xCAFE},
      {u"V2500", DATATYPE_LBCD, 02500, 0x5678, 0x1234, 12345678, 87654321, 0x4321, 0x8765},
      {u"V2600", DATATYPE_FLOAT, 02600, 0x0000, 0x3FC0, 1.5, -2.25, 0x0000, 0xC010},
      {u"V2700.3", DATATYPE_BOOLEAN, 02700, 0x0008, 0, 1, 0, 0x0000, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    module_.SetWord(c.word, c.low);
    module_.SetWord(static_cast<std::uint16_t>(c.word + 1), c.high);
    FakeTag& tag = Scan(c.address, c.type);
    ASSERT_TRUE(GotNumber(tag, c.read, c.type == DATATYPE_BOOLEAN)) << simulator_.Record().Dump();
    EXPECT_EQ(Write(tag, Number(VT_R8, c.written)), true);
    EXPECT_EQ(module_.Word(c.word), c.writtenLow);
    EXPECT_EQ(module_.Word(static_cast<std::uint16_t>(c.word + 1)), c.writtenHigh);
  }
}

TEST_F(EcomDriverTest, AFloatWithAllOnesOrZeroExponentReadsAsZero) {
  module_.SetWord(03001, 0x7F80);
  FakeTag& tag = Scan(u"V3000", DATATYPE_FLOAT);
  EXPECT_TRUE(GotNumber(tag, 0.0));
}

TEST_F(EcomDriverTest, StringsAndArraysReadAndWriteWhole) {
  module_.SetWord(02000, 'A' << 8 | 'B');  // high byte first: "AB"
  module_.SetWord(02001, 'C' << 8 | 'D');
  FakeTag& high = Scan(u"V2000.4H", DATATYPE_STRING);
  ASSERT_TRUE(GoodReport(high, [](const TagReport& r) { return r.text == u"ABCD"; })) << simulator_.Record().Dump();
  EXPECT_EQ(WriteText(high, u"xy"), true);
  EXPECT_EQ(module_.Word(02000), 'x' << 8 | 'y');
  EXPECT_EQ(module_.Word(02001), 0);

  module_.SetWord(02100, 0x0102);
  module_.SetWord(02101, 0x0304);
  FakeTag& array = Scan(u"V2100[2]", DATATYPE_WORD_ARRAY);
  EXPECT_TRUE(Until([&] { return array.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }));
}

// Mode 0: the word first, then the bit command; once that worked the bit command goes alone.
TEST_F(EcomDriverTest, ABitAreaBitLearnsTheBitCommand) {
  FakeTag& tag = Scan(u"Y3", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(Until([&] { return tag.reports.Count() > 0; }));
  const std::size_t before = module_.Requests().size();
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 1)), true);
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 0)), true);
  const std::vector<Kind> kinds = KindsFrom(before, true);
  // The block data is valid after the scan: no read before the first bit command.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BitWrite, Kind::BitWrite})) << simulator_.Record().Dump();
}

// A module that refuses the bit command with an error word gets the whole word at once, and
// from then on every bit-area bit as its word.
TEST_F(EcomDriverTest, ARefusedBitCommandTurnsToWordWrites) {
  module_.SetBitWrites(false);
  FakeTag& tag = Scan(u"C5", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(Until([&] { return tag.reports.Count() > 0; }));
  const std::size_t before = module_.Requests().size();
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 1)), true);
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 0)), true);
  EXPECT_EQ(KindsFrom(before, true), (std::vector<Kind>{Kind::BitWrite, Kind::BlockWrite, Kind::BlockWrite}))
      << simulator_.Record().Dump();
}

// The driver's "ErrorCode" setting stands for a bit command response's error word: 0 takes a
// refusal as done, another value refuses what the module did.
TEST_F(EcomDriverTest, TheErrorCodeSettingDecidesABitCommandsResponse) {
  struct Case {
    const char* name;
    bool moduleTakesBits;
    DWORD errorCode;
    std::vector<Kind> writes;  // of two writes
  } cases[] = {
      {"a refusal taken as done", false, 0, {Kind::BitWrite, Kind::BitWrite}},
      {"an acceptance refused", true, 5, {Kind::BitWrite, Kind::BlockWrite, Kind::BlockWrite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_test::TestRegistry registry;
    registry.SetDriverDword(u"AutomationDirect ECOM", u"ErrorCode", c.errorCode);
    TearDown();  // a new channel learns its bit-write mode anew
    SetUp();
    module_.SetBitWrites(c.moduleTakesBits);
    FakeTag& tag = Scan(u"C7", DATATYPE_BOOLEAN, 60000);
    ASSERT_TRUE(Until([&] { return tag.reports.Count() > 0; }));
    const std::size_t before = module_.Requests().size();
    EXPECT_EQ(Write(tag, Number(VT_BOOL, 1)), true);
    EXPECT_EQ(Write(tag, Number(VT_BOOL, 0)), true);
    EXPECT_EQ(KindsFrom(before, true), c.writes) << simulator_.Record().Dump();
  }
}

// Without valid block data (the tag's read failed) the word is read before its bit is merged in.
TEST_F(EcomDriverTest, AVMemoryBitIsReadBeforeItsWriteWhileItsBlockIsNotValid) {
  module_.SetWord(02000, 0x00F0);
  simulator_.SetPlan(sim::FaultPlan().On(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Scan(u"V2000.0", DATATYPE_BOOLEAN, 60000);
  ASSERT_TRUE(DeviceFailed());
  const std::size_t before = module_.Requests().size();
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 1)), true);
  std::vector<Kind> kinds = KindsFrom(before);
  kinds.resize(std::min<std::size_t>(kinds.size(), 2));  // a scan's read may follow
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Read, Kind::BlockWrite})) << simulator_.Record().Dump();
  EXPECT_EQ(module_.Word(02000), 0x00F1);
}

TEST_F(EcomDriverTest, EveryAttemptGoesWithASequenceNumberOfItsOwn) {
  device_->attempts = 3;
  simulator_.SetPlan(sim::FaultPlan()
                         .On(1, {.kind = FaultKind::Silent})
                         .On(2, {.kind = FaultKind::Silent})
                         .On(3, {.kind = FaultKind::Silent}));
  Scan(u"V2000", DATATYPE_WORD, 60000);
  ASSERT_TRUE(DeviceFailed());
  std::set<std::uint16_t> sequences;
  for (const sim::Bytes& request : module_.Requests()) sequences.insert(*koyo::EcomSequence(request));
  EXPECT_EQ(module_.Requests().size(), 3u);
  EXPECT_EQ(sequences.size(), 3u);
}

TEST_F(EcomDriverTest, NoWrongValueWithGoodQualityWhateverTheModuleAnswers) {
  device_->attempts = 2;
  module_.CountRequestsIn(02001);
  FakeTag& value = Scan(u"V2000", DATATYPE_WORD);
  FakeTag& counter = Scan(u"V2001", DATATYPE_WORD);
  const auto own = [](int kind, std::uint8_t value = 0) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = value, .custom = kind};
  };
  sim::RunFaultCases(
      {.simulator = simulator_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { module_.SetWord(02000, v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
      {
          {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
          {.name = "a stale sequence", .faults = {{.kind = FaultKind::StaleReply}}},
          {.name = "a higher sequence", .faults = {{.kind = FaultKind::WrongSequence}}},
          {.name = "a second acknowledge", .faults = {own(sim::EcomModule::kSecondAcknowledgeFault)}},
          {.name = "a length beyond the datagram", .faults = {own(sim::EcomModule::kLongLengthFault, 4)}},
          {.name = "a wrong data count", .faults = {own(sim::EcomModule::kWrongCountFault)}},
          {.name = "an error word", .faults = {own(sim::EcomModule::kErrorWordFault, 0x0004)}},
          {.name = "an oversized datagram", .faults = {own(sim::EcomModule::kOversizeFault)}},
      });
}

// 192.0.2.1, a documentation address, is no adapter of this host: each read fails to bind, which
// is logged once.
TEST_F(EcomDriverTest, AnAdapterThatCannotBeBoundIsLoggedOnce) {
  channel_->SetNetworkAdapter(u"Absent adapter [192.0.2.1]", 0xC0000201);
  FakeTag& tag = Scan(u"V2000", DATATYPE_WORD, 50);
  ASSERT_TRUE(DeviceFailed());
  const auto reads = [&] { return tag.reports.Count(); };
  const std::size_t before = reads();
  EXPECT_TRUE(Until([&] { return reads() > before + 1; }, 2s));
  EXPECT_EQ(host_->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text == u"Unable to bind to adapter: 'Absent adapter [192.0.2.1]'.  Connect failed.";
  }),
            1u);
  EXPECT_EQ(simulator_.Requests(), 0u);
}

// A module at another address on the same port: the device's new ID moves the reads there.
TEST_F(EcomDriverTest, ANewDeviceIdReopensTheSocketToTheNewAddress) {
  module_.SetWord(02000, 1);
  FakeTag& tag = Scan(u"V2000", DATATYPE_WORD, 50);
  ASSERT_TRUE(GotNumber(tag, 1));
  sim::EcomModule other;
  other.SetWord(02000, 2);
  sim::Simulator otherSimulator(other);
  const std::uint32_t otherAddress = sim::TestLoopbackAddress() ^ 0x0100;
  sim::UdpServer otherServer(otherSimulator, otherAddress, server_.Port());
  ASSERT_TRUE(otherServer.Listening());
  device_->SetStringId(kit::FormatIpv4(otherAddress).c_str());
  EXPECT_TRUE(GotNumber(tag, 2)) << otherSimulator.Record().Dump();
}

TEST_F(EcomDriverTest, TagsAreGeneratedFromTheElementFileBetweenRequests) {
  TempFolder folder;
  const std::string path = folder.Os("elements.csv").string();
  std::ofstream(path, std::ios::binary)
      << "Element,Nickname,Wiring,Description\r\nV2000,Level,,tank\r\nX17,Start,,\r\n";
  const auto load = [&](const std::string& file) {
    LoadSettings(u"<TagImportSettings><TagImportFile>" + std::u16string(file.begin(), file.end()) +
                 u"</TagImportFile></TagImportSettings>");
  };
  load(path);
  module_.SetWord(02000, 77);
  FakeTag& tag = Scan(u"V2000", DATATYPE_WORD);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_EQ(generated.device, device_);
  EXPECT_FALSE(generated.failed);
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"V2000", u"X17"}));

  // A missing file: the server is told why, and requests go on.
  load(path + ".gone");
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() == 2; }));
  EXPECT_TRUE(channel_->generatedTags.Events().back().failed);
  EXPECT_EQ(channel_->generatedTags.Events().back().message, u"Import file not found.");
  const std::size_t reads = module_.Requests().size();
  EXPECT_TRUE(Until([&] { return module_.Requests().size() > reads; }));
  EXPECT_TRUE(GotNumber(tag, 77));
}

}  // namespace
}  // namespace nx::ecom
