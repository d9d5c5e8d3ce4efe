// A device's tag database built through the shipped module: from the project the device's
// connection uploads from the Logix simulator, or from an L5K file the device's settings name;
// what goes to the server, the status messages in their order, the failures with their text,
// and the counter of shortened names going on from one import to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/sample_project.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/tick_pacer.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeDevice;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One hand-over to the server, with every entry's group, name and address.
struct HandedOver {
  CDevice* device = nullptr;
  bool failed = false;
  std::u16string message;
  std::vector<GeneratedTagEntry> entries;

  bool Has(const std::u16string& group, const std::u16string& name, const std::u16string& address) const {
    return std::any_of(entries.begin(), entries.end(), [&](const GeneratedTagEntry& entry) {
      return std::u16string(entry.groupPath) == group && std::u16string(entry.name) == name &&
             std::u16string(entry.address) == address;
    });
  }
  // Every entry as "group|name|address", a line each, for a failure's message.
  std::string Dump() const {
    std::string text;
    for (const GeneratedTagEntry& entry : entries) {
      for (const CString* part : {&entry.groupPath, &entry.name, &entry.address}) {
        const std::u16string wide(static_cast<const WCHAR*>(*part));
        text += std::string(wide.begin(), wide.end()) + (part == &entry.address ? "\n" : "|");
      }
    }
    return text;
  }
};

class TagDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillProject(controller.Project());
    host = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host->Start());
    channel = &host->AddChannel(u"Channel1");
    channel->onAddTags = [this](CTagDatabaseContainer* tags) {
      HandedOver result{tags->GetDevice(), tags->HasFailed(), tags->GetMessageText(), {}};
      GeneratedTagEntry entry;
      for (int i = 0; tags->GetTag(i, entry); ++i) result.entries.push_back(entry);
      std::lock_guard lock(mutex);
      results.push_back(std::move(result));
    };
    host->StartChannel(*channel);
    pacer = std::make_unique<driver_test::TickPacer>(*host);
  }
  void TearDown() override {
    pacer.reset();
    host.reset();
  }

  FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model = u"ControlLogix 5500") {
    FakeDevice& device = channel->AddDevice(name, model, static_cast<int>(++devices));
    device.SetStringId(LogixDeviceId(server.Endpoint().address).c_str());
    device.requestTimeoutMs = 300;
    device.attempts = 1;
    return device;
  }
  static void LoadSettings(FakeDevice& device, const std::u16string& logix) {
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((u"<Device><Logix>" + logix + u"</Logix></Device>").c_str()));
    ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }
  // The device's database from the file, names limited to 31 characters.
  static std::u16string FromFile(const std::u16string& file) {
    return u"<Database><ImportFile><FileName>" + file +
           u"</FileName><LimitNameLength>true</LimitNameLength></ImportFile></Database>";
  }

  // Asks for the device's tag database and runs the clock until the server has it.
  HandedOver Generate(FakeDevice& device) {
    const std::size_t before = Count();
    host->Entry().AutoGenerateTagDatabase(channel, &device);
    nx::test::WaitUntil([&] { return Count() > before; }, 10s);
    std::lock_guard lock(mutex);
    if (results.size() == before) {
      ADD_FAILURE() << "no tag database came";
      return {};
    }
    return results.back();
  }
  // A retrieval whose first request the controller hangs up on: the connection starts afresh
  // with the next request (Register Session, then Forward Open).
  void HangUp(FakeDevice& device) {
    simulator.SetPlan(sim::FaultPlan().On(RequestsWhenQuiet() + 1, {.kind = sim::FaultKind::HangUp, .at = 0}));
    EXPECT_TRUE(Generate(device).failed);
  }
  // The requests the controller has had, once the driver has sent none for a while: the
  // exchanges that may follow a retrieval's hand-over are counted before a fault is planned
  // for a later request, so that the fault meets the request it was meant for.
  std::uint64_t RequestsWhenQuiet() {
    using Clock = std::chrono::steady_clock;
    std::uint64_t seen = simulator.Requests();
    const Clock::time_point giveUp = Clock::now() + 5s;
    for (Clock::time_point quietSince = Clock::now(); Clock::now() - quietSince < 250ms && Clock::now() < giveUp;) {
      std::this_thread::sleep_for(10ms);
      if (const std::uint64_t now = simulator.Requests(); now != seen) {
        seen = now;
        quietSince = Clock::now();
      }
    }
    return seen;
  }
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return results.size();
  }
  // The log lines that begin with `prefix`, in order.
  std::vector<std::u16string> LogLines(const std::u16string& prefix) {
    std::vector<std::u16string> lines;
    for (const auto& line : host->Log().Events()) {
      if (line.text.starts_with(prefix)) lines.push_back(line.text);
    }
    return lines;
  }

  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress(), 44818};
  driver_test::TestRegistry registry;
  std::unique_ptr<driver_test::DriverHost> host;
  std::unique_ptr<driver_test::TickPacer> pacer;  // the driver's clock runs on real time
  driver_test::FakeChannel* channel = nullptr;
  std::size_t devices = 0;
  std::mutex mutex;
  std::vector<HandedOver> results;
};

