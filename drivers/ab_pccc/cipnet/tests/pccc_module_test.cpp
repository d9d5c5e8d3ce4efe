// PLC-5, SLC 500 and MicroLogix data-table tags through the shipped module against the Logix
// simulator serving a simulated controller behind its carrier: N7, F8 and B3 read and written
// on a MicroLogix on EtherNet/IP, an SLC 5/04 behind a DH+ gateway, a PLC-5 behind a
// ControlNet gateway (its floats word-swapped) and an SLC 500 and a PLC-5 behind ENI modules
// (each command alone in SendRRData); the controller's error status on a write (its message
// with the file, element and device), a reply with short data or another TNS (the frame
// message), the local node's error (logged once until a success), a controller that stops
// answering (the device in error, the next answer read again), replies in pieces and, on an
// ENI module, stale ones; the MicroLogix function files and its clock written as one block;
// and the npm nodepccc client reads what the driver wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cipnet/channel/device_connections.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/logix_module_fixture.h"
#include "drivers/protocols/pccc/tests/nodepccc_client.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::cipnet {
namespace {

using driver_test::FakeDevice;
using driver_test::FakeTag;

constexpr std::uint16_t kDhPlusNode = 3;

struct Carrier {
  const char* name;
  enip::PcccCarrier carrier;
  int model;
  const char* route;  // the device ID behind the address
  bool plc5 = false;
};

std::u16string AddressText(std::uint32_t address) {
  const std::string text = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
                           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
  return std::u16string(text.begin(), text.end());
}

// The word of a float the controller keeps first (`half` 0) or second: the PLC-5 keeps the
// high half first.
std::uint16_t FloatWord(float value, int half, bool plc5) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool low = (half == 0) != plc5;
  return static_cast<std::uint16_t>(low ? bits & 0xFFFF : bits >> 16);
}

// The simulated controller's data files, a base of its own so that it outlives the simulator's
// serving thread (bases go in the reverse order of their construction).
struct PcccDataFiles {
  sim::PcccResponder plc;
};

class PcccModuleTest : public PcccDataFiles, public LogixModuleTest, public ::testing::WithParamInterface<Carrier> {
 protected:
  void SetUp() override {
    plc.AddFile(3, 10);
    plc.AddFile(7, 100);
    plc.AddFile(8, 20, 2);
    plc.SetWord(7, 5, 1234);
    plc.SetWord(8, 2, FloatWord(1.5F, 0, GetParam().plc5));
    plc.SetWord(8, 3, FloatWord(1.5F, 1, GetParam().plc5));
    plc.SetWord(3, 0, 0x0008);
    const int model = GetParam().model;
    controller.ServePccc(plc, {GetParam().carrier, kDhPlusNode, static_cast<std::uint16_t>(kVendorBase + model), 0});
    LogixModuleTest::SetUp();
    FakeDevice& added =
        channel->AddDevice(u"PLC", std::u16string(kModelNames[static_cast<std::size_t>(model)]).c_str(), 1);
    const std::string route = GetParam().route;
    added.SetStringId((AddressText(server.Endpoint().address) + std::u16string(route.begin(), route.end())).c_str());
    added.requestTimeoutMs = 300;
    added.attempts = 1;
    device = &added;
  }

  FakeTag& Write(const WCHAR* name, const WCHAR* address, DATATYPE type, const VARIANT& value) {
    FakeTag& tag = device->AddTag(name, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host->AddTag(tag));
    EXPECT_TRUE(host->WriteValue(tag, value, 5));
    EXPECT_TRUE(Until([&] { return tag.writes.Count() > 0; })) << simulator.Record().Dump();
    return tag;
  }

  FakeDevice* device = nullptr;
};

