// The module as it ships, in the driver test host, against a simulated GS drive on loopback
// TCP: parameters gathered into one block read and scaled, the writes of each scaling and
// model; libmodbus's server for every parameter type; a drive that misbehaves (a stale
// transaction, a short byte count, a refused address, silence); and the tags generated for
// each model, the drive answering on its generation port.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "platform/text/utf.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

// libmodbus defines TRUE and FALSE: after the project's headers.
#include <modbus.h>

namespace nx::ebc {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::Direction;

// Holds the address of a static member function, so the tests can call it like a free function to
// make the values they write.
constexpr auto Number = &sim::FakePortEngineTest::Number;
constexpr DWORD kOnce = 60000;  // a scan rate no test waits for twice

// Fixture that puts two simulated peers around one hosted driver: a TCP server in front of the
// Modbus drive, and a UDP server in front of the base controller that tag generation asks. StartOn
// builds the drive's side and then calls OpenDevice, which builds the host, the channel, the
// device and the base. Each start makes a new host and new records, so logs and requests count
// from the latest start, while drive_ and countingDrive_ keep their registers for the whole test.
class GsDriveTest : public driver_test::RealTimeScanTest {
 protected:
  void StartOn(const WCHAR* modelName, sim::FaultPlan plan = {}) { StartOn(drive_, modelName, std::move(plan)); }
  // The drive is held by reference through the simulator, so it must outlive the server; the
  // fixture's own drives do. The return type has to be void because the ASSERT macros return from
  // the function.
  void StartOn(modbus::test::MbapSlave& drive, const WCHAR* modelName, sim::FaultPlan plan = {}) {
    // A second start within a test: the driver and the servers go before what they serve.
    host_.reset();
    server_.reset();
    generationServer_.reset();
    simulator_ = std::make_unique<sim::Simulator>(drive);
    simulator_->SetPlan(std::move(plan));
    // Port 0 lets the system choose a free port, which OpenDevice then receives from Port().
    server_ = std::make_unique<sim::TcpServer>(*simulator_, sim::TestLoopbackAddress(), 0);
    ASSERT_TRUE(server_->Listening());
    OpenDevice(modelName, server_->Port());
  }
  // A device of the model whose drive listens on `port` of the loopback address.
  void OpenDevice(const WCHAR* modelName, std::uint16_t port) {
    // The libmodbus test calls this directly with its own server's port. The custom properties are
    // loaded before this returns, so a test's first Scan already finds both ports set.
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Drive1", modelName, 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    // One attempt with a 200 ms timeout makes an unanswered request fail quickly, so the tests of
    // silence need not wait long.
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    CXmlFile xml;
    // The drive answers EBC frames on its generation port: a base controller in format 1 whose
    // one module names the device's family.
    generationServer_.reset();
    base_ = std::make_unique<sim::EbcBase>(sim::EbcBase::Model::H2, 1);
    // The family code is copied into the module description here, so a test that wants another one
    // sets familyCode_ before StartOn.
    base_->SetModules({{.slot = 0, .description = {0x07, 0x01, 0, 0x00, familyCode_}}});
    baseSimulator_ = std::make_unique<sim::Simulator>(*base_);
    generationServer_ = std::make_unique<sim::UdpServer>(*baseSimulator_, sim::TestLoopbackAddress(), 0);
    ASSERT_TRUE(generationServer_->Listening());
    // The fragment can be put together only now, since both port numbers are known only once their
    // servers listen.
    const std::u16string body = u"<Device><CommunicationSettings><GSDevice><CommunicationsPort>" +
                                text::Utf8ToUtf16(std::to_string(port)) +
                                u"</CommunicationsPort><AutoTagDatabaseGenerationPort>" +
                                text::Utf8ToUtf16(std::to_string(generationServer_->Port())) +
                                u"</AutoTagDatabaseGenerationPort></GSDevice></CommunicationSettings></Device>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  // Searches all the reports the tag has kept, so a value delivered before the call counts too.
  // The comparison is exact: a Float tag's expected value is written 5.3f, because the double 5.3
  // is a different number.
  bool Got(const FakeTag& tag, double value) {
    return Until(
        [&] { return tag.reports.CountIf([&](const TagReport& r) { return r.good && r.number == value; }) > 0; });
  }
  bool GotBad(const FakeTag& tag) {
    return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; });
  }
  // A good report after the last bad one.
  bool GoodAgain(const FakeTag& tag) {
    // Searches from the newest report backwards. Good, bad, good passes; good, bad fails because
    // the newest is bad; a history with no bad report, or no report at all, fails because the
    // search reaches the end.
    return Until([&] {
      const auto events = tag.reports.Events();
      const auto bad = std::find_if(events.rbegin(), events.rend(), [](const TagReport& r) { return !r.good; });
      return bad != events.rbegin() && bad != events.rend();
    });
  }
  // Counts at once, without waiting. A test wraps it in Until where the message may come later
  // than the report it has just seen.
  std::size_t Logged(const std::u16string& part) const {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& l) { return l.text.find(part) != std::u16string::npos; });
  }
  // Needs a StartOn before it: after OpenDevice alone there is no simulator_ to take the record
  // from.
  std::vector<sim::Bytes> Requests() const { return simulator_->Record().BytesOf(Direction::ToDevice); }

  // The generated tags as "group|name|address|type|access"; the container's outcome.
  std::vector<std::string> Generate() {
    // The callback below fills this local by reference, so the wait for the generation's end must
    // come before the return.
    std::vector<std::string> lines;
    channel_->onAddTags = [&](CTagDatabaseContainer* tags) {
      for (int i = 0; i < tags->GetCount(); ++i) {
        GeneratedTagEntry e;
        tags->GetTag(i, e);
        lines.push_back(text::Utf16ToUtf8(static_cast<const WCHAR*>(e.groupPath)) + "|" +
                        text::Utf16ToUtf8(static_cast<const WCHAR*>(e.name)) + "|" +
                        text::Utf16ToUtf8(static_cast<const WCHAR*>(e.address)) + "|" +
                        std::to_string(static_cast<int>(e.dataType)) + "|" + std::to_string(e.access));
      }
    };
    host_->Entry().AutoGenerateTagDatabase(channel_, device_);
    // Waits for a count of exactly one on this channel, so Generate is called once for each start;
    // StartOn brings a new channel whose count begins again.
    EXPECT_TRUE(Until([&] { return channel_->generatedTags.Count() == 1; })) << baseSimulator_->Record().Dump();
    return lines;
  }

  modbus::test::MbapSlave drive_;
  // A drive that counts its requests in P00.03 beside its value in P00.02.
  modbus::test::CountingMbapSlave countingDrive_{2, modbus::test::MbapSlave::kAnyUnit};
  std::uint8_t familyCode_ = 3;
  // Declared in the order of use: members are destroyed in reverse, so each server goes before its
  // simulator, and each simulator before the drive or base it refers to.
  std::unique_ptr<sim::Simulator> simulator_;
  std::unique_ptr<sim::TcpServer> server_;
  std::unique_ptr<sim::EbcBase> base_;
  std::unique_ptr<sim::Simulator> baseSimulator_;
  std::unique_ptr<sim::UdpServer> generationServer_;
};