TEST_F(TagDatabaseTest, TheUploadedProjectGivesTheControllerAndProgramTags) {
  FakeDevice& device = AddDevice(u"Device1");
  const HandedOver result = Generate(device);
  ASSERT_FALSE(result.failed) << std::string(result.message.begin(), result.message.end());
  EXPECT_EQ(result.device, &device);
  EXPECT_TRUE(result.Has(u"Global", u"Counter", u"Counter")) << result.Dump();
  EXPECT_TRUE(result.Has(u"Prgm_MainProgram\\Count_x", u"Count_00", u"Program:MainProgram.Count[0]"));
  EXPECT_TRUE(result.Has(u"Global\\Motor\\Inner", u"Level", u"Motor.Inner.Level"));
  EXPECT_TRUE(result.Has(u"Global\\Bits_x", u"Bits_63", u"Bits[63]")) << "a BOOL array of 2 words";
  EXPECT_FALSE(std::any_of(result.entries.begin(), result.entries.end(), [](const GeneratedTagEntry& entry) {
    return std::u16string(entry.name).starts_with(u"__");
  }));

  const std::vector<std::u16string> status = LogLines(u"Database Status:");
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(status[0], u"Database Status: Retrieving Controller Project.");
  EXPECT_TRUE(status[1].find(u"Program(s)") != std::u16string::npos);
  EXPECT_EQ(status[2], u"Database Status: Generating OPC Tags.");
  EXPECT_EQ(status[3], u"Database Status: Building '" + Wide(std::to_string(result.entries.size())) +
                           u"' Tag Project...Please Wait.");

  const HandedOver again = Generate(device);
  EXPECT_FALSE(again.failed);
  EXPECT_EQ(again.entries.size(), result.entries.size()) << "a second request uploads and generates afresh";
}

TEST_F(TagDatabaseTest, ReadsGoOnOnceTheDatabaseIsHandedOver) {
  controller.SetDints("Counter", {42});
  FakeDevice& device = AddDevice(u"Device1");
  driver_test::FakeTag& counter = device.AddTag(u"Counter", u"Counter", DATATYPE_LONG, 100);
  ASSERT_TRUE(host->AddTag(counter));
  host->StartScan(counter);
  const auto good = [&] { return counter.reports.CountIf([](const driver_test::TagReport& r) { return r.good; }); };
  const HandedOver result = Generate(device);
  EXPECT_FALSE(result.failed);
  const std::size_t before = good();
  EXPECT_TRUE(nx::test::WaitUntil([&] { return good() > before; }, 5s)) << simulator.Record().Dump();
}

