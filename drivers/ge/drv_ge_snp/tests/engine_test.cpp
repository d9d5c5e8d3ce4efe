// The SNP driver in the test host against a simulated controller on the fake port, on the
// simulated tick: the break and the attach with its wait, the privilege levels, reads answered
// in the mailbox and in a text buffer, the frames of bit and string writes, Float values that
// read 0, the turnaround delay, two controllers on one line, error replies and the attempts
// running out; the attach's wait on a modem channel and its sends the port refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ge/common/serial/tests/serial_engine_fixture.h"
#include "drivers/ge/tests/sim/ge/ge_snp_controller.h"
#include "drivers/protocols/ge/snp_frames.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

namespace nx::ge {
namespace {

using driver_test::FakeTag;
using sim::Bytes;
using sim::Direction;
using sim::GeSnpController;

namespace snp = protocols::ge;

constexpr const WCHAR* kModule = u"drv_ge_snp_fakeport_u.dll";
constexpr const WCHAR* k341 = u"9030 - 341";
constexpr const WCHAR* k731 = u"9070 - 731";

bool IsMailbox(const Bytes& frame) {
  return frame.size() == snp::kSnpMailboxBytes && frame[0] == snp::kSnpEsc && frame[1] == 'M';
}
bool IsAttach(const Bytes& frame) {
  return frame.size() == snp::kSnpAttachBytes && frame[0] == snp::kSnpEsc && frame[1] == 'A';
}
std::uint16_t WordAt(const Bytes& frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | frame[at + 1] << 8);
}

class SnpEngineTest : public test::GeSerialEngineTest {
 protected:
  SnpEngineTest() : GeSerialEngineTest(sim_, kModule, "GeSnpSetPortFactory") {}

  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  std::vector<Bytes> RequestMailboxes(std::uint8_t service) const {
    std::vector<Bytes> found;
    for (const auto& f : ToDevice(sim_)) {
      const bool inMailbox = IsMailbox(f.bytes) && f.bytes[9] == 0xC0 && f.bytes[20] == service;
      const bool withText = IsMailbox(f.bytes) && f.bytes[9] == 0x80 && f.bytes[28] == service;
      if (inMailbox || withText) found.push_back(f.bytes);
    }
    return found;
  }
  std::size_t LoggedCount(std::u16string_view text) const {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }
  std::string Logged() const {
    std::string all;
    for (const auto& line : host_->Log().Events()) all += std::string(line.text.begin(), line.text.end()) + "\n";
    return all;
  }

