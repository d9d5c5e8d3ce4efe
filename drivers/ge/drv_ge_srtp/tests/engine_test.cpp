// The module as it ships, in the driver test host, against the simulated controller on
// loopback TCP: memory, task and program-block memory and system variables read and written,
// bits of word memory read before their first write, discrete writes in the header for a device
// with the "A", error statuses logged once, a refused start-up, the message form of the
// start-up frame on each connect, a changed address, and the fault cases every driver goes
// through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/xml/xml_file.h"
#include "drivers/ge/tests/sim/ge/srtp_controller.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/test_host/test_registry.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"

namespace nx::ge::srtp {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

// The memory codes the simulated controller is addressed with. Its offsets count from 0 and tag
// addresses from 1: R100 is word 99 of kR, and I17 is bit 16 of kI, the lowest bit of byte 2.
constexpr std::uint8_t kR = 0x08, kI = 0x10, kQ = 0x12, kP = 0x04;

// Numbers are passed to a write as doubles whatever the tag's type, so a write also tests the
// driver's conversion.
VARIANT Number(double value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_R8;
  variant.dblVal = value;
  return variant;
}

VARIANT Flag(bool on) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BOOL;
  variant.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
  return variant;
}

// Joins one simulated controller to one device of the shipped module. Tests set memory through
// plc_, act through the tags, and look at the values reported or the frames recorded. SetUp has
// already opened a PACSystems device; a test that needs another model or the flag calls Open
// again.
class SrtpEngineTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override { Open(u"PACSystems"); }

  void Open(const WCHAR* model, bool aFlag = false) {
    // The old host goes before its server is replaced, and before a new host loads the module
    // again.
    host_.reset();
    server_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), 0);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"PLC1", model, 0);
    const std::u16string id = (aFlag ? u"A" : u"") + kit::FormatIpv4(sim::TestLoopbackAddress());
    device_->SetStringId(id.c_str());
    // One attempt of 200 ms makes a lost reply a failure quickly, so tests of errors and
    // reconnects need not wait long.
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    device_->connectTimeoutS = 1;
    // The server listens on a port the system chose, so the settings can be loaded only once it
    // exists.
    LoadSettings(server_->Port());
  }

  // Can be called again on a live device to move it to another port. The default block of 64 bytes
  // spans 32 registers.
  void LoadSettings(std::uint16_t port, int blockSize = 64) {
    const std::u16string size =
        u"<MaxBytesPerRequest>" + text::Utf8ToUtf16(std::to_string(blockSize)) + u"</MaxBytesPerRequest>";
    ASSERT_TRUE(driver_test::LoadDeviceSettings(
        *device_, driver_test::CommunicationsXml(port, size) + u"<ProgramName>PROG</ProgramName>"));
  }

  static bool IsOn(const TagReport& report) { return report.type == VT_BOOL && report.number != 0; }
  bool GoodNumber(const FakeTag& tag, double value) {
    return GoodReport(tag, [&](const TagReport& r) { return r.number == value; });
  }
  // The frames sent to the controller in order, start-up frames included: on a first connection
  // the first read or write has index 2.
  std::vector<sim::Bytes> Requests() const { return simulator_.Record().BytesOf(sim::Direction::ToDevice); }

  sim::SrtpController plc_;
  sim::Simulator simulator_{plc_};
  std::unique_ptr<sim::TcpServer> server_;
};

TEST_F(SrtpEngineTest, EveryMemoryReadsFromItsBlock) {
  plc_.SetWord(kR, 99, 1234);
  // Only bit 15 is set, the one that R101.15 reads.
  plc_.SetWord(kR, 100, 0x8000);
  plc_.SetByte(kI, 2, 0x01);  // I17
  plc_.SetByte(kQ, 1, 0xA5);  // Q9 to Q16
  // The same name that LoadSettings gives the device as its program.
  plc_.SetProgramName("PROG");
  plc_.SetWord(kP, 4, 77);
  // L10BLK1 names register 10 of the program block BLK1, which is word 9 here.
  plc_.SetBlockWord("BLK1", 9, 4321);
  FakeTag& r100 = Scan(u"R100", DATATYPE_WORD);
  FakeTag& bit = Scan(u"R101.15", DATATYPE_BOOLEAN);
  FakeTag& i17 = Scan(u"I17", DATATYPE_BOOLEAN);
  FakeTag& q9 = Scan(u"Q9", DATATYPE_BYTE);
  FakeTag& p5 = Scan(u"P5", DATATYPE_WORD);
  FakeTag& l10 = Scan(u"L10BLK1", DATATYPE_WORD);
  EXPECT_TRUE(GoodNumber(r100, 1234)) << simulator_.Record().Dump();
  EXPECT_TRUE(GoodReport(bit, IsOn));
  EXPECT_TRUE(GoodReport(i17, IsOn));
  EXPECT_TRUE(GoodNumber(q9, 0xA5));
  EXPECT_TRUE(GoodNumber(p5, 77));
  EXPECT_TRUE(GoodNumber(l10, 4321)) << simulator_.Record().Dump();
}