TEST_F(TagDatabaseTest, APcccDeviceIsRefusedAtOnce) {
  FakeDevice& device = AddDevice(u"Plc5", u"ENI: PLC-5");
  const HandedOver result = Generate(device);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.message, u"Database Error: PLC5/SLC/MicroLogix devices do not support this function.");
  EXPECT_TRUE(result.entries.empty());
  EXPECT_TRUE(simulator.Record().BytesOf(sim::Direction::ToDevice).empty()) << "no traffic";
}

// A time-out or a socket error ends the retrieval without a text (the server gives its own).
TEST_F(TagDatabaseTest, AControllerThatCannotBeReachedFailsTheRetrievalWithoutAText) {
  FakeDevice& device = AddDevice(u"Away");
  LoadSettings(device, u"<Communications><Port>1</Port></Communications>");  // nothing listens there
  const HandedOver result = Generate(device);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.message, u"");
  EXPECT_TRUE(LogLines(u"Device '").empty()) << "a retrieval reports no device error";
}

// The session or the connection refused by a controller the device meets for the first time:
// the retrieval fails with its text and the database's own message, none of a read's reports,
// and the next request, with the controller well again, builds the database.
TEST_F(TagDatabaseTest, ASessionOrConnectionRefusedFailsTheRetrievalWithTheDatabaseMessage) {
  struct Case {
    const char* what;
    std::uint64_t request;
    sim::Fault fault;
    std::u16string message;
  };
  const Case cases[] = {
      {"Register Session, encapsulation status",
       1,
       {.kind = sim::FaultKind::Garble, .at = 8, .value = 0x65},
       u"Database Error: Encapsulation error occurred during Register Session request.  [Encap. Error=0x00000065]."},
      {"Register Session, bad frame",
       1,
       {.kind = sim::FaultKind::Garble, .at = 0, .value = 0x01},
       u"Database Error: Framing error occurred during Register Session request."},
      {"Forward Open, encapsulation status",
       2,
       {.kind = sim::FaultKind::Garble, .at = 8, .value = 0x65},
       u"Database Error: Encapsulation error occurred during Fwd. Open request.  [Encap. Error=0x00000065]."},
      {"Forward Open, bad frame",
       2,
       {.kind = sim::FaultKind::Garble, .at = 0, .value = 0x01},
       u"Database Error: Framing error occurred during Fwd. Open request."},
      {"Forward Open, CIP status",
       2,
       {.kind = sim::FaultKind::Garble, .at = 42, .value = 0x08},
       u"Database Error: Error occurred during Fwd. Open request. [CIP Error=0x08, Ext. Error=0x0000]."},
  };
  FakeDevice& device = AddDevice(u"Device1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HangUp(device);
    simulator.SetPlan(sim::FaultPlan().On(RequestsWhenQuiet() + c.request, c.fault));
    const HandedOver failed = Generate(device);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.message, u"Error(s) occured retrieving controller project.");
    EXPECT_EQ(LogLines(c.message).size(), 1u) << simulator.Record().Dump();
    EXPECT_TRUE(LogLines(u"Encapsulation error occurred during a request").empty());
    EXPECT_TRUE(LogLines(u"Frame received from device").empty());
    EXPECT_TRUE(LogLines(u"Error occurred during a request").empty());
    simulator.SetPlan(sim::FaultPlan());
    const HandedOver again = Generate(device);
    EXPECT_FALSE(again.failed) << std::string(again.message.begin(), again.message.end());
    EXPECT_TRUE(again.Has(u"Global", u"Counter", u"Counter")) << again.Dump();
  }
}

