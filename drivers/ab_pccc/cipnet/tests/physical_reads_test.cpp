// Logix tags of devices addressed physically, through the shipped module against the Logix
// simulator and the project it uploads: Physical Non-Blocking reads at each item's address
// (long ones page by page), Physical Blocking tags served by one read of their symbol, writes
// by the symbol's instance path, tags the project does not hold read by name and never in the
// same request, and the fallback to symbolic addressing after a changed project or a failed
// upload with its resume 60 s later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/ab_pccc/cipnet/tests/logix_module_fixture.h"
#include "drivers/ab_pccc/cipnet/tests/sample_project.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/protocols/enip/upload_services.h"
#include "platform/com/variant.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using driver_test::FakeTag;

// Combined with the element type in a symbol's type word to mark a one-dimensional array; a plain
// tag such as Counter goes without it.
constexpr std::uint16_t kOneDimension = 0x2000;
// An array's elements are asked for 20 bytes behind the address of its symbol, so Arr[3] is
// expected at 0x5000 + 20 + 3 * 4 = 0x5020.
constexpr std::uint32_t kArrData = 0x5000 + 20;
constexpr std::uint32_t kBigData = 0x6000 + 20;
constexpr std::uint32_t kCountData = 0x4000 + 20;
constexpr const WCHAR* kDriverName = u"ControlLogix Ethernet";

// A 0x4C service of a request: its address and units.
struct PhysicalAsk {
  // Byte address, while units counts four-byte steps: a page of 114 units moves the next address
  // on by 456. A value smaller than four bytes still takes one unit.
  std::uint32_t address = 0;
  std::uint16_t units = 0;
};
// Tells a physical read from a read by name by its exact shape: service, path length of two words,
// the fixed path kMemory, a 32-bit address and a 16-bit unit count. One DINT at 0x5020 is 4C 02 20
// 72 24 00 20 50 00 00 01 00. Anything else, an empty service included, gives nullopt.
std::optional<PhysicalAsk> PhysicalAskOf(const Bytes& service) {
  constexpr std::uint8_t kMemory[] = {0x20, 0x72, 0x24, 0x00};
  // The size is tested first because the indexing here and the copies at offsets 6 and 10 rely on
  // all 12 bytes being there.
  if (service.size() != 12 || service[0] != enip::kServiceReadTag || service[1] != 2 ||
      !std::equal(service.begin() + 2, service.begin() + 6, kMemory)) {
    return std::nullopt;
  }
  PhysicalAsk ask;
  // Copied bytewise since the fields have no alignment inside the service; they arrive low byte
  // first, so this reads correctly on a little-endian host.
  std::memcpy(&ask.address, service.data() + 6, 4);
  std::memcpy(&ask.units, service.data() + 10, 2);
  return ask;
}

// Flattens the whole record into one list. Polling repeats the same asks, so callers test for at
// least one match or for none, not for an exact number; clearing the simulator's record starts the
// list afresh.
std::vector<PhysicalAsk> PhysicalAsks(const sim::Simulator& simulator) {
  std::vector<PhysicalAsk> asks;
  for (const auto& packet : Packets(simulator)) {
    for (const Bytes& service : packet) {
      if (const auto ask = PhysicalAskOf(service)) asks.push_back(*ask);
    }
  }
  return asks;
}

// Address and length must both match, so a page that starts at the right place with the wrong
// number of units is not counted.
std::size_t AsksAt(const std::vector<PhysicalAsk>& asks, std::uint32_t address, std::uint16_t units) {
  return static_cast<std::size_t>(std::count_if(
      asks.begin(), asks.end(), [&](const PhysicalAsk& ask) { return ask.address == address && ask.units == units; }));
}