TEST_P(PcccModuleTest, IntegersFloatsAndBitsAreReadAndWritten) {
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  FakeTag& f8 = Scan(*device, u"F8", u"F8:1", DATATYPE_FLOAT);
  FakeTag& b3 = Scan(*device, u"B3", u"B3:0/3", DATATYPE_BOOLEAN);
  ASSERT_TRUE(Until([&] { return Good(n7) && Good(f8) && Good(b3); })) << simulator.Record().Dump();
  EXPECT_EQ(n7.reports.Events().back().number, 1234);
  EXPECT_EQ(f8.reports.Events().back().number, 1.5);
  EXPECT_NE(b3.reports.Events().back().number, 0);

  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = -77;
  EXPECT_NE(Write(u"N7w", u"N7:10", DATATYPE_SHORT, value).writes.Events().front().result, 0);
  EXPECT_EQ(plc.Word(7, 10), static_cast<std::uint16_t>(-77));
  value.vt = VT_R4;
  value.fltVal = 2.5F;
  EXPECT_NE(Write(u"F8w", u"F8:4", DATATYPE_FLOAT, value).writes.Events().front().result, 0);
  EXPECT_EQ(plc.Word(8, 8), FloatWord(2.5F, 0, GetParam().plc5));
  EXPECT_EQ(plc.Word(8, 9), FloatWord(2.5F, 1, GetParam().plc5));
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_NE(Write(u"B3w", u"B3:1/4", DATATYPE_BOOLEAN, value).writes.Events().front().result, 0);
  EXPECT_EQ(plc.Word(3, 1), 0x0010);
}

TEST_P(PcccModuleTest, AnErrorStatusFailsTheWriteWithItsMessage) {
  simulator.SetPlan(
      sim::FaultPlan().From(1, {sim::FaultKind::OwnFault, sim::kMiddle, 0x10, false, false, 0, {}, sim::kPcccStatus}));
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 9;
  EXPECT_EQ(Write(u"N7w", u"N7:5", DATATYPE_SHORT, value).writes.Events().front().result, 0);
  EXPECT_EQ(plc.Word(7, 5), 1234);
  EXPECT_EQ(host->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text == u"Unable to write to address 'N7:5' on device 'Channel1.PLC'.  [DF1 Status=0x10].";
  }),
            1u)
      << simulator.Record().Dump();
}

TEST_P(PcccModuleTest, AMissingReplyPutsTheDeviceInErrorUntilItAnswers) {
  simulator.SetPlan(sim::FaultPlan().From(1, {sim::FaultKind::Silent}));
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  ASSERT_TRUE(Until([&] { return device->GetErrorState(); })) << simulator.Record().Dump();
  EXPECT_FALSE(Good(n7));
  simulator.SetPlan(sim::FaultPlan());
  ASSERT_TRUE(Until([&] { return Good(n7); })) << simulator.Record().Dump();
  EXPECT_EQ(n7.reports.Events().back().number, 1234);
}

TEST_P(PcccModuleTest, TheLocalNodesErrorIsLoggedOnceUntilASuccess) {
  const auto localNode = [&] {
    return host->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text ==
             u"Device 'Channel1.PLC' is not responding. Local node responded with error '[DF1 Status=0x02]'.";
    });
  };
  const auto refuse = [&] {
    simulator.SetPlan(
        sim::FaultPlan().From(simulator.Requests() + 1,
                              {sim::FaultKind::OwnFault, sim::kMiddle, 0x02, false, false, 0, {}, sim::kPcccStatus}));
  };
  refuse();
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  ASSERT_TRUE(Until([&] { return device->GetErrorState() && localNode() == 1; })) << simulator.Record().Dump();
  const std::size_t requests = simulator.Requests();
  ASSERT_TRUE(Until([&] { return simulator.Requests() > requests + 3; }));
  EXPECT_EQ(localNode(), 1u) << "once until a success";
  simulator.SetPlan(sim::FaultPlan());
  ASSERT_TRUE(Until([&] { return Good(n7); }));
  refuse();
  ASSERT_TRUE(Until([&] { return localNode() == 2; })) << "again after the success";
}