TEST_F(SrtpEngineTest, FloatsOfInfinityReadZeroAndSystemVariablesTheirPlaceInTheReply) {
  const float infinity = std::numeric_limits<float>::infinity();
  std::uint32_t bits = 0;
  std::memcpy(&bits, &infinity, sizeof bits);
  // The low word goes to the lower register. Infinity is 0x7F800000, so R10 holds 0x0000 and R11
  // holds 0x7F80.
  plc_.SetWord(kR, 9, bits & 0xFFFF);
  plc_.SetWord(kR, 10, bits >> 16);
  // Each byte holds two decimal digits. _TIME strings the bytes together as they come, while
  // _SECOND decodes the first one: 0x45 reads as 45, not 69.
  plc_.SetTimeAndDate({0x45, 0x30, 0x12, 0x29, 0x12, 0x26, 0x02});
  FakeTag& real = Scan(u"R10", DATATYPE_FLOAT);
  FakeTag& time = Scan(u"_TIME", DATATYPE_STRING);
  FakeTag& second = Scan(u"_SECOND", DATATYPE_BYTE);
  EXPECT_TRUE(GoodNumber(real, 0));
  EXPECT_TRUE(GoodReport(time, [](const TagReport& r) { return r.text == u"45301229122602"; }))
      << simulator_.Record().Dump();
  EXPECT_TRUE(GoodNumber(second, 45));
}

TEST_F(SrtpEngineTest, ABitOfWordMemoryNeverReadIsReadBeforeItsWrite) {
  // A bit already set in the word shows whether the write keeps the others: 0x0001 with bit 3
  // added is 0x0009. Without the read beforehand, the driver could not know bit 0.
  plc_.SetWord(kR, 99, 0x0001);
  FakeTag& bit = device_->AddTag(u"Bit", u"R100.03", DATATYPE_BOOLEAN, 60000);
  bit.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(bit));
  EXPECT_EQ(Write(bit, Flag(true)), true) << simulator_.Record().Dump();
  EXPECT_EQ(plc_.Word(kR, 99), 0x0009);
  const auto requests = Requests();
  // Frames 0 and 1 are the start-up, so 2 and 3 are the read and the write that follows it.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[2][42], 0x04) << "a read of R100";
  // In this write the service code stands eight bytes further on than in the read, at 50 instead
  // of 42.
  EXPECT_EQ(requests[3][50], 0x07) << "then its write";
}

TEST_F(SrtpEngineTest, WritesOfEveryForm) {
  plc_.SetProgramName("PROG");
  FakeTag& r5 = Scan(u"R5", DATATYPE_WORD, 60000);
  FakeTag& l3 = Scan(u"L3BLK1", DATATYPE_WORD, 60000);
  FakeTag& p3 = Scan(u"P3", DATATYPE_WORD, 60000);
  FakeTag& q3 = Scan(u"Q3", DATATYPE_BOOLEAN, 60000);
  // 4660 is 0x1234; its two bytes differ, so a swapped write would leave 0x3412 and fail the
  // check.
  EXPECT_EQ(Write(r5, Number(4660)), true);
  EXPECT_EQ(Write(l3, Number(11)), true);
  EXPECT_EQ(Write(p3, Number(12)), true);
  EXPECT_EQ(Write(q3, Flag(true)), true);
  EXPECT_EQ(plc_.Word(kR, 4), 4660);
  // Register 3 of the named block, so word 2 of BLK1 and not of the program's own memory.
  EXPECT_EQ(plc_.BlockWord("BLK1", 2), 11);
  EXPECT_EQ(plc_.Word(kP, 2), 12);
  EXPECT_TRUE(plc_.Bit(kQ, 2));
}