// The request's unit, function, first register and count (or value).
std::vector<int> Shape(const sim::Bytes& request) {
  // Bytes 0 to 5 are the MBAP transaction, protocol and length, which vary or follow from the
  // rest. Both 16-bit fields are big-endian: 0x01 0x01 at byte 8 gives register 257. A shorter
  // request gives an empty vector, which fails the comparison instead of reading past its end.
  if (request.size() < 12) return {};
  return {request[6], request[7], request[8] << 8 | request[9], request[10] << 8 | request[11]};
}

TEST_F(GsDriveTest, TheMotorParametersComeInOneBlockReadAndScale) {
  const std::vector<std::uint16_t> values{230, 53, 60, 1750, 1800};
  for (std::uint16_t i = 0; i < values.size(); ++i) drive_.SetHolding(i, values[i]);
  drive_.SetHolding(257, 53);
  StartOn(u"GS1 Drive");
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, kOnce);
  FakeTag& amps = Scan(u"P00.01", DATATYPE_FLOAT, kOnce);
  FakeTag& frequency = Scan(u"P0.2", DATATYPE_SHORT, kOnce);
  FakeTag& rpm = Scan(u"P0.3", DATATYPE_WORD, kOnce);
  FakeTag& maxRpm = Scan(u"P0.4", DATATYPE_WORD, kOnce);
  ASSERT_TRUE(Got(voltage, 230)) << simulator_->Record().Dump();
  EXPECT_TRUE(Got(amps, 5.3f));
  EXPECT_TRUE(Got(frequency, 60));
  EXPECT_TRUE(Got(rpm, 1750));
  EXPECT_TRUE(Got(maxRpm, 1800));
  // Counted after all five values have arrived, so a separate read for one of them would show. The
  // long scan rate matters here, as a repeated scan would add requests of its own.
  ASSERT_EQ(Requests().size(), 1u) << simulator_->Record().Dump();
  EXPECT_EQ(Shape(Requests()[0]), (std::vector<int>{8, 3, 0, 5}));

  // P1.1 is register 1 * 256 + 1 = 257, far from registers 0 to 4, so it takes a request of its
  // own.
  FakeTag& acceleration = Scan(u"P1.1", DATATYPE_FLOAT, kOnce);
  EXPECT_TRUE(Got(acceleration, 5.3f)) << simulator_->Record().Dump();
  EXPECT_EQ(Shape(Requests().back()), (std::vector<int>{8, 3, 257, 1}));
}