  GeSnpController plc_{u"PLC1"};
  sim::Simulator sim_{plc_};
};

TEST_F(SnpEngineTest, AFirstReadBreaksAttachesAndReadsTheBlockWithoutAPrivilegeChange) {
  plc_.SetRegister(1, 1234);
  StartOn(k341);
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  EXPECT_EQ(Read(r1), 1234.0) << sim_.Record().Dump();
  const auto breaks = Port().breaks.Events();
  ASSERT_FALSE(breaks.empty());
  EXPECT_EQ(breaks[0].characters, 10u);
  const auto frames = ToDevice(sim_);
  ASSERT_GE(frames.size(), 2u);
  ASSERT_TRUE(IsAttach(frames[0].bytes));
  const snp::SnpAttachFrame attach = snp::BuildSnpAttach(u"PLC1");
  EXPECT_EQ(frames[0].bytes, Bytes(attach.begin(), attach.end()));
  // The break's 10 ms and the attach wait's 150, on ticks of 10 ms.
  const auto waited = frames[0].ms - breaks[0].tick;
  EXPECT_GE(waited, 150u);
  EXPECT_LE(waited, 170u);
  const Bytes& request = frames[1].bytes;
  ASSERT_TRUE(IsMailbox(request));
  EXPECT_EQ(request[9], 0xC0);
  EXPECT_EQ(request[20], snp::kSnpReadMemory);
  EXPECT_EQ(request[21], 0x08);
  EXPECT_EQ(WordAt(request, 22), 0);
  EXPECT_EQ(WordAt(request, 24), 1);
  EXPECT_TRUE(RequestMailboxes(snp::kSnpChangePrivilege).empty());
  EXPECT_TRUE(plc_.PrivilegeChanges().empty());
}

struct AttachCase {
  const char* name;
  bool modem;              // the channel uses a modem of the server
  int refusals;            // sends of the attach the port refuses
  std::uint64_t waitedMs;  // from the break to the attach, the break's 10 ms included
};

// The attach waits 150 ms after its break, 250 ms on a modem channel; an attach the port
// refuses goes again on each tick without a new break.
TEST_F(SnpEngineTest, TheAttachWaitsAfterItsBreakAndGoesAgainWhileThePortRefusesIt) {
  const AttachCase cases[] = {
      {"a serial line", false, 0, 160}, {"a modem", true, 0, 260}, {"two refusals", false, 2, 160}};
  for (const AttachCase& c : cases) {
    SCOPED_TRACE(c.name);
    plc_.SetRegister(1, 3);
    const int attaches = plc_.Attaches();
    StartOn(k341);
    channel_->usingModem = c.modem;
    host_->Ports().refuseSends = c.refusals;
    FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
    EXPECT_EQ(Read(r1), 3.0) << sim_.Record().Dump();
    EXPECT_EQ(host_->Ports().refusedSends, c.refusals);
    EXPECT_EQ(Port().Kind() == PortKind::Modem, c.modem);
    const auto breaks = Port().breaks.Events();
    ASSERT_EQ(breaks.size(), 1u);
    const auto frames = ToDevice(sim_);
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(IsAttach(frames[0].bytes));
    const auto waited = frames[0].ms - breaks[0].tick;
    EXPECT_GE(waited + 10, c.waitedMs);
    EXPECT_LE(waited, c.waitedMs + 10 * (c.refusals + 1)) << "again on each tick";
    EXPECT_EQ(plc_.Attaches() - attaches, 1);
    host_.reset();
    sim_.Record().Clear();
  }
}

TEST_F(SnpEngineTest, AModelThatWantsItGetsLevelOneBeforeReadsAndTwoBeforeAWriteWithoutANewAttach) {
  plc_.RequireReadLevel(1);
  plc_.SetRegister(1, 11);
  StartOn(k731);
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  EXPECT_EQ(Read(r1), 11.0) << sim_.Record().Dump();
  FakeTag& r2 = Tag(u"R2", DATATYPE_WORD, false);
  EXPECT_TRUE(WriteDone(r2, Number(VT_UI2, 22)));
  EXPECT_EQ(plc_.Register(2), 22);
  plc_.SetRegister(1, 33);
  EXPECT_TRUE(RunUntil([&] { return LastGood(r1) == 33.0; }));
  EXPECT_EQ(plc_.PrivilegeChanges(), (std::vector<int>{1, 2})) << sim_.Record().Dump();
  EXPECT_EQ(plc_.Attaches(), 1);
}

TEST_F(SnpEngineTest, SixBytesComeInTheMailboxAndEightInATextBuffer) {
  for (std::uint16_t r = 1; r <= 8; ++r) plc_.SetRegister(r, static_cast<std::uint16_t>(100 + r));
  StartOn(k341);
  FakeTag& three = Tag(u"R1 [3]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return !three.reports.Events().empty() && three.reports.Events().back().good; }))
      << sim_.Record().Dump();
  FakeTag& four = Tag(u"R5 [4]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return !four.reports.Events().empty() && four.reports.Events().back().good; }))
      << sim_.Record().Dump();
  bool inMailbox = false;
  bool announced = false;
  for (const auto& f : sim_.Record().Events()) {
    if (f.direction != Direction::FromDevice || !IsMailbox(f.bytes)) continue;
    inMailbox = inMailbox || (f.bytes[9] == 0xD4 && WordAt(f.bytes, 22) == 101 && WordAt(f.bytes, 26) == 103);
    announced = announced || (f.bytes[9] == 0x94 && f.bytes[35] == 'T' && WordAt(f.bytes, 36) == 16);
  }
  EXPECT_TRUE(inMailbox) << sim_.Record().Dump();
  EXPECT_TRUE(announced) << sim_.Record().Dump();
  // The text buffer is acknowledged with ACK 0x00.
  EXPECT_EQ(ToDevice(sim_).back().bytes, (Bytes{snp::kSnpAck, 0x00}));
}

TEST_F(SnpEngineTest, ABitWriteSendsItsBitSelectorOffsetAndMask) {
  StartOn(k341);
  FakeTag& i17 = Tag(u"I17", DATATYPE_BOOLEAN, false);
  FakeTag& i18 = Tag(u"I18", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(i17, Number(VT_BOOL, 1)));
  EXPECT_TRUE(WriteDone(i18, Number(VT_BOOL, 1)));
  const auto requests = plc_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].selector, 0x46);
  EXPECT_EQ(requests[0].offset, 16);
  EXPECT_EQ(requests[0].length, 1);
  EXPECT_EQ(requests[0].data[0], 0x01);
  EXPECT_EQ(requests[1].offset, 17);
  EXPECT_EQ(requests[1].data[0], 0x02);
  EXPECT_TRUE(plc_.Bit(17));
  EXPECT_TRUE(plc_.Bit(18));
}

TEST_F(SnpEngineTest, AStringGoesInATextBufferWithItsZerosAndByteOrder) {
  struct Case {
    const WCHAR* address;
    const WCHAR* text;
    Bytes sent;
  };
  const Case cases[] = {
      {u"R1-R4 M", u"ABC", {'A', 'B', 'C', 0}},
      {u"R1-R4 M", u"AB", {'A', 'B', 0, 0}},
      {u"R1-R4 M H", u"ABC", {'B', 'A', 0, 'C'}},
      {u"R1-R4 M", u"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
  };
  StartOn(k341);
  for (const Case& c : cases) {
    FakeTag& tag = Tag(c.address, DATATYPE_STRING, false);
    ASSERT_TRUE(WriteDone(tag, Text(c.text))) << sim_.Record().Dump();
    const auto last = plc_.Requests().back();
    EXPECT_EQ(last.data, c.sent);
    EXPECT_EQ(last.offset, 0);
    EXPECT_EQ(last.length, c.sent.size() / 2);
  }
  plc_.SetText(1, std::string_view("XYZ\0", 4));
  FakeTag& read = Tag(u"R1-R4 M", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] { return !read.reports.Events().empty() && read.reports.Events().back().good; }));
  EXPECT_EQ(read.reports.Events().back().text, u"XYZ");
}