TEST_P(PcccModuleTest, AReadErrorIsLoggedOnceUntilTheTagReadsAgain) {
  const auto statusMessages = [&] {
    return host->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text.starts_with(u"Unable to read '") && line.text.ends_with(u"[DF1 Status=0x10].");
    });
  };
  const auto refuse = [&] {
    simulator.SetPlan(
        sim::FaultPlan().From(simulator.Requests() + 1,
                              {sim::FaultKind::OwnFault, sim::kMiddle, 0x10, false, false, 0, {}, sim::kPcccStatus}));
  };
  refuse();
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  ASSERT_TRUE(Until([&] { return statusMessages() == 1; })) << simulator.Record().Dump();
  const std::size_t requests = simulator.Requests();
  ASSERT_TRUE(Until([&] { return simulator.Requests() > requests + 5; }));
  EXPECT_EQ(statusMessages(), 1u) << "once while the reads fail";
  simulator.SetPlan(sim::FaultPlan());
  ASSERT_TRUE(Until([&] { return Good(n7); }));
  refuse();
  ASSERT_TRUE(Until([&] { return statusMessages() == 2; })) << "again after the tag read";
}

TEST_P(PcccModuleTest, AGarbledReplyFailsTheReadWithTheFrameMessage) {
  const struct {
    const char* name;
    int fault;
    std::uint8_t value;
  } cases[] = {{"short data", sim::kPcccShortData, 2}, {"wrong TNS", sim::kPcccWrongTns, 1}};
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  ASSERT_TRUE(Until([&] { return Good(n7); })) << simulator.Record().Dump();
  const auto frameMessages = [&] {
    return host->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text ==
             u"Unable to read '1' element(s) starting at 'N7:5' on device 'Channel1.PLC'.  Frame received contains "
             u"errors.";
    });
  };
  for (const auto& c : cases) {
    const std::size_t logged = frameMessages();
    simulator.SetPlan(sim::FaultPlan().From(
        simulator.Requests() + 1, {sim::FaultKind::OwnFault, sim::kMiddle, c.value, false, false, 0, {}, c.fault}));
    ASSERT_TRUE(Until([&] { return frameMessages() > logged; })) << c.name << simulator.Record().Dump();
    simulator.SetPlan(sim::FaultPlan());
    n7.reports.Clear();
    ASSERT_TRUE(Until([&] { return Good(n7); })) << c.name;
    EXPECT_EQ(n7.reports.Events().back().number, 1234) << c.name;
  }
}

// Replies that come in pieces are taken whole; on an ENI module, whose commands the TNS alone
// numbers, a stale reply ahead of the right one is skipped.
TEST_P(PcccModuleTest, SplitAndOnAnEniModuleStaleRepliesAreTaken) {
  const bool eni = GetParam().carrier == enip::PcccCarrier::Eni;
  const struct {
    const char* name;
    sim::Fault fault;
    bool eniOnly;
  } cases[] = {
      {"split", {sim::FaultKind::Split, sim::kMiddle, 0xFF, false, false, 20}, false},
      {"byte by byte", {sim::FaultKind::ByteByByte, sim::kMiddle, 0xFF, false, false, 1}, false},
      {"stale", {sim::FaultKind::StaleReply}, true},
  };
  FakeTag& n7 = Scan(*device, u"N7", u"N7:5", DATATYPE_SHORT);
  ASSERT_TRUE(Until([&] { return Good(n7); })) << simulator.Record().Dump();
  std::int16_t next = 2000;
  for (const auto& c : cases) {
    if (c.eniOnly && !eni) continue;
    plc.SetWord(7, 5, static_cast<std::uint16_t>(++next));
    simulator.SetPlan(sim::FaultPlan().On(simulator.Requests() + 1, c.fault));
    ASSERT_TRUE(Until([&] { return n7.reports.Events().back().number == next; }))
        << c.name << simulator.Record().Dump();
  }
  EXPECT_EQ(host->Log().CountIf([](const driver_test::LogLine& line) {
    return line.text.find(u"Frame received contains errors.") != std::u16string::npos;
  }),
            0u);
}