// Holds a project with known addresses and values. The module itself starts only when a test calls
// Start, which leaves room to change the project or the controller's tags first.
class PhysicalReadsTest : public LogixModuleTest {
 protected:
  // Deliberately does not call the base class: LogixModuleTest::SetUp runs from Start, after the
  // protocol is chosen. A test that forgets Start has a filled controller but no base set-up.
  void SetUp() override {
    sim::LogixProject& project = controller.Project();
    project.AddSymbol(9, {"Counter", kDint, {}, 0x1000, 1});
    // The instance numbers matter as much as the addresses: Arr's 10 and Count's 7 come back in
    // the write paths that WritesGoByTheSymbolInstancePath expects.
    project.AddSymbol(10, {"Arr", kDint | kOneDimension, {10, 0, 0}, 0x5000, 0});
    project.AddSymbol(13, {"Big", kDint | kOneDimension, {300, 0, 0}, 0x6000, 0});
    sim::ProjectProgram main{"MainProgram", 5, kMainObject, kMainKey, {}};
    main.symbols[7] = {"Count", kDint | kOneDimension, {10, 0, 0}, 0x4000, 4};
    project.AddProgram(main);
    project.AddProgramObject(kMainObject);
    controller.SetDints("Counter", {42});
    // Has a value but no symbol in the project, so no address can be found for it and it must be
    // read by name.
    controller.SetDints("Missing", {-5});
    std::vector<std::int32_t> arr(10);
    std::vector<std::int32_t> big(300);
    // Neighbouring elements differ, so a read that is off by one element shows: Arr[3] is 30,
    // while its neighbours are 20 and 40.
    for (std::size_t i = 0; i < arr.size(); ++i) arr[i] = static_cast<std::int32_t>(i * 10);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::int32_t>(i * 3);
    controller.SetDints("Arr", arr);
    controller.SetDints("Big", big);
    // Element i holds 7 + i, which makes Count[2] 9 and keeps it apart from Arr[2], which is 20.
    controller.SetDints("Program:MainProgram.Count", {7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  }
  // Puts the protocol into the driver's registry settings before the base set-up, so that it is
  // already there when the set-up runs. Call it once, after any change to the project that the
  // first upload should see.
  void Start(std::uint32_t protocol) {
    registry.SetDriverDword(kDriverName, u"DefaultProtocolType", protocol);
    LogixModuleTest::SetUp();
  }
  // The newest report's number. There must be at least one report, so tests wait for Good before
  // they call this, above all after Clear.
  static std::int64_t Last(const FakeTag& tag) { return tag.reports.Events().back().number; }
  std::size_t Logged(const std::u16string& text) {
    return host->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }
  // Counts page requests, not finished uploads: one upload sends several of them. Tests therefore
  // compare with an earlier count instead of expecting a fixed number.
  std::size_t Uploads() { return controller.Project().Requests(enip::kServiceGetInstanceAttributeList); }
};

TEST_F(PhysicalReadsTest, NonBlockingTagsReadAtTheAddressOfTheirItem) {
  Start(kPhysicalNonBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  FakeTag& element = Scan(device, u"Element", u"Arr[3]", DATATYPE_LONG);
  FakeTag& big = Scan(device, u"Big", u"Big{300}", DATATYPE_LONG_ARRAY);
  FakeTag& count = Scan(device, u"Count", u"Program:MainProgram.Count[2]", DATATYPE_LONG);
  FakeTag& missing = Scan(device, u"Missing", u"Missing", DATATYPE_LONG);
  // The first request goes before the upload ended, by name; the next ones physically.
  const auto read = [&] {
    // Looks at everything recorded since the start. Each of the six asks must have been seen at
    // least once; Big alone needs three, at offsets 0, 456 and 912, and 114 + 114 + 73 units make
    // 301, that is 1,204 bytes.
    const std::vector<PhysicalAsk> asks = PhysicalAsks(simulator);
    // 1,204 bytes of the 300 DINTs: pages of 114 units, then the 73 left.
    return AsksAt(asks, 0x1000, 1) > 0 && AsksAt(asks, kArrData + 12, 1) > 0 && AsksAt(asks, kCountData + 8, 1) > 0 &&
           AsksAt(asks, kBigData, 114) > 0 && AsksAt(asks, kBigData + 456, 114) > 0 &&
           AsksAt(asks, kBigData + 912, 73) > 0;
  };
  ASSERT_TRUE(Until(read)) << simulator.Record().Dump();
  // Drops the values that came in by name before the upload ended, so those checked below were
  // reported once physical reading had begun. Missing keeps its reports because it stays symbolic
  // anyway.
  counter.reports.Clear();
  element.reports.Clear();
  big.reports.Clear();
  count.reports.Clear();
  ASSERT_TRUE(Until([&] { return Good(counter) && Good(element) && Good(big) && Good(count) && Good(missing); }));
  EXPECT_EQ(Last(counter), 42);
  EXPECT_EQ(Last(element), 30) << "A + 20 + 12";
  EXPECT_EQ(Last(count), 9) << "in the program's table";
  EXPECT_EQ(Last(missing), -5);
  bool symbolic = false;
  for (const auto& packet : Packets(simulator)) {
    // The first service of a packet is left out of the count; of those behind it either all or
    // none may be physical. Packets sent by name before the upload ended pass with a count of
    // zero.
    const auto physicalServices =
        std::count_if(packet.begin() + 1, packet.end(), [](const Bytes& s) { return PhysicalAskOf(s).has_value(); });
    EXPECT_TRUE(physicalServices == 0 || physicalServices == static_cast<std::ptrdiff_t>(packet.size() - 1))
        << "physical and symbolic addressing never share a request";
    // The size test guards packet[1], as a packet may carry nothing behind its first service.
    symbolic = symbolic || (packet.size() > 1 && packet[1][0] == enip::kServiceReadTagFragmented);
  }
  EXPECT_TRUE(symbolic) << "a tag the project does not hold is read by name";
}

TEST_F(PhysicalReadsTest, BlockingTagsShareOneReadOfTheirSymbol) {
  Start(kPhysicalBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& first = Scan(device, u"First", u"Arr[1]", DATATYPE_LONG);
  FakeTag& second = Scan(device, u"Second", u"Arr[2]", DATATYPE_LONG);
  FakeTag& fifth = Scan(device, u"Fifth", u"Arr[5]", DATATYPE_LONG);
  // Waits for the first physical read before the reports are cleared, so that the values below do
  // not stem from the reads by name that come first.
  ASSERT_TRUE(Until([&] { return !PhysicalAsks(simulator).empty(); })) << simulator.Record().Dump();
  first.reports.Clear();
  second.reports.Clear();
  fifth.reports.Clear();
  ASSERT_TRUE(Until([&] { return Good(first) && Good(second) && Good(fifth); })) << simulator.Record().Dump();
  EXPECT_EQ(Last(first), 10);
  EXPECT_EQ(Last(second), 20);
  EXPECT_EQ(Last(fifth), 50);
  for (const auto& packet : Packets(simulator)) {
    // Packets without a physical read in second place are passed over: those from before the
    // upload, for instance, are not bound to the one-read rule.
    if (packet.size() < 2 || !PhysicalAskOf(packet[1])) continue;
    EXPECT_EQ(packet.size(), 2u) << "one read serves the three tags";
    // The read starts at the array's first element although the lowest tag is Arr[1], since the
    // block covers the symbol and not the span of the tags.
    EXPECT_EQ(PhysicalAskOf(packet[1])->address, kArrData);
    // Ten DINTs are 40 bytes and the read takes 4 more, so 44 / 4 = 11 units.
    EXPECT_EQ(PhysicalAskOf(packet[1])->units, (4 + 40) / 4);
  }
  // A changed value reaches the three tags through the next read of the symbol.
  controller.SetDints("Arr", {0, 11, 21, 0, 0, 51, 0, 0, 0, 0});
  // The reports are not cleared here, as the new values differ from the old 10, 20 and 50 and
  // cannot be mistaken for them.
  ASSERT_TRUE(Until([&] { return Last(first) == 11 && Last(second) == 21 && Last(fifth) == 51; }));
}

TEST_F(PhysicalReadsTest, WritesGoByTheSymbolInstancePath) {
  Start(kPhysicalNonBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& element = Scan(device, u"Element", u"Arr[4]", DATATYPE_LONG);
  FakeTag& count = Scan(device, u"Count", u"Program:MainProgram.Count[1]", DATATYPE_LONG);
  // A physical read proves that the project is there. Without that wait a write could leave before
  // the symbol's instance is known and would carry another path.
  ASSERT_TRUE(Until([&] { return Good(element) && Good(count) && !PhysicalAsks(simulator).empty(); }))
      << simulator.Record().Dump();
  simulator.Record().Clear();
  VARIANT value;
  value.vt = VT_I4;
  value.lVal = 1234;
  ASSERT_TRUE(host->WriteValue(element, value, 7));
  value.lVal = -99;
  ASSERT_TRUE(host->WriteValue(count, value, 8));
  ASSERT_TRUE(Until([&] {
    return controller.Dints("Arr")[4] == 1234 && controller.Dints("Program:MainProgram.Count")[1] == -99;
  })) << simulator.Record().Dump();
  // Symbol class 0x6B, 16-bit instance 10 with its low byte first, then element 4.
  const Bytes elementPath{0x20, 0x6B, 0x25, 0x00, 10, 0, 0x28, 4};
  // A program's symbol needs two stages: the program object of class 0x68 by its instance, then
  // instance 7 in that program's own symbol table, and element 1.
  const Bytes countPath{0x20, 0x68, 0x25, 0x00, kMainObject & 0xFF, kMainObject >> 8, 0x20, 0x6B, 0x25, 0x00,
                        7,    0,    0x28, 1};
  std::size_t found = 0;
  for (const auto& packet : Packets(simulator)) {
    for (const Bytes& service : packet) {
      if (service.empty() || service[0] != enip::kServiceWriteTagFragmented) continue;
      // The second byte gives the path length in 16-bit words, hence the doubling: elementPath's 8
      // bytes are announced as 4. What follows the path is not compared.
      const Bytes path(service.begin() + 2, service.begin() + 2 + 2 * service[1]);
      found += path == elementPath || path == countPath ? 1 : 0;
    }
  }
  // Exactly two, so neither write was sent a second time.
  EXPECT_EQ(found, 2u);
}

TEST_F(PhysicalReadsTest, AChangedProjectFallsBackToSymbolicAndResumesAfterSixtySeconds) {
  Start(kPhysicalNonBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  ASSERT_TRUE(Until([&] { return Good(counter) && !PhysicalAsks(simulator).empty(); })) << simulator.Record().Dump();
  // Taken while the device reads physically, as the base for showing that the fallback starts no
  // upload and that the resume does.
  const std::size_t uploads = Uploads();
  controller.SetProjectCheckStatus(5);
  ASSERT_TRUE(Until([&] { return Logged(u"Project correlation error on device") == 1; }));
  // The controller answers normally again before the fallback is examined, so what keeps the
  // device symbolic from here on is its own delay and not a lasting error.
  controller.SetProjectCheckStatus(0);
  // Both the record and the reports are emptied, or the physical reads and the good value from
  // before the error would spoil the checks below.
  simulator.Record().Clear();
  counter.reports.Clear();
  ASSERT_TRUE(Until([&] { return Good(counter); }, std::chrono::seconds(10))) << simulator.Record().Dump();
  EXPECT_TRUE(PhysicalAsks(simulator).empty()) << "the device reads by name";
  EXPECT_EQ(Uploads(), uploads);

  // 60 s after the fallback the device uploads its project again and reads physically.
  for (int i = 0; i < 61; ++i) host->Tick().Advance(1000);
  // The loop moved the host's tick on by 61,000 ms, one second past the limit, without real
  // waiting; only the new upload and the read after it take real time.
  ASSERT_TRUE(Until([&] { return !PhysicalAsks(simulator).empty(); }, std::chrono::seconds(10)))
      << simulator.Record().Dump();
  EXPECT_GT(Uploads(), uploads);
  // Still one: the resumed physical reads met no second correlation error.
  EXPECT_EQ(Logged(u"Project correlation error on device"), 1u);
}

TEST_F(PhysicalReadsTest, ValuesReadPhysicallyAreThoseTheStEthernetIpClientReads) {
  if (!HaveClient(NX_ST_ETHERNET_IP_DIR, "st-ethernet-ip")) GTEST_SKIP() << "no Node.js or st-ethernet-ip";
  controller.SetTag("Speed", 0xCA, 4, {0x00, 0x00, 0x48, 0xC1});  // -12.5
  controller.SetTag("Small", 0xC3, 2, {0x18, 0xFC});              // -1000
  controller.SetTag("Tiny", 0xC2, 1, {0x85});                     // -123
  controller.SetTag("Flag", 0xC1, 1, {0x01});
  // Added before Start so that the first upload already holds them. Each has an address of its
  // own, which lets an ask be traced to its tag.
  controller.Project().AddSymbol(20, {"Speed", 0xCA, {}, 0x7000, 0});
  controller.Project().AddSymbol(21, {"Small", 0xC3, {}, 0x7100, 0});
  controller.Project().AddSymbol(22, {"Tiny", 0xC2, {}, 0x7200, 0});
  controller.Project().AddSymbol(23, {"Flag", 0xC1, {}, 0x7300, 0});
  const struct {
    const char* name;
    DATATYPE type;
  } kTags[] = {{"Counter", DATATYPE_LONG}, {"Arr[3]", DATATYPE_LONG}, {"Speed", DATATYPE_FLOAT},
               {"Small", DATATYPE_SHORT},  {"Tiny", DATATYPE_CHAR},   {"Flag", DATATYPE_BOOLEAN}};
  std::vector<std::string> names;
  for (const auto& tag : kTags) names.emplace_back(tag.name);
  // The client reads before the module starts. Nothing writes to the tags in between, so both
  // sides see the same values.
  const ClientValues client = StEthernetIpValues(server.Endpoint().address, names);
  ASSERT_TRUE(client.ok) << client.output;

  Start(kPhysicalNonBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  std::vector<FakeTag*> ours;
  for (const auto& tag : kTags) {
    // Widens character by character, which is enough because the names are plain ASCII.
    const std::u16string address(tag.name, tag.name + std::strlen(tag.name));
    ours.push_back(&Scan(device, address.c_str(), address.c_str(), tag.type));
  }
  // Each tag's own read at its address: the 0x4C asks of the six.
  ASSERT_TRUE(Until([&] {
    // Types of one, two and four bytes all take a single unit, so only the address tells the six
    // asks apart.
    const std::vector<PhysicalAsk> asks = PhysicalAsks(simulator);
    return AsksAt(asks, 0x1000, 1) > 0 && AsksAt(asks, kArrData + 12, 1) > 0 && AsksAt(asks, 0x7000, 1) > 0 &&
           AsksAt(asks, 0x7100, 1) > 0 && AsksAt(asks, 0x7200, 1) > 0 && AsksAt(asks, 0x7300, 1) > 0;
  })) << simulator.Record().Dump();
  for (FakeTag* tag : ours) tag->reports.Clear();
  ASSERT_TRUE(Until([&] { return std::all_of(ours.begin(), ours.end(), [](FakeTag* tag) { return Good(*tag); }); }));
  // Names and tags were both filled in the order of kTags and are matched by position.
  ExpectClientValues(client, names, ours);
}

// Hostile projects: each ends the upload with its message; the device reads by name and
// tries the upload again 60 s later.
struct HostileProject {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the list below must not capture anything.
  void (*fill)(sim::LogixProject&);
};

class HostileProjectTest : public PhysicalReadsTest, public ::testing::WithParamInterface<HostileProject> {};

TEST_P(HostileProjectTest, EndsTheUploadAndTheDeviceReadsByNameUntilTheNextUpload) {
  // Runs after SetUp and before Start: the hostile part comes on top of the usual symbols and is
  // there for the very first upload.
  GetParam().fill(controller.Project());
  Start(kPhysicalNonBlocking);
  driver_test::FakeDevice& device = AddDevice(u"Device1", 1);
  FakeTag& counter = Scan(device, u"Counter", u"Counter", DATATYPE_LONG);
  // Waits for the message as well as the value, since Counter can already be good by name while
  // the upload is still running.
  ASSERT_TRUE(Until([&] { return Good(counter) && Logged(u"Resorting to symbolic addressing") == 1; },
                    std::chrono::seconds(20)))
      << simulator.Record().Dump();
  EXPECT_EQ(Last(counter), 42);
  EXPECT_TRUE(PhysicalAsks(simulator).empty());
  const std::size_t uploads = Uploads();
  for (int i = 0; i < 61; ++i) host->Tick().Advance(1000);
  ASSERT_TRUE(Until([&] { return Uploads() > uploads; }, std::chrono::seconds(10))) << "the upload is tried again";
  // The project is still hostile, so the second upload brings no physical reads either.
  EXPECT_TRUE(PhysicalAsks(simulator).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Projects, HostileProjectTest,
    ::testing::Values(
        // A template whose definition is too short for its members.
        HostileProject{"FourWordTemplate",
                       [](sim::LogixProject& project) {
                         // The symbol refers to the template by its id, which is what makes the
                         // upload ask for the template's definition.
                         project.AddSymbol(11, {"Motor", kStructure | kMotorTemplate, {}, 0x2000, 2});
                         // The last 4 is the definition's length in words, so 16 bytes in all.
                         project.AddTemplate(kMotorTemplate, {"Motor", {{"Value", 0, kDint, 0}}, 4, 0, 4});
                       }},
        HostileProject{"SixHundredPrograms",
                       [](sim::LogixProject& project) {
                         // Names, instances and keys are all different, so that it is the number
                         // of programs which ends the upload and not a duplicate.
                         for (std::uint16_t i = 0; i < 600; ++i) {
                           project.AddProgram({"P" + std::to_string(i),
                                               static_cast<std::uint16_t>(0x1000 + i),
                                               static_cast<std::uint16_t>(0x3000 + i),
                                               0x00A00000u + i,
                                               {}});
                         }
                         // At a hundred records a page the 600 programs need at least six replies,
                         // so their count has to be kept across pages.
                         project.SetPageRecords(100);
                       }},
        HostileProject{"SixHundredProgramObjects",
                       [](sim::LogixProject& project) {
                         for (std::uint16_t i = 0; i < 600; ++i) {
                           project.AddProgramObject(static_cast<std::uint16_t>(0x2000 + i));
                         }
                         project.SetPageRecords(100);
                       }}),
    [](const ::testing::TestParamInfo<HostileProject>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::cipnet