// The upload's own connection (the Forward Open after the unconnected part of the upload) that
// times out: the retrieval fails with the database's message; the upload's messages for reads
// by name are not logged. The request's number comes from a first retrieval through a fresh
// connection, which sends the same requests as the next one after a hang-up.
TEST_F(TagDatabaseTest, TheUploadsConnectionTimingOutFailsTheRetrieval) {
  const auto forwardOpens = [&](std::size_t from) {
    std::vector<std::size_t> found;
    const std::vector<sim::Bytes> frames = simulator.Record().BytesOf(sim::Direction::ToDevice);
    for (std::size_t i = from; i < frames.size(); ++i) {
      if (frames[i].size() > 40 && frames[i][0] == 0x6F && frames[i][40] == 0x54) found.push_back(i - from);
    }
    return found;
  };
  const std::uint64_t first = simulator.Requests();
  const std::size_t frames = simulator.Record().BytesOf(sim::Direction::ToDevice).size();
  FakeDevice& device = AddDevice(u"Device1");
  ASSERT_FALSE(Generate(device).failed);
  const std::vector<std::size_t> opens = forwardOpens(frames);
  ASSERT_EQ(opens.size(), 2u) << simulator.Record().Dump();
  ASSERT_EQ(simulator.Requests() - first, simulator.Record().BytesOf(sim::Direction::ToDevice).size() - frames)
      << "a frame a request";

  HangUp(device);
  simulator.SetPlan(sim::FaultPlan().On(RequestsWhenQuiet() + opens[1] + 1, {.kind = sim::FaultKind::Silent}));
  const HandedOver failed = Generate(device);
  EXPECT_TRUE(failed.failed);
  EXPECT_EQ(failed.message, u"Error(s) occured retrieving controller project.");
  EXPECT_EQ(LogLines(u"Database Error: CIP Connection timed-out while uploading project information.").size(), 1u);
  EXPECT_TRUE(LogLines(u"The following error(s) occurred uploading").empty());
  EXPECT_TRUE(LogLines(u"CIP Connection timed-out").empty());
  simulator.SetPlan(sim::FaultPlan());
  EXPECT_FALSE(Generate(device).failed);
}

// A controller that stops answering, hangs up or garbles a reply in the middle of the upload:
// the retrieval fails (without a text after a time-out or a hang-up), and the next request,
// with the controller well again, builds the database. The simulator serves one connection:
// the device's, online from the first request on, so that the faults fall on the upload's
// first, second and third request.
TEST_F(TagDatabaseTest, AnUploadThatGoesWrongFailsTheRetrievalAndTheNextOneWorks) {
  struct Case {
    const char* what;
    std::uint64_t request;
    sim::Fault fault;
    std::u16string message;
  };
  const Case cases[] = {
      {"silent", 1, {.kind = sim::FaultKind::Silent}, u""},
      {"hang-up", 2, {.kind = sim::FaultKind::HangUp, .at = 10}, u""},
      {"encapsulation status",
       3,
       {.kind = sim::FaultKind::Garble, .at = 8, .value = 0x65},
       u"Error(s) occured retrieving controller project."},
  };
  FakeDevice& device = AddDevice(u"Device1");
  ASSERT_FALSE(Generate(device).failed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    simulator.SetPlan(sim::FaultPlan().On(RequestsWhenQuiet() + c.request, c.fault));
    const HandedOver failed = Generate(device);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.message, c.message);
    simulator.SetPlan(sim::FaultPlan());
    const HandedOver again = Generate(device);
    EXPECT_FALSE(again.failed) << std::string(again.message.begin(), again.message.end());
    EXPECT_TRUE(again.Has(u"Global", u"Counter", u"Counter")) << again.Dump();
  }
}