TEST_P(PcccModuleTest, NodepcccReadsWhatTheDriverWrote) {
  if (GetParam().carrier != enip::PcccCarrier::EtherNetIp) GTEST_SKIP() << "the client speaks EtherNet/IP only";
  if (std::string(NX_NODE_PROGRAM).empty() || !std::filesystem::exists(NX_NODEPCCC_DIR "/node_modules/nodepccc")) {
    GTEST_SKIP() << "no Node.js or nodepccc (scripts/setup-deps installs it)";
  }
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 4321;
  EXPECT_NE(Write(u"N7w", u"N7:0", DATATYPE_SHORT, value).writes.Events().front().result, 0);
  value.vt = VT_R4;
  value.fltVal = 1.25F;
  EXPECT_NE(Write(u"F8w", u"F8:0", DATATYPE_FLOAT, value).writes.Events().front().result, 0);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_NE(Write(u"B3w", u"B3:0/5", DATATYPE_BOOLEAN, value).writes.Events().front().result, 0);
  // The client's connection and session beside the channel's, on the one controller.
  const std::string json = pccc::test::NodepcccClientRun(NX_NODE_PROGRAM, NX_NODEPCCC_DIR, server.Endpoint().address,
                                                         server.Port(), "read:N7:0 read:F8:0 read:B3:0/5");
  EXPECT_NE(json.find("\"readOk\":true"), std::string::npos) << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "N7:0"), "4321") << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "F8:0"), "1.25") << json;
  EXPECT_EQ(pccc::test::NodepcccValue(json, "B3:0/5"), "true") << json;
}

// The MicroLogix function files: the communications status and the real-time clock, read by
// items and written element by element; with the device's BlockWriteFunctionFiles on, the
// clock's elements go together in one block write when "_SET" is written true.
class PcccFunctionFileTest : public PcccModuleTest {
 protected:
  static constexpr std::uint8_t kClock = 0xE4;
  static constexpr std::uint8_t kCommsStatus = 0x48;

  void SetUp() override {
    plc.AddFunctionFile(kClock, 0, 8);
    plc.AddFunctionFile(kCommsStatus, 0, 71);
    const std::uint16_t clock[] = {2024, 5, 6, 10, 20, 30, 2};
    for (std::size_t word = 0; word < std::size(clock); ++word) plc.SetFunctionWord(kClock, 0, word, clock[word]);
    plc.SetFunctionWord(kCommsStatus, 0, 5, 99);
    PcccModuleTest::SetUp();
  }

  // The device's BlockWriteFunctionFiles setting on, through its settings' XML.
  void WriteClockAsBlock() {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(
        u"<Device><Gateway><BlockWriteFunctionFiles>true</BlockWriteFunctionFiles></Gateway></Device>"));
    ASSERT_TRUE(device->GetCustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  std::uint16_t ClockWord(std::size_t word) const { return plc.FunctionWord(kClock, 0, word); }
  static double Last(const FakeTag& tag) { return tag.reports.Events().back().number; }
};

TEST_P(PcccFunctionFileTest, ElementsAreReadByItemsAndWrittenOneByOne) {
  FakeTag& status = Scan(*device, u"CS", u"CS0:5", DATATYPE_WORD);
  FakeTag& hour = Scan(*device, u"HR", u"RTC:0.HR", DATATYPE_WORD);
  FakeTag& second = Scan(*device, u"SEC", u"RTC:0.SEC", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return Good(status) && Good(hour) && Good(second); })) << simulator.Record().Dump();
  EXPECT_EQ(Last(status), 99);
  EXPECT_EQ(Last(hour), 10);
  EXPECT_EQ(Last(second), 30);
  // An item short: the reply's words do not give the clock.
  simulator.SetPlan(sim::FaultPlan().From(
      simulator.Requests() + 1, {sim::FaultKind::OwnFault, sim::kMiddle, 3, false, false, 0, {}, sim::kPcccShortData}));
  ASSERT_TRUE(Until([&] {
    return host->Log().CountIf([](const driver_test::LogLine& line) {
      return line.text.find(u"Unable to read function file '") == 0 &&
             line.text.find(u"Frame received contains errors.") != std::u16string::npos;
    }) > 0;
  })) << simulator.Record().Dump();
  simulator.SetPlan(sim::FaultPlan());
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 33;
  EXPECT_NE(Write(u"MINw", u"RTC:0.MIN", DATATYPE_WORD, value).writes.Events().front().result, 0);
  EXPECT_EQ(ClockWord(4), 33) << "the option off: the element goes by itself";
}

