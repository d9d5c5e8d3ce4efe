// Users' projects of the GE Focas 1 Ethernet driver in the server's application object, in
// this process, against the simulated CNC library behind the real Focas wrappers of the
// program folder (the "Vendor Libraries" setting names it), with the message server stand-in
// running: an OPC client reads and writes a milling machine's PMC, offset and macro data and
// sees a slave device's tags follow the CNC's unsolicited messages; and in chromium
// (focas_pages_browser_test.mjs) a user goes through the device pages and makes a device a
// slave device, whose tags then follow the CNC's messages.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "drivers/ge/tests/sim/cnc/cnc_control.h"
#include "drivers/ge/tests/sim/cnc/message_server.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCnc = "10.0.0.1";
constexpr int kAreaR = 5;
constexpr int kAreaD = 9;

// Pumps the server's windows until `done` or the time is up; done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    ui::PumpMessages();
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

class FocasEndToEndTest : public ::testing::Test {
 protected:
  FocasEndToEndTest() {
    simulator_ = LoadLibrary(paths::FromOs(NX_CNC_SIM_LIBRARY).c_str());
    cnc_ = reinterpret_cast<sim::cnc::Control* (*)()>(GetProcAddress(simulator_, "CncSimulatorControl"))();
    cnc_->Reset();
  }
  ~FocasEndToEndTest() override { FreeLibrary(simulator_); }

  // The program folder with the project, the simulated CNC library and the running message
  // server stand-in set up; the project's path.
  std::filesystem::path Prepare(const char* source) {
    const std::filesystem::path project = folder_.Path() / "projects/cell.xml";
    std::filesystem::copy_file(source, project);
    driver_test::SetVendorLibraryPath(u"Fwlib32", paths::FromOs(NX_CNC_SIM_LIBRARY));
    EXPECT_TRUE(sim::cnc::SetDriverMessageServer(messageServer_.Path()));
    EXPECT_TRUE(messageServer_.Run());
    return project;
  }

  // The message number of the session of the CNC at `address`, when it has one.
  std::optional<std::int16_t> SessionOf(const char* address) {
    std::uint16_t handle = 0;
    for (const sim::cnc::HandleState& open : cnc_->Handles()) {
      if (open.address == address) handle = open.handle;
    }
    for (const sim::cnc::UnsolicitedSession& session : cnc_->Sessions()) {
      if (handle != 0 && session.handle == handle) return session.message;
    }
    return std::nullopt;
  }

  // The slave device's areas R0-R99 and D100-D199 with R5 = count and D150 = 0x100 + 2 x count.
  static std::vector<std::vector<std::uint8_t>> Areas(std::uint8_t count) {
    std::vector<std::vector<std::uint8_t>> areas = {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(100)};
    areas[0][5] = count;
    areas[1][50] = static_cast<std::uint8_t>(count * 2);
    areas[1][51] = 0x01;
    return areas;
  }

  // The item's value as a number with good quality, read from the cache.
  std::optional<double> Good(OpcGroupClient& client, OPCHANDLE item) {
    OPCITEMSTATE state{};
    if (FAILED(client.Read(item, OPC_DS_CACHE, &state))) return std::nullopt;
    VARIANT number{};
    const bool converted = VariantChangeType(&number, &state.vDataValue, 0, VT_R8) == S_OK;
    VariantClear(&state.vDataValue);
    if (!converted || (state.wQuality & OPC_QUALITY_MASK) != OPC_QUALITY_GOOD) return std::nullopt;
    return number.dblVal;
  }
  bool Reads(OpcGroupClient& client, OPCHANDLE item, double value) {
    return PumpUntil([&] {
      const std::optional<double> read = Good(client, item);
      return read && std::abs(*read - value) < 1e-4;
    });
  }

  HMODULE simulator_ = nullptr;
  sim::cnc::Control* cnc_ = nullptr;
  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  sim::cnc::MessageServerStandIn messageServer_{folder_.Path(), NX_MESSAGE_SERVER_STAND_IN};
};