// Each case: the model, the address, the value written and the register it leaves.
TEST_F(GsDriveTest, WritesSendTheScaledRegister) {
  // The same 1.5 for P2.01 becomes 15 on a GS2 (tenths) and 150 on a DURApulse (hundredths). The
  // Short -2 leaves its two's complement, 0xFFFE, and the Word 40000 shows that values above 32767
  // pass unsigned.
  const struct {
    const WCHAR* model;
    const WCHAR* address;
    DATATYPE type;
    double value;
    std::uint16_t reg;
    std::uint16_t expected;
  } cases[] = {
      {u"GS2 Drive", u"P7.21", DATATYPE_FLOAT, 12.34, 7 * 256 + 21, 1234},
      {u"GS2 Drive", u"P2.01", DATATYPE_FLOAT, 1.5, 2 * 256 + 1, 15},
      {u"DURApulse (GS3) Drive", u"P2.01", DATATYPE_FLOAT, 1.5, 2 * 256 + 1, 150},
      {u"GS1 Drive", u"P0.0", DATATYPE_SHORT, -2, 0, 0xFFFE},
      {u"GS1 Drive", u"ST0.16", DATATYPE_WORD, 40000, 8464, 40000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.model) + " " + text::Utf16ToUtf8(c.address));
    // A new start clears the request record, so the write found below is this case's. The
    // registers stay: the third case begins with the 15 left by the second and must reach 150.
    StartOn(c.model);
    FakeTag& tag = Scan(c.address, c.type, kOnce);
    // Any report will do, good or bad: it shows that the first read is over before the write is
    // made.
    ASSERT_TRUE(Until([&] { return tag.reports.Count() > 0; }));
    EXPECT_EQ(Write(tag, Number(VT_R8, c.value)), true) << simulator_->Record().Dump();
    EXPECT_EQ(drive_.Holding(c.reg), c.expected);
    const auto requests = Requests();
    // A write of one register is 15 bytes: 7 of MBAP header, 1 function, 2 register, 2 count, 1
    // byte count and 2 data. A read request has 12, so the size tells them apart.
    const auto write =
        std::find_if(requests.begin(), requests.end(), [](const sim::Bytes& r) { return r.size() == 15; });
    ASSERT_NE(write, requests.end()) << simulator_->Record().Dump();
    // Writes are expected with unit 0, where the block reads above are expected with unit 8.
    EXPECT_EQ(Shape(*write), (std::vector<int>{0, 16, c.reg, 1}));
  }
}

