// The SNMP driver's device wizard, property sheet and agent discovery in chromium
// (snmp_pages_browser_test.mjs), with the server's application object in this process and
// Debian's snmpd on a loopback address, answering a community of its own: a user adds a device
// through the wizard, typing that community, opens its property sheet and the discovery
// dialog from the device ID's wizard button, scans loopback and picks the agent, whose address
// and port the device then has; an OPC client then reads the agent's up time through it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/peers/snmpd_agent.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;
constexpr std::uint32_t kAgentAddress = 0x7F0000FE;  // 127.0.0.254

TEST(SnmpPagesEndToEndTest, AUserAddsADeviceAndPicksItsAgentFromAScanOfLoopback) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  snmp_peers::SnmpdOptions options;
  options.address = kAgentAddress;
  // The agent answers only a community that is not in the page's list.
  options.readCommunity = "nx4com";
  snmp_peers::SnmpdAgent agent(options);
  ASSERT_TRUE(agent.Ready()) << "snmpd answers on " << agent.AddressText();
  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/net.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_SNMP_PAGES_PROJECT, project);
  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Net"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(NX_NODE, {NX_SNMP_PAGES_SCRIPT, server.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR),
                                  agent.AddressText(), std::to_string(agent.Port())});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  // The device has the agent's address as its ID, and the agent's port and version.
  CDevice* device = channel->FindDevice(u"Switch");
  ASSERT_NE(device, nullptr) << "the wizard added the device";
  EXPECT_EQ(paths::ToOs(std::u16string(device->GetStringId())), agent.AddressText());
  CString text;
  device->GetCustomProp()->GetSettingsText(text);
  const std::string settings = paths::ToOs(std::u16string(static_cast<const WCHAR*>(text)));
  EXPECT_NE(settings.find("Port: " + std::to_string(agent.Port()) + "\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Protocol: UDP"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Network Analyst: Disabled"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Scan Rate Floor: 250 milliseconds"), std::string::npos) << settings;

  // The device reads the agent with the community typed in the page: its up time.
  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items = client.AddItems({{u"Net.Switch.1.3.6.1.2.1.1.3.0"}});
  ASSERT_EQ(items.size(), 1u);
  WORD quality = OPC_QUALITY_BAD;
  DWORD upTime = 0;
  for (auto until = std::chrono::steady_clock::now() + 15s;
       (quality & OPC_QUALITY_MASK) != OPC_QUALITY_GOOD && std::chrono::steady_clock::now() < until;) {
    ui::PumpMessages();
    OPCITEMSTATE state{};
    ASSERT_TRUE(SUCCEEDED(client.Read(items[0], OPC_DS_DEVICE, &state)));
    quality = state.wQuality;
    if (state.vDataValue.vt == VT_UI4) upTime = state.vDataValue.ulVal;
    VariantClear(&state.vDataValue);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(quality & OPC_QUALITY_MASK, OPC_QUALITY_GOOD);
  EXPECT_GT(upTime, 0u);
#endif
}

}  // namespace
}  // namespace nx::app::test