TEST_F(SrtpEngineTest, ADiscreteWriteOfADeviceWithTheAGoesInTheHeader) {
  // Replaces the device SetUp opened by one whose ID has the A in front of the address.
  Open(u"PACSystems", true);
  FakeTag& i17 = device_->AddTag(u"I17", u"I17", DATATYPE_BOOLEAN, 60000);
  i17.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(i17));
  EXPECT_EQ(Write(i17, Flag(true)), true) << simulator_.Record().Dump();
  EXPECT_TRUE(plc_.Bit(kI, 16));
  const sim::Bytes write = Requests().back();
  // The frame ends at 56 bytes, with no data after the header, and the service code is at 42,
  // where the reads have it.
  ASSERT_EQ(write.size(), 56u);
  EXPECT_EQ(write[31], 0xC0);
  EXPECT_EQ(write[42], 0x07);
  EXPECT_EQ(write[43], 0x46);
}

TEST_F(SrtpEngineTest, AnAddressStatusIsLoggedOnceWithoutTheDeviceError) {
  // 1000 bytes are 500 registers, so R900 lies outside the memory.
  plc_.SetMemoryBytes(1000);
  FakeTag& beyond = Scan(u"R900", DATATYPE_WORD, 50);
  ASSERT_TRUE(Until([&] { return Logged(u"returned error code 0x05F4 reading") > 0; })) << simulator_.Record().Dump();
  // More than three further requests are let through before counting, so that repeated refusals
  // had their chance to be logged again.
  const std::uint64_t served = simulator_.Requests();
  ASSERT_TRUE(Until([&] { return simulator_.Requests() > served + 3; }));
  EXPECT_EQ(Logged(u"returned error code 0x05F4"), 1u);
  EXPECT_EQ(beyond.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  // The controller did answer, so a bad address is the tag's trouble and must not put the device
  // in error.
  EXPECT_EQ(device_->errorStates.CountIf([](bool error) { return error; }), 0u);
}

TEST_F(SrtpEngineTest, TheStartUpFormFollowsTheModelOnEveryConnectAndARefusedOneSendsNoRequest) {
  plc_.SetWord(kR, 0, 5);
  FakeTag& r1 = Scan(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(GoodNumber(r1, 5));
  // The registry's default asks for the newer form.
  EXPECT_EQ(plc_.StartUpTypes().front(), 0x08);

  // One unanswered request is enough: with a single attempt the driver gives up the connection,
  // and the next connect sends its start-up again.
  simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, {.kind = FaultKind::Silent}));
  const std::size_t connects = plc_.StartUpTypes().size();
  // Waits for one more start-up than before, so that the check below looks at the new connection
  // and not the first.
  ASSERT_TRUE(Until([&] { return plc_.StartUpTypes().size() > connects; })) << simulator_.Record().Dump();
  EXPECT_EQ(plc_.StartUpTypes().back(), 0x08);

  // Unlike the single fault above, this one holds from the next request on, so that reconnecting
  // does not help.
  simulator_.SetPlan(sim::FaultPlan().From(
      simulator_.Requests() + 1, {.kind = FaultKind::OwnFault, .custom = sim::SrtpController::kBadHelloFault}));
  // The next connection goes to a controller that refuses the first start-up frame.
  server_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), 0);
  LoadSettings(server_->Port());
  // The first start-up frame is 56 zero bytes, which lets hellos() count it by plain comparison.
  const sim::Bytes hello(56, 0);
  const auto hellos = [&] {
    const auto requests = Requests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), hello));
  };
  const auto before = hellos();
  const std::size_t startUps = plc_.StartUpTypes().size();
  ASSERT_TRUE(Until([&] { return hellos() >= before + 3; })) << simulator_.Record().Dump();
  // The frame that carries the message form comes after the first one is accepted, so with each
  // refused the count stands still.
  EXPECT_EQ(plc_.StartUpTypes().size(), startUps);
  const auto requests = Requests();
  // Every refused start-up is followed by a new connection's first frame, nothing else.
  std::size_t refused = 0;
  // Walks back from the newest frame and stops at the first that is no hello; a read sent after a
  // refusal would cut this run short.
  for (std::size_t i = requests.size() - 1; i > 0 && requests[i] == hello; --i) ++refused;
  EXPECT_GE(refused, 2u) << simulator_.Record().Dump();
  // A refused start-up concerns the whole device, so here the error state is set, unlike for a bad
  // address.
  EXPECT_TRUE(Until([&] { return device_->errorStates.CountIf([](bool error) { return error; }) > 0; }));
}