TEST_F(SnpEngineTest, FloatsOfAllOnesOrAllZerosInTheExponentReadZero) {
  plc_.SetRegister(11, 0x3FC0);  // 1.5, low word first
  plc_.SetRegister(21, 0x7F80);  // infinity
  plc_.SetRegister(31, 0x0000);
  plc_.SetRegister(30, 0x0001);  // a denormal
  StartOn(k341);
  FakeTag& real = Tag(u"R10", DATATYPE_FLOAT);
  FakeTag& infinite = Tag(u"R20", DATATYPE_FLOAT);
  FakeTag& denormal = Tag(u"R30", DATATYPE_FLOAT);
  EXPECT_EQ(Read(real), 1.5);
  EXPECT_EQ(Read(infinite), 0.0);
  EXPECT_EQ(Read(denormal), 0.0);
}

struct TurnaroundCase {
  std::uint16_t digits;
  std::uint64_t ms;
};

void PrintTo(const TurnaroundCase& c, std::ostream* out) { *out << "digits " << std::hex << c.digits; }

class SnpTurnaroundTest : public SnpEngineTest, public ::testing::WithParamInterface<TurnaroundCase> {};

// The attach response's digits 0A give 10 ms, 12 give 1 x 256 + 2 ms before the next frame.
TEST_P(SnpTurnaroundTest, TheRequestWaitsTheTurnaroundDelayAfterTheAttach) {
  GeSnpController plc(u"PLC1", GetParam().digits);
  sim::Simulator simulator(plc);
  StartOn(k341);
  host_->Ports().SetTimedResponder(sim::OnFakePort(simulator));
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(Read(r1).has_value()) << simulator.Record().Dump();
  const auto frames = ToDevice(simulator);
  ASSERT_GE(frames.size(), 2u);
  const auto gap = frames[1].ms - frames[0].ms;
  EXPECT_GE(gap, GetParam().ms);
  EXPECT_LE(gap, GetParam().ms + 20);
  host_.reset();
}

INSTANTIATE_TEST_SUITE_P(Digits, SnpTurnaroundTest,
                         ::testing::Values(TurnaroundCase{0x000A, 10}, TurnaroundCase{0x0102, 258}));

TEST_F(SnpEngineTest, EachChangeOfControllerCostsABreakAndAnAttach) {
  GeSnpController second(u"PLC2");
  sim::Simulator secondSim(second);
  plc_.SetRegister(1, 1);
  second.SetRegister(1, 2);
  StartOn(k341);
  host_->Ports().SetTimedResponder(sim::OnFakePort({&sim_, &secondSim}));
  driver_test::FakeDevice& other = channel_->AddDevice(u"Device2", k341, 0);
  other.SetStringId(u"PLC2");
  other.driverNum = 1;
  FakeTag& first = Tag(u"R1", DATATYPE_WORD);
  driver_test::FakeTag& two = other.AddTag(u"R1", u"R1", DATATYPE_WORD, 100);
  two.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(two));
  host_->StartScan(two);
  ASSERT_TRUE(RunUntil([&] { return LastGood(first) == 1.0 && LastGood(two) == 2.0; })) << sim_.Record().Dump();
  ASSERT_TRUE(RunUntil([&] { return plc_.Attaches() >= 2 && second.Attaches() >= 2; }));
  EXPECT_GE(Port().breaks.Count(), 4u);
  host_.reset();
}