TEST_F(FocasEndToEndTest, AUsersProjectReadsAndWritesACncAndFollowsItsUnsolicitedMessages) {
  const std::filesystem::path project = Prepare(NX_FOCAS_PROJECT);

  cnc_->AddCnc(kCnc, 8193, sim::cnc::Model::Series16i);
  cnc_->SetPmc(kCnc, kAreaD, 0, {0x34, 0x12});
  cnc_->SetPmc(kCnc, kAreaR, 100, {0x01, 0x5A});
  cnc_->SetToolOffset(kCnc, 1, 0, -1234);
  cnc_->SetWorkOffset(kCnc, 7, 1, 5678);
  cnc_->SetMacro(kCnc, 100, {125, 1});

  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Cell"));
  ASSERT_NE(channel, nullptr) << "the project is open";
  ASSERT_TRUE(channel->IsStarted());
  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items = client.AddItems({{u"Cell.Mill.Counter"},
                                                        {u"Cell.Mill.Coolant"},
                                                        {u"Cell.Mill.ToolWear"},
                                                        {u"Cell.Mill.WorkZero"},
                                                        {u"Cell.Mill.FeedRate"},
                                                        {u"Cell.Feed.PartCount"},
                                                        {u"Cell.Feed.Spindle"}});
  ASSERT_EQ(items.size(), 7u);
  enum { kCounter, kCoolant, kToolWear, kWorkZero, kFeedRate, kPartCount, kSpindle };

  // The master device's reads.
  EXPECT_TRUE(Reads(client, items[kCounter], 0x1234));
  EXPECT_TRUE(Reads(client, items[kCoolant], 0));
  EXPECT_TRUE(Reads(client, items[kToolWear], -1234));
  EXPECT_TRUE(Reads(client, items[kWorkZero], 5678));
  EXPECT_TRUE(Reads(client, items[kFeedRate], 12.5));

  // Its writes reach the CNC: the bit's byte alone, the offsets, the macro.
  struct Write {
    int item;
    VARTYPE type;
    double value;
  };
  const Write kWrites[] = {
      {kCounter, VT_UI2, 4321}, {kCoolant, VT_BOOL, 1},  {kToolWear, VT_I4, -99},
      {kWorkZero, VT_I4, 77},   {kFeedRate, VT_R8, 2.5},
  };
  for (const Write& write : kWrites) {
    VARIANT number{};
    number.vt = VT_R8;
    number.dblVal = write.value;
    VARIANT value{};
    ASSERT_EQ(VariantChangeType(&value, &number, 0, write.type), S_OK);
    EXPECT_EQ(client.Write(items[static_cast<std::size_t>(write.item)], value), S_OK) << write.item;
  }
  EXPECT_TRUE(PumpUntil([&] { return cnc_->Pmc(kCnc, kAreaD, 0, 2) == std::vector<std::uint8_t>{0xE1, 0x10}; }));
  EXPECT_TRUE(PumpUntil([&] { return cnc_->Pmc(kCnc, kAreaR, 100, 2) == std::vector<std::uint8_t>{0x09, 0x5A}; }));
  EXPECT_TRUE(PumpUntil([&] { return cnc_->ToolOffset(kCnc, 1, 0) == -99; }));
  EXPECT_TRUE(PumpUntil([&] { return cnc_->WorkOffset(kCnc, 7, 1) == 77; }));
  EXPECT_TRUE(PumpUntil([&] {
    const sim::cnc::MacroValue macro = cnc_->Macro(kCnc, 100);
    return macro.mantissa == 25000000 && macro.exponent == 7;
  })) << cnc_->Macro(kCnc, 100).mantissa
      << " " << cnc_->Macro(kCnc, 100).exponent;
  EXPECT_TRUE(Reads(client, items[kCoolant], -1));  // VARIANT_TRUE

  // The slave device reads bad until the CNC's first message, then follows each one.
  ASSERT_TRUE(PumpUntil([&] { return cnc_->Sessions().size() == 1; }));
  EXPECT_FALSE(Good(client, items[kPartCount]).has_value());
  for (const std::uint8_t count : {17, 18}) {
    ASSERT_TRUE(cnc_->SendMessage(cnc_->Sessions()[0].message, Areas(count)));
    EXPECT_TRUE(Reads(client, items[kPartCount], count));
    EXPECT_TRUE(Reads(client, items[kSpindle], 0x100 + count * 2));
  }
  EXPECT_EQ(messageServer_.Starts().size(), 1u) << "the running message server was left alone";
}