TEST_F(GsDriveTest, AStaleTransactionIsSkipped) {
  drive_.SetHolding(0, 230);
  sim::FaultPlan plan;
  // The reply with the wrong transaction is followed by the drive's own. One request and no bad
  // report show that the driver passed over the first and took the second without asking again.
  plan.On(1, {.kind = sim::FaultKind::WrongSequence, .at = -1, .thenOwn = true});
  StartOn(u"GS1 Drive", std::move(plan));
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, kOnce);
  ASSERT_TRUE(Got(voltage, 230)) << simulator_->Record().Dump();
  EXPECT_EQ(Requests().size(), 1u);
  EXPECT_EQ(voltage.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
}

TEST_F(GsDriveTest, AShortByteCountIsABadLength) {
  drive_.SetHolding(0, 230);
  sim::FaultPlan plan;
  // Offset 8 is the reply's byte count, after 7 header bytes and the function code; for one
  // register it should be 2. The fault comes after the first request, so a good value is seen
  // before it.
  plan.On(2, {.kind = sim::FaultKind::Garble, .at = 8, .value = 0x02});
  StartOn(u"GS1 Drive", std::move(plan));
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, 50);
  ASSERT_TRUE(Got(voltage, 230));
  ASSERT_TRUE(GotBad(voltage)) << simulator_->Record().Dump();
  // The message numbers registers from 040001, so register 0 alone reads as 040001 to 040001.
  EXPECT_EQ(Logged(u"Bad received length [040001 to 040001] on device 'Channel1.Drive1'."), 1u);
  EXPECT_TRUE(GoodAgain(voltage)) << "the next read is good";
}

TEST_F(GsDriveTest, ARefusedAddressDeactivatesTheBlock) {
  sim::FaultPlan plan;
  // Modbus exception 2 is an illegal data address. Both tags lie in the refused block, so both
  // must turn bad although the drive sends a single exception.
  plan.On(2, {.kind = sim::FaultKind::OwnFault, .value = 2, .custom = modbus::test::kExceptionReply});
  StartOn(u"GS1 Drive", std::move(plan));
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, 50);
  FakeTag& amps = Scan(u"P0.1", DATATYPE_FLOAT, 50);
  // The test sets no register, so the good value before the refusal is the drive's initial 0.
  ASSERT_TRUE(Got(voltage, 0));
  ASSERT_TRUE(GotBad(voltage)) << simulator_->Record().Dump();
  EXPECT_TRUE(GotBad(amps));
  EXPECT_EQ(Logged(u"Bad address in block [040001 to 040002] on device 'Channel1.Drive1.'"), 1u);
  const std::size_t requests = Requests().size();
  // Passes only after the full 500 ms, time enough for scans at a rate of 50 to send another
  // request if the block were still active.
  EXPECT_FALSE(Until([&] { return Requests().size() > requests; }, 500ms)) << "the block is no longer read";
}

TEST_F(GsDriveTest, ASilentDriveIsInErrorAndTheNextRequestReconnects) {
  drive_.SetHolding(0, 230);
  sim::FaultPlan plan;
  plan.For(1, 2, {.kind = sim::FaultKind::Silent});
  StartOn(u"GS1 Drive", std::move(plan));
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, 50);
  ASSERT_TRUE(GotBad(voltage)) << simulator_->Record().Dump();
  // Waited for, since the log line may follow the bad report.
  EXPECT_TRUE(Until([&] { return Logged(u"Device 'Channel1.Drive1' is not responding.") == 1; }));
  EXPECT_TRUE(GoodAgain(voltage)) << simulator_->Record().Dump();
  EXPECT_TRUE(Got(voltage, 230));
}