TEST_F(SrtpEngineTest, TagsAreGeneratedFromTheVariableImportFile) {
  TempFolder folder;
  // The second row ends after its address; the missing columns at the end do not keep it from
  // becoming a tag.
  folder.WriteAll("plant.snf",
                  "Name,DataType,IOAddress,ArrayDimension1,ArrayDimension2,MaxLength,IOAddressAlias,Description\r\n"
                  "Level,INT,%R00100,,,,,Tank level\r\nMotor,BOOL,%Q00001\r\n");
  const auto generate = [&](const std::u16string& file) {
    const std::u16string body = u"<Device><VariableImportSettings><VariableImportFile>" + file +
                                u"</VariableImportFile><VariableImportFileType>0</VariableImportFileType>"
                                u"</VariableImportSettings></Device>";
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    // Counted before the call, because the outcome may arrive after the call has returned; the
    // wait is for one more event.
    const std::size_t before = channel_->generatedTags.Count();
    host_->Entry().AutoGenerateTagDatabase(channel_, device_);
    ASSERT_TRUE(Until([&] { return channel_->generatedTags.Count() > before; }));
  };
  generate(folder.Wide("plant.snf"));
  driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_FALSE(generated.failed) << text::Utf16ToUtf8(generated.message);
  EXPECT_EQ(generated.device, device_);
  EXPECT_EQ(generated.addresses.size(), 2u);

  // A missing file comes back through the same event as a success, marked failed, with a message
  // and no addresses.
  generate(folder.Wide("missing.snf"));
  generated = channel_->generatedTags.Events().back();
  EXPECT_TRUE(generated.failed);
  EXPECT_EQ(generated.message, u"Import file not found.");
  EXPECT_TRUE(generated.addresses.empty());
}

// Adds a table of published variables to the controller, which tags reach by name with a leading
// exclamation mark instead of by memory address.
class SrtpSymbolTest : public SrtpEngineTest {
 protected:
  void SetUp() override {
    SrtpEngineTest::SetUp();
    // Loads the settings again to raise the block size from 64 to 256 bytes, the limit the lookup
    // tests reckon with.
    LoadSettings(server_->Port(), 256);
    using V = sim::SrtpController::Variable;
    plc_.Publish("PLANT1", 7,
                 {V{.name = "Tank[3].Level", .address = 10, .length = 2, .type = 14},
                  V{.name = "Run", .bits = true, .address = 40, .length = 1, .type = 0},
                  V{.name = "Stop", .bits = true, .address = 42, .length = 1, .type = 0},
                  V{.name = "Speed", .address = 20, .length = 4, .type = 27}});
    // Low byte first: 0x39 and 0x30 make 0x3039, the 12345 that Tank[3].Level must read.
    plc_.SetTableByte(10, 0x39);
    plc_.SetTableByte(11, 0x30);
    // Stop is on and Run stays off, so a read of the wrong bit would show.
    plc_.SetTableBit(42, true);
  }
  std::size_t Services(std::uint8_t service) const {
    const auto services = plc_.Services();
    return static_cast<std::size_t>(std::count(services.begin(), services.end(), service));
  }
};