TEST_P(PcccFunctionFileTest, ClockElementsGoTogetherWhenTheClockIsSet) {
  WriteClockAsBlock();
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 7;
  // Never read: each write reads the clock first, then lands in the pending image.
  EXPECT_NE(Write(u"HRw", u"RTC:0.HR", DATATYPE_WORD, value).writes.Events().front().result, 0);
  value.lVal = 45;
  EXPECT_NE(Write(u"MINw", u"RTC:0.MIN", DATATYPE_WORD, value).writes.Events().front().result, 0);
  EXPECT_EQ(ClockWord(3), 10) << simulator.Record().Dump();
  EXPECT_EQ(ClockWord(4), 20);
  // Meanwhile reads show the pending values, and the controller's elsewhere.
  FakeTag& hour = Scan(*device, u"HR", u"RTC:0.HR", DATATYPE_WORD);
  FakeTag& second = Scan(*device, u"SEC", u"RTC:0.SEC", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return Good(hour) && Good(second); })) << simulator.Record().Dump();
  EXPECT_EQ(Last(hour), 7);
  EXPECT_EQ(Last(second), 30);

  plc.SetFunctionWord(kClock, 0, 5, 31);  // the controller's clock runs on: "_SET" reads it first
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  EXPECT_NE(Write(u"SETw", u"RTC:0._SET", DATATYPE_BOOLEAN, value).writes.Events().front().result, 0);
  EXPECT_EQ(ClockWord(3), 7) << simulator.Record().Dump();
  EXPECT_EQ(ClockWord(4), 45);
  EXPECT_EQ(ClockWord(0), 2024) << "elements not written go as last read";
  EXPECT_EQ(ClockWord(5), 31);
  // The pending image is gone: reads show the controller's clock again.
  plc.SetFunctionWord(kClock, 0, 3, 8);
  ASSERT_TRUE(Until([&] { return Last(hour) == 8; })) << simulator.Record().Dump();
  // "_SET" written false sets nothing.
  value.boolVal = VARIANT_FALSE;
  value.vt = VT_BOOL;
  plc.SetFunctionWord(kClock, 0, 4, 46);
  EXPECT_NE(Write(u"SETf", u"RTC:0._SET", DATATYPE_BOOLEAN, value).writes.Events().front().result, 0);
  EXPECT_EQ(ClockWord(4), 46);
}

INSTANTIATE_TEST_SUITE_P(MicroLogix, PcccFunctionFileTest,
                         ::testing::Values(Carrier{"MicroLogixEip", enip::PcccCarrier::EtherNetIp, kMicroLogix1400, ""},
                                           Carrier{"EniMicroLogix", enip::PcccCarrier::Eni, kEniMicroLogix, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Carriers, PcccModuleTest,
                         ::testing::Values(Carrier{"MicroLogixEip", enip::PcccCarrier::EtherNetIp, kMicroLogix1400, ""},
                                           Carrier{"DhPlusSlc", enip::PcccCarrier::DhPlus, kDhPlusSlc504, ",1,1.A.3"},
                                           Carrier{"ControlNetPlc5", enip::PcccCarrier::ControlNet, kControlNetPlc5C,
                                                   ",1,1.A.3", true},
                                           Carrier{"EniSlc", enip::PcccCarrier::Eni, kEniSlcModular, ""},
                                           Carrier{"EniPlc5", enip::PcccCarrier::Eni, kEniPlc5, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::cipnet