// Must join the fields just as Generate does, with the data type as its number, because the lines
// are compared whole.
std::string Line(const char* group, const char* name, const char* address, DATATYPE type, int access) {
  return std::string(group) + "|" + name + "|" + address + "|" + std::to_string(static_cast<int>(type)) + "|" +
         std::to_string(access);
}

std::size_t CountWith(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST_F(GsDriveTest, GenerationGivesTheParametersOfTheModel) {
  StartOn(u"GS1 Drive");
  auto lines = Generate();
  ASSERT_FALSE(channel_->generatedTags.Events().back().failed) << baseSimulator_->Record().Dump();
  // Captures lines by reference, so after the second generation the same lambda searches the
  // DURApulse's tags.
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has(Line("P00_Motor", "P00_00_Motor_Nameplate_Voltage", "P00.00", DATATYPE_WORD, 1)));
  EXPECT_TRUE(has(Line("P00_Motor", "P00_01_Motor_Nameplate_Amps", "P00.01", DATATYPE_FLOAT, 1)));
  EXPECT_TRUE(has(Line("P02_Volts_Hertz", "P02_03_Torque_Compensation_Time_Constant", "P02.03", DATATYPE_WORD, 1)));
  EXPECT_TRUE(has(Line("P09_Communications", "P09_00_Communication_Address", "P09.00", DATATYPE_WORD, 0)));
  EXPECT_TRUE(has(Line("ST00_Status", "ST00_16_Software_Version", "ST00.16", DATATYPE_WORD, 0)));
  // The leading bar ties the match to the start of the name: a group stands first on its line with
  // no bar before it, and an address has a dot after its number.
  EXPECT_EQ(CountWith(lines, "|P07_"), 0u);
  EXPECT_EQ(CountWith(lines, "|P10_"), 0u);
  EXPECT_EQ(CountWith(lines, "Reserved"), 0u);
  EXPECT_EQ(CountWith(lines, "Power_Factor_Angle"), 0u);
  EXPECT_EQ(CountWith(lines, "DC_Injection_Voltage_Level"), 1u) << "generated for a GS1 drive only";
  EXPECT_EQ(CountWith(lines, "DC_Injection_Current_Level"), 0u);

  StartOn(u"DURApulse (GS3) Drive");
  lines = Generate();
  ASSERT_FALSE(channel_->generatedTags.Events().back().failed);
  // On the GS1 above this parameter is a Word; here it is a Float, so the type follows the model.
  EXPECT_TRUE(has(Line("P02_Volts_Hertz", "P02_03_Torque_Compensation_Time_Constant", "P02.03", DATATYPE_FLOAT, 1)));
  EXPECT_TRUE(has(Line("P10_Encoder_Feedback", "P10_05_Encoder_Loss_Detection", "P10.05", DATATYPE_WORD, 1)));
  EXPECT_TRUE(has(Line("ST00_Status", "ST00_10_Power_Factor_Angle", "ST00.10", DATATYPE_WORD, 0)));
  EXPECT_EQ(CountWith(lines, "DC_Injection_Voltage_Level"), 0u);
  EXPECT_EQ(CountWith(lines, "P02_01_Slip_Compensation"), 1u) << "from the DURApulse's own row";
}

TEST_F(GsDriveTest, GenerationFromADeviceOfAnotherModelFails) {
  // The generation tests on all three models succeed with the default 3; with 2 the GS2 device is
  // refused. It is set before StartOn, which copies it into the base.
  familyCode_ = 2;
  StartOn(u"GS2 Drive");
  EXPECT_TRUE(Generate().empty());
  EXPECT_TRUE(channel_->generatedTags.Events().back().failed);
  EXPECT_EQ(channel_->generatedTags.Events().back().message, u"Incorrect device model.  Verify its IP address.");
}