TEST_F(SrtpSymbolTest, PublishedVariablesAreLocatedLookedUpAndReadByAddress) {
  // In a tag address braces stand for brackets and the blank is dropped: the name looked up is
  // Tank[3].Level.
  FakeTag& level = Scan(u"!Tank {3}.Level", DATATYPE_WORD);
  FakeTag& run = Scan(u"!Run", DATATYPE_BOOLEAN);
  FakeTag& stop = Scan(u"!Stop", DATATYPE_BOOLEAN);
  FakeTag& speed = Scan(u"!Speed", DATATYPE_WORD);
  EXPECT_TRUE(GoodNumber(level, 12345)) << simulator_.Record().Dump();
  EXPECT_TRUE(GoodReport(stop, IsOn));
  EXPECT_TRUE(GoodReport(run, [](const TagReport& r) { return r.number == 0; }));
  // A Word on a REAL: logged once, never read.
  ASSERT_TRUE(Until([&] { return Logged(u"is not compatible with tag") > 0; }));
  const std::uint64_t served = simulator_.Requests();
  ASSERT_TRUE(Until([&] { return simulator_.Requests() > served + 4; }));
  EXPECT_EQ(Logged(u"is not compatible with tag"), 1u);
  EXPECT_EQ(speed.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  const auto lookups = plc_.Lookups();
  ASSERT_FALSE(lookups.empty());
  EXPECT_NE(std::find(lookups[0].begin(), lookups[0].end(), "Tank[3].Level"), lookups[0].end());
  // The four tags share one location request; the table is not located anew for each tag or each
  // read.
  EXPECT_EQ(Services(0x7E), 1u) << "one location request";

  EXPECT_EQ(Write(level, Number(999)), true) << simulator_.Record().Dump();
  // 999 is 0x03E7, so byte 10 gets 0xE7 and byte 11 gets 0x03.
  EXPECT_EQ(plc_.TableByte(10), 999 & 0xFF);
  EXPECT_EQ(plc_.TableByte(11), 999 >> 8);
  EXPECT_EQ(Write(run, Flag(true)), true);
  EXPECT_TRUE(plc_.TableBit(40));
}

TEST_F(SrtpSymbolTest, ManyNamesGoInLookupsThatTheBlockSizeHolds) {
  using V = sim::SrtpController::Variable;
  std::vector<V> variables;
  std::vector<FakeTag*> tags;
  // By the count used below, ten names of two characters take 7 bytes each and fifty of three take
  // 8, or 470 bytes in all. That does not fit in 256, so at least two lookups are needed.
  constexpr int kNames = 60;
  for (int i = 0; i < kNames; ++i) {
    variables.push_back(
        V{.name = "V" + std::to_string(i), .address = static_cast<std::uint32_t>(100 + i), .length = 1, .type = 13});
    // Each variable holds its own number, so an address given to the wrong name reads as a wrong
    // value.
    plc_.SetTableByte(static_cast<std::uint32_t>(100 + i), static_cast<std::uint8_t>(i));
  }
  plc_.Publish("PLANT1", 3, variables);
  std::vector<std::u16string> addresses;
  for (int i = 0; i < kNames; ++i) addresses.push_back(u"!V" + text::Utf8ToUtf16(std::to_string(i)));
  for (const std::u16string& address : addresses) tags.push_back(&Scan(address.c_str(), DATATYPE_BYTE));
  for (int i = 0; i < kNames; ++i) EXPECT_TRUE(GoodNumber(*tags[static_cast<std::size_t>(i)], i)) << i;
  const auto lookups = plc_.Lookups();
  ASSERT_GE(lookups.size(), 2u);
  std::size_t looked = 0;
  for (const auto& names : lookups) {
    std::size_t total = 0;
    for (const std::string& name : names) total += name.size() + 1 + 4;
    EXPECT_LT(total, 256u) << "a lookup within the block size";
    looked += names.size();
  }
  // Equality also rules out repeats: each name is asked for once, not again in a later lookup.
  EXPECT_EQ(looked, static_cast<std::size_t>(kNames));
}

TEST_F(SrtpSymbolTest, AChangedTableIsLocatedAgainAndAnOverlongNameDeactivatesItsTag) {
  FakeTag& level = Scan(u"!Tank {3}.Level", DATATYPE_WORD);
  ASSERT_TRUE(GoodNumber(level, 12345)) << simulator_.Record().Dump();
  // A single reply with this error status makes the driver drop what it knows of the table and
  // locate it again.
  simulator_.SetPlan(sim::FaultPlan().On(
      simulator_.Requests() + 1,
      {.kind = FaultKind::OwnFault, .value = 0x6F, .custom = sim::SrtpController::kErrorStatusFault}));
  ASSERT_TRUE(Until([&] { return Logged(u"Attempting to reacquire symbolic variable mapping") > 0; }));
  ASSERT_TRUE(Until([&] { return Services(0x7E) >= 2; })) << "a new location request";
  // The value changes only after the second location request, so a good 1 proves a read made with
  // the new mapping.
  plc_.SetTableByte(10, 0x01);
  plc_.SetTableByte(11, 0x00);
  EXPECT_TRUE(GoodNumber(level, 1));

  // The name alone fills the 256 bytes of a block, so no lookup can hold it.
  const std::u16string longName = u"!" + std::u16string(256, u'N');
  FakeTag& overlong = Scan(longName.c_str(), DATATYPE_WORD);
  EXPECT_TRUE(Until([&] { return Logged(u"is bigger than the configured block size") > 0; }));
  EXPECT_EQ(overlong.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

TEST_F(SrtpEngineTest, WithoutTheNewFormOnlyHornerControllersStartUpWithIt) {
  driver_test::TestRegistry registry;
  // Set before Open, which starts the driver afresh, because the running one has its options
  // already.
  registry.SetDriverDword(u"GE Ethernet", u"UseNewPDU", 0);
  for (const WCHAR* model : {u"PACSystems", u"Horner OCS"}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    Open(model);
    // The controller object serves both models, so its list still holds earlier start-ups; only a
    // longer list shows that this model connected.
    const std::size_t connects = plc_.StartUpTypes().size();
    plc_.SetWord(kR, 0, 9);
    FakeTag& r1 = Scan(u"R1", DATATYPE_WORD);
    ASSERT_TRUE(GoodNumber(r1, 9)) << simulator_.Record().Dump();
    ASSERT_GT(plc_.StartUpTypes().size(), connects);
    // The string_view makes this a comparison of texts and not of pointers. With the option at 0,
    // PACSystems uses form 0x02 and Horner OCS keeps 0x08.
    EXPECT_EQ(plc_.StartUpTypes().back(), model == std::u16string_view(u"PACSystems") ? 0x02 : 0x08);
  }
}

TEST_F(SrtpEngineTest, AChangedAddressTakesEffectAtTheNextRequest) {
  plc_.SetWord(kR, 0, 1);
  FakeTag& r1 = Scan(u"R1", DATATYPE_WORD);
  ASSERT_TRUE(GoodNumber(r1, 1));
  sim::SrtpController other;
  // A different value in the same register tells which controller answered.
  other.SetWord(kR, 0, 2);
  sim::Simulator otherSimulator(other);
  const std::uint32_t otherAddress = sim::TestLoopbackAddress() + 1;
  sim::TcpServer otherServer(otherSimulator, otherAddress, 0);
  // The second loopback address may not be usable on a machine; stopping here keeps that apart
  // from a fault of the driver.
  ASSERT_TRUE(otherServer.Listening());
  device_->SetStringId(kit::FormatIpv4(otherAddress).c_str());
  LoadSettings(otherServer.Port());
  EXPECT_TRUE(GoodNumber(r1, 2)) << otherSimulator.Record().Dump();
  EXPECT_EQ(server_->closes.load(), 1) << "the old connection closed";
}

TEST_F(SrtpEngineTest, NoWrongValueWithGoodQualityWhateverTheControllerAnswers) {
  // A second attempt gives the driver room to recover from a fault within the same request.
  device_->attempts = 2;
  // Word 2001 is R2002, read by the counter tag, while the value under test is its neighbour R2001
  // at word 2000.
  plc_.CountRequestsIn(kR, 2001);
  FakeTag& value = Scan(u"R2001", DATATYPE_WORD);
  FakeTag& counter = Scan(u"R2002", DATATYPE_WORD);
  const auto own = [](int kind, std::uint8_t value = 0) {
    return sim::Fault{.kind = FaultKind::OwnFault, .value = value, .custom = kind};
  };
  // The times relate to the 200 ms timeout: a split reply is complete after 30 ms and still
  // counts, while one 400 ms late arrives when its request has been given up and must not be taken
  // for the answer to the next.
  const std::vector<sim::FaultCase> cases = {
      {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
      {.name = "a wrong sequence", .faults = {{.kind = FaultKind::WrongSequence}}},
      {.name = "a reply of the wrong type", .faults = {{.kind = FaultKind::BadCheck}}},
      {.name = "a reply split over segments", .faults = {{.kind = FaultKind::Split, .at = 20, .ms = 30}}},
      {.name = "a late reply", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
      {.name = "a data length beyond the reply", .faults = {own(sim::SrtpController::kLongDataFault, 20)}},
      {.name = "an error status", .faults = {own(sim::SrtpController::kErrorStatusFault, 0xF4)}},
      {.name = "a status to retry", .faults = {own(sim::SrtpController::kRetryStatusFault)}},
      {.name = "a hang-up", .faults = {{.kind = FaultKind::HangUp, .at = 30}}},
  };
  sim::RunFaultCases(
      {.simulator = simulator_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { plc_.SetWord(kR, 2000, v); },
       .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
      cases);
}

}  // namespace
}  // namespace nx::ge::srtp