TEST_F(SnpEngineTest, AnErrorReplyLogsTheBlockOnceAndLeavesTheDeviceWell) {
  plc_.SetRegisterLimit(100);
  plc_.SetRegister(1, 5);
  StartOn(k341);
  FakeTag& good = Tag(u"R1", DATATYPE_WORD);
  FakeTag& missing = Tag(u"R200", DATATYPE_WORD);
  EXPECT_EQ(Read(good), 5.0);
  ASSERT_TRUE(RunUntil([&] { return !missing.reports.Events().empty(); }));
  RunUntil([] { return false; }, 1000);
  EXPECT_FALSE(LastGood(missing).has_value());
  EXPECT_EQ(LoggedCount(u"Invalid tag in block starting at R200 for device"), 1u) << sim_.Record().Dump() << Logged();
  EXPECT_EQ(plc_.Attaches(), 1) << "the device answered: no new attach";
}

// An error reply that still announces a text buffer: the buffer is taken and acknowledged, and
// the read fails once.
TEST_F(SnpEngineTest, ATextBufferAnErrorReplyAnnouncedIsDrainedAndAcknowledged) {
  plc_.SetRegister(1, 5);
  StartOn(k341);
  sim_.SetPlan(sim::FaultPlan().On(
      2, {.kind = sim::FaultKind::OwnFault, .value = 8, .custom = GeSnpController::kErrorReplyFault}));
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  EXPECT_EQ(Read(r1), 5.0) << sim_.Record().Dump();
  EXPECT_EQ(LoggedCount(u"Invalid tag in block starting at R1 for device"), 1u);
  EXPECT_EQ(plc_.Attaches(), 1) << sim_.Record().Dump();
}

TEST_F(SnpEngineTest, ASilentControllerRunsTheAttemptsOutWithABreakAndAttachEach) {
  plc_.SetRegister(1, 5);
  StartOn(k341);
  sim_.SetPlan(sim::FaultPlan().From(1, {.kind = sim::FaultKind::Silent}));
  FakeTag& r1 = Tag(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LoggedCount(u"is not responding") > 0; }, 5000));
  EXPECT_EQ(Port().breaks.Count(), 3u) << "one per attempt";
  EXPECT_EQ(sim_.Record().Count(Direction::ToDevice), 3u) << sim_.Record().Dump();
  EXPECT_FALSE(LastGood(r1).has_value());
}

// The device's variable import file becomes its generated tags between requests; a file that
// is not there fails the generation with its message.
TEST_F(SnpEngineTest, TagsAreGeneratedFromTheVariableImportFileBetweenRequests) {
  TempFolder folder;
  const std::string path = folder.Os("plant.csv").string();
  std::ofstream(path, std::ios::binary) << "Name,IOAddress,DataType,Description,MaxLength\n"
                                           "Level,\"%R00010\",INT,\"Level, main tank\",0\n"
                                           "Pump,%Q00003,BOOL,,0\n";
  plc_.SetRegister(1, 9);
  StartOn(k341);
  auto load = [&](const std::string& file) {
    CXmlFile xml;
    const std::u16string body = u"<Device><VariableImportSettings><VariableImportFile>" +
                                std::u16string(file.begin(), file.end()) +
                                u"</VariableImportFile><VariableImportFileType>2</VariableImportFileType>"
                                u"<DisplayDescriptions>true</DisplayDescriptions></VariableImportSettings></Device>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_NE(device_->CustomProp(), nullptr);
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  };
  load(path);
  FakeTag& tag = Tag(u"R1", DATATYPE_WORD);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1 && LastGood(tag) == 9.0; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_FALSE(generated.failed) << std::string(generated.message.begin(), generated.message.end());
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"R10", u"Q3"}));

  load(folder.Os("missing.csv").string());
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 2; }));
  const driver_test::GeneratedTags missing = channel_->generatedTags.Events().back();
  EXPECT_TRUE(missing.failed);
  EXPECT_EQ(missing.message, u"Import file not found.");
  EXPECT_TRUE(missing.addresses.empty());
}

}  // namespace
}  // namespace nx::ge