TEST_F(TagDatabaseTest, AnL5kFileGivesItsTagsAndShortenedNamesCountOnFromImportToImport) {
  TempFolder folder;
  {
    std::ofstream file(folder.Os("line.L5K"), std::ios::binary);
    file << "IE_VER := 2.6;\r\nCONTROLLER Plant (ProcessorType := \"1756-L61\")\r\n"
            "DATATYPE Drive\r\n\tDINT Speed;\r\nEND_DATATYPE\r\nTAG\r\n"
            "\tMotor : Drive;\r\n\tAVeryLongTagNameOfFortyCharactersInAll_X : DINT;\r\nEND_TAG\r\n"
            "END_CONTROLLER\r\n";
  }
  FakeDevice& device = AddDevice(u"Device1");
  LoadSettings(device, FromFile(folder.Wide("line.L5K")));
  const HandedOver first = Generate(device);
  ASSERT_FALSE(first.failed) << std::string(first.message.begin(), first.message.end());
  EXPECT_TRUE(first.Has(u"Global\\Motor", u"Speed", u"Motor.Speed")) << first.Dump();
  EXPECT_TRUE(first.Has(u"Global", u"AVeryLongTagNameOfFortyCha00000", u"AVeryLongTagNameOfFortyCharactersInAll_X"))
      << first.Dump();
  EXPECT_TRUE(simulator.Record().BytesOf(sim::Direction::ToDevice).empty()) << "an import sends nothing";

  const HandedOver second = Generate(device);
  EXPECT_TRUE(second.Has(u"Global", u"AVeryLongTagNameOfFortyCha00001", u"AVeryLongTagNameOfFortyCharactersInAll_X"))
      << second.Dump();
  // Settings loaded again are the same record: the counter goes on.
  LoadSettings(device, FromFile(folder.Wide("line.L5K")));
  const HandedOver third = Generate(device);
  EXPECT_TRUE(third.Has(u"Global", u"AVeryLongTagNameOfFortyCha00002", u"AVeryLongTagNameOfFortyCharactersInAll_X"))
      << third.Dump();
}

// The server asks for another device's database while an import still runs: it is begun once
// the first is handed over, and both arrive in turn.
TEST_F(TagDatabaseTest, ARequestDuringAnImportWaitsForItsHandOver) {
  TempFolder folder;
  {
    std::ofstream file(folder.Os("big.L5K"), std::ios::binary);
    file << "CONTROLLER Plant\nTAG\n";
    for (int i = 0; i < 20000; ++i) file << "T" << i << " : DINT;\n";
    file << "END_TAG\nEND_CONTROLLER\n";
  }
  FakeDevice& first = AddDevice(u"First");
  LoadSettings(first, FromFile(folder.Wide("big.L5K")));
  FakeDevice& second = AddDevice(u"Second");
  LoadSettings(second, FromFile(folder.Wide("big.L5K")));
  host->Entry().AutoGenerateTagDatabase(channel, &first);
  std::this_thread::sleep_for(30ms);  // a few ticks: the first import is under way
  host->Entry().AutoGenerateTagDatabase(channel, &second);
  nx::test::WaitUntil([&] { return Count() >= 2; }, 20s);
  std::lock_guard lock(mutex);
  ASSERT_EQ(results.size(), 2u);
  for (const auto& [result, device] : {std::pair{&results[0], &first}, std::pair{&results[1], &second}}) {
    EXPECT_EQ(result->device, device);
    EXPECT_FALSE(result->failed);
    EXPECT_EQ(result->entries.size(), 20000u);
  }
}

TEST_F(TagDatabaseTest, AnL5kFileThatCannotBeReadOrIsInvalidFailsWithItsText) {
  TempFolder folder;
  {
    std::ofstream file(folder.Os("bad.L5K"), std::ios::binary);
    file << "TAG\nA : DINT;\nEND_TAG\n";
  }
  struct Case {
    std::string file;
    std::u16string message;
  };
  for (const Case& c :
       {Case{"missing.L5K", u"Import file not found."}, Case{"bad.L5K", u"L5K File is invalid or corrupt."}}) {
    FakeDevice& device = AddDevice(u"Device");
    LoadSettings(device, FromFile(folder.Wide(c.file)));
    const HandedOver result = Generate(device);
    EXPECT_TRUE(result.failed) << c.file;
    EXPECT_EQ(result.message, c.message) << c.file;
    EXPECT_TRUE(result.entries.empty()) << c.file;
    EXPECT_EQ(LogLines(c.message).size(), 1u) << c.file << ": logged too";
  }
}

}  // namespace
}  // namespace nx::cipnet