// A well-behaved drive: libmodbus's server. Each case: the address, its type, the register's
// value read, the value written and the register it leaves.
TEST_F(GsDriveTest, EveryParameterTypeReadsAndWritesAgainstLibmodbus) {
  // Registers are group * 256 + parameter, so P7.21 is 7 * 256 + 21 = 1813; ST0.16 lies apart at
  // 8464. The DURApulse scales P0.1 by 10 and P2.3 by 100: a held 1234 reads 12.34, and a written
  // 0.5 sends 50.
  const struct {
    const WCHAR* address;
    DATATYPE type;
    std::uint16_t reg;
    std::uint16_t held;
    double read;
    double written;
    std::uint16_t sent;
  } cases[] = {
      {u"P0.0", DATATYPE_WORD, 0, 230, 230, 231, 231},         {u"P0.2", DATATYPE_SHORT, 2, 0xFFF6, -10, -20, 0xFFEC},
      {u"P0.1", DATATYPE_FLOAT, 1, 53, 5.3f, 6.1, 61},         {u"P2.3", DATATYPE_FLOAT, 515, 1234, 12.34f, 0.5, 50},
      {u"P7.21", DATATYPE_FLOAT, 1813, 250, 2.5, 12.34, 1234}, {u"P0.3", DATATYPE_SHORT, 3, 1750, 1750, 1760, 1760},
      {u"ST0.16", DATATYPE_WORD, 8464, 77, 77, 78, 78},
  };
  // The registers are filled through the callback, and the map's 8800 registers must reach past
  // 8464, the highest one used.
  modbus::test::LibmodbusTcpServer drive("127.0.0.1", 0,
                                         [&](modbus_mapping_t& map) {
                                           for (const auto& c : cases) map.tab_registers[c.reg] = c.held;
                                         },
                                         {.holdingRegisters = 8800});
  ASSERT_TRUE(drive.Listening());
  OpenDevice(u"DURApulse (GS3) Drive", drive.Port());
  // Replaces the address OpenDevice set, since this server listens on 127.0.0.1. It comes before
  // the first Scan, so no request goes to the other address.
  device_->SetStringId(u"127.0.0.1");
  for (const auto& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address));
    // A tag joins the block of those before it: the block's next read brings it.
    FakeTag& tag = Scan(c.address, c.type, 100);
    ASSERT_TRUE(Got(tag, c.read));
    EXPECT_EQ(Write(tag, Number(VT_R8, c.written)), true);
    EXPECT_EQ(drive.Map()->tab_registers[c.reg], c.sent);
  }
}

// Every fault of a Modbus TCP device, one case after another: no tag reads a wrong value with
// good quality, and once the drive behaves again it is read again. P00.02 holds the value and
// P00.03 counts the requests served (both Word).
TEST_F(GsDriveTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  StartOn(countingDrive_, u"GS1 Drive");
  // Raised after StartOn, which sets 200, and before the first Scan, so it holds for every request
  // of the fault cases.
  device_->requestTimeoutMs = 300;
  FakeTag& value = Scan(u"P0.2", DATATYPE_WORD);
  FakeTag& counter = Scan(u"P0.3", DATATYPE_WORD);
  // The runner works through callbacks: it changes the drive's value with setValue and waits with
  // the fixture's Until, giving its own limit for each wait.
  sim::RunFaultCases(
      {.simulator = *simulator_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { countingDrive_.SetValue(v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
      modbus::test::MbapFaultCases());
}

// A generation asked for while the drive's tags are scanned ends, its container handed over.
TEST_F(GsDriveTest, AGenerationStartedWhileTagsAreScannedEnds) {
  StartOn(u"GS2 Drive");
  FakeTag& voltage = Scan(u"P0.0", DATATYPE_WORD, 20);
  ASSERT_TRUE(Got(voltage, 0));
  EXPECT_FALSE(Generate().empty());
  EXPECT_FALSE(channel_->generatedTags.Events().back().failed);
  // Counted once the generation has ended. At least three more reports are then required, so a
  // read already under way at that moment is not enough to pass.
  const std::size_t reads = voltage.reports.Count();
  EXPECT_TRUE(Until([&] { return voltage.reports.Count() > reads + 2; })) << "the scan goes on";
}

}  // namespace
}  // namespace nx::ebc