TEST_F(FocasEndToEndTest, AUserSetsUpTheDevicesInTheBrowserAndASlaveDeviceFollowsTheCnc) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  const std::filesystem::path project = Prepare(NX_FOCAS_PAGES_PROJECT);
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}) {
    cnc_->AddCnc(address, 8193, sim::cnc::Model::Series16i);
  }
  cnc_->AddCnc("10.0.0.1", 8200, sim::cnc::Model::Series16i);  // Mill after the user's change
  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Cell"));
  ASSERT_NE(channel, nullptr) << "the project is open";
  const auto settingsOf = [&](const WCHAR* device) {
    CString text;
    channel->FindDevice(device)->GetCustomProp()->GetSettingsText(text);
    return paths::ToOs(std::u16string(static_cast<const WCHAR*>(text)));
  };
  ASSERT_NE(settingsOf(u"Feed").find("Slave device properties"), std::string::npos) << "the project's slave device";
  OpcGroupClient client(server.app.GetAppClsid());
  ASSERT_EQ(client.AddItems({{u"Cell.Mill.Counter"}}).size(), 1u) << "Mill is in use";

  // While the user works, Press's tags are read once it is a slave device, and the CNC sends
  // its messages to the session.
  std::vector<OPCHANDLE> press;
  std::uint8_t sent = 0;
  const auto serve = [&] {
    ui::PumpMessages();
    if (press.empty() && settingsOf(u"Press").find("Number of data areas: 2") != std::string::npos) {
      press = client.AddItems({{u"Cell.Press.PartCount"}, {u"Cell.Press.Spindle"}});
    }
    if (const std::optional<std::int16_t> session = SessionOf("10.0.0.4"); session && sent < 3) {
      cnc_->SendMessage(*session, Areas(++sent));
    }
  };
  const std::string artifacts = std::string(NX_ARTIFACTS_DIR);
  ServerProcess browser(NX_NODE, {NX_FOCAS_PAGES_SCRIPT, server.app.GetPageAddress(), artifacts});
  const int exit = browser.WaitForExit(240s, serve);
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  // What the user set is stored: Mill's new port (its request size kept), Press's areas.
  const std::string mill = settingsOf(u"Mill");
  EXPECT_NE(mill.find("Port number: 8200"), std::string::npos) << mill;
  EXPECT_NE(mill.find("Request size: 256"), std::string::npos) << mill;
  EXPECT_EQ(settingsOf(u"Probe").find("Slave device properties"), std::string::npos);
  EXPECT_EQ(settingsOf(u"Lathe").find("Slave device properties"), std::string::npos);
  const std::string pressSettings = settingsOf(u"Press");
  for (const char* line : {"Data area 1 data type: 'R'", "Data area 1 end address: 99", "Data area 2 data type: 'D'",
                           "Data area 2 start address: 100", "Data area 2 end address: 199"}) {
    EXPECT_NE(pressSettings.find(line), std::string::npos) << line << "\n" << pressSettings;
  }
  // The slave device's tags follow each message of the CNC.
  ASSERT_EQ(press.size(), 2u);
  for (const std::uint8_t count : {40, 41}) {
    const std::optional<std::int16_t> session = SessionOf("10.0.0.4");
    ASSERT_TRUE(session.has_value());
    ASSERT_TRUE(cnc_->SendMessage(*session, Areas(count)));
    EXPECT_TRUE(Reads(client, press[0], count));
    EXPECT_TRUE(Reads(client, press[1], 0x100 + count * 2));
  }
#endif
}

}  // namespace
}  // namespace nx::app::test
