// The device-ID wizard's SNMP network discovery dialog, through the driver module, driven
// headless by control ID: its defaults and the device ID it opens with, a scan that finds the
// fake agent and the agent chosen into the device's settings, and a close in the middle of a
// scan.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/sim/peer.h"
#include "tests/sim/snmp/snmp_agent_codec.h"

namespace nx::snmp {
namespace {

using namespace std::chrono_literals;
using namespace nx::ui;
using nx::driver_test::DevicePagesFixture;

constexpr int kProtocol = 1002;
constexpr int kRetries = 1017;
constexpr int kCommunity = 1021;
constexpr int kPort = 1027;
constexpr int kStartScan = 1028;
constexpr int kStopScan = 1030;
constexpr int kTimeout = 1029;
constexpr int kStartAddress = 1031;
constexpr int kEndAddress = 1032;
constexpr int kAgents = 1033;
constexpr int kStatus = 1034;

using Wizard = int (*)(CWnd*, CChannel*, CDevice*, CString&);

std::u16string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return static_cast<const WCHAR*>(text);
}

DWORD AddressOf(CWnd& dialog, int id) {
  DWORD address = 0;
  static_cast<CIPAddressCtrl*>(dialog.GetDlgItem(id))->GetAddress(address);
  return address;
}

// Serves the dialog's window until `done` holds or `wait` has passed.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = 5s) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    PumpMessages();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class SnmpDiscoveryDialogTest : public DevicePagesFixture {
 protected:
  SnmpDiscoveryDialogTest() : DevicePagesFixture(NX_SNMP_MODULE) {}
  void SetUp() override {
    OpenDevice(u"Managed Device");
    wizard_ = reinterpret_cast<Wizard>(FindLinkedEntry(host_->Module(), "fn_OnDeviceIDWizard"));
    ASSERT_NE(wizard_, nullptr);
  }
  int RunWizard(CString& id) { return wizard_(nullptr, channel_, device_, id); }
  CSnmpDeviceProp& Settings() { return *static_cast<CSnmpDeviceProp*>(device_->CustomProp()); }

  nx::driver_test::TestRegistry registry_;
  Wizard wizard_ = nullptr;
};

TEST_F(SnmpDiscoveryDialogTest, TheDefaultsAndTheDeviceIdItOpensWith) {
  const struct {
    const char16_t* id;
    DWORD address;
  } kCases[] = {{u"192.168.1.10", MAKEIPADDRESS(192, 168, 1, 10)}, {u"192.168.1.255", 0}, {u"agent.example", 0}};
  for (const auto& c : kCases) {
    ScriptedDialogs dialogs({[&](CWnd& dialog) {
      CString caption;
      dialog.GetWindowText(caption);
      EXPECT_EQ(caption, CString(u"SNMP Network Discovery"));
      EXPECT_EQ(Text(dialog, kPort), u"161");
      EXPECT_EQ(Text(dialog, kTimeout), u"500");
      EXPECT_EQ(Text(dialog, kRetries), u"1");
      EXPECT_EQ(dialog.GetDlgItem(kProtocol)->SendMessage(CB_GETCURSEL), 1) << "UDP";
      EXPECT_EQ(Text(dialog, kStatus), u"Maximum scan time per address: 2.0 seconds");
      EXPECT_EQ(AddressOf(dialog, kStartAddress), c.address);
      EXPECT_EQ(AddressOf(dialog, kEndAddress), c.address);
      user::Click(dialog, IDCANCEL);
    }});
    const SnmpDeviceSettings before = Settings().Get();
    CString id(c.id);
    EXPECT_EQ(RunWizard(id), 0);
    EXPECT_EQ(id, CString(c.id)) << "a cancelled wizard leaves the ID";
    EXPECT_TRUE(Settings().Get() == before) << "and the settings";
  }
}

// The agent is chosen with OK or by a double click on its row; the device takes the community
// the scan used.
TEST_F(SnmpDiscoveryDialogTest, AScanFindsTheAgentAndChoosingItSetsTheDevice) {
  for (const bool byDoubleClick : {false, true}) {
    SCOPED_TRACE(byDoubleClick);
    nx::sim::UdpPeer agent(std::make_unique<nx::sim::SnmpAgentCodec>(), nx::sim::FaultPlan{}, 0x7F000309u);
    ASSERT_TRUE(agent.Transport().Listening());
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs({[&](CWnd& dialog) {
      user::Click(dialog, IDOK);
      ASSERT_TRUE(user::ReplaceText(dialog, kStartAddress, u"127.0.3.9"));
      EXPECT_EQ(AddressOf(dialog, kEndAddress), MAKEIPADDRESS(127, 0, 3, 9)) << "the end follows the start";
      ASSERT_TRUE(user::ReplaceText(dialog, kPort, nx::text::Utf8ToUtf16(std::to_string(agent.Port()))));
      ASSERT_TRUE(user::ReplaceText(dialog, kCommunity, u"private"));
      ASSERT_TRUE(user::Click(dialog, kStartScan));
      ASSERT_TRUE(PumpUntil([&] { return Text(dialog, kStatus) == u"Search completed"; }));
      // The agent answered the community scanned with, not one typed after the scan.
      ASSERT_TRUE(user::ReplaceText(dialog, kCommunity, u"typed-later"));
      HWND list = dialog.GetDlgItem(kAgents)->GetSafeHwnd();
      ASSERT_EQ(static_cast<CListCtrl*>(dialog.GetDlgItem(kAgents))->GetItemCount(), 1);
      EXPECT_EQ(static_cast<CListCtrl*>(dialog.GetDlgItem(kAgents))->GetItemText(0, 1), CString(u"V2c"));
      if (byDoubleClick) {
        ASSERT_TRUE(user::DoubleClickListItem(list, 0));
      } else {
        ASSERT_TRUE(user::ClickListItem(list, 0));
        user::Click(dialog, IDOK);
      }
    }});
    CString id(u"10.0.0.1");
    EXPECT_EQ(RunWizard(id), 1);
    EXPECT_EQ(id, CString(u"127.0.3.9"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"No SNMP devices were found");
    const SnmpDeviceSettings chosen = Settings().Get();
    EXPECT_EQ(chosen.snmpProtocol, kProtocolUdp);
    EXPECT_EQ(chosen.snmpVersion, kSnmpVersion2c);
    EXPECT_EQ(chosen.snmpPort, agent.Port());
    EXPECT_EQ(chosen.snmpCommunity, CString(u"private"));
  }
}

TEST_F(SnmpDiscoveryDialogTest, AScanStartsOnlyWithinItsLimitsAndAStopKeepsTheRows) {
  nx::sim::UdpPeer agent(std::make_unique<nx::sim::SnmpAgentCodec>(), nx::sim::FaultPlan{}, 0x7F00030Bu);
  ASSERT_TRUE(agent.Transport().Listening());
  // A silent address next to the agent, on its port, holds the scan there until the stop (the
  // addresses where nothing listens are refused at once, and the scan would end before the
  // click on a loaded machine).
  nx::sim::UdpPeer silent(std::make_unique<nx::sim::SilentCodec>(), nx::sim::FaultPlan{}, 0x7F00030Cu, agent.Port());
  ASSERT_TRUE(silent.Transport().Listening());
  const std::u16string port = nx::text::Utf8ToUtf16(std::to_string(agent.Port()));
  const struct {
    int id;
    const char16_t* text;
    const char16_t* message;
  } kRefused[] = {
      {kTimeout, u"50", u"Timeout must be between 100 and 10000 milliseconds"},
      {kTimeout, u"10001", u"Timeout must be between 100 and 10000 milliseconds"},
      {kRetries, u"11", u"Retries must be between 0 and 10"},
  };
  ScriptedMessageBoxes boxes;
  ScriptedDialogs dialogs({[&](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kPort, port));
    for (const auto& c : kRefused) {
      ASSERT_TRUE(user::ReplaceText(dialog, c.id, c.text));
      ASSERT_TRUE(user::Click(dialog, kStartScan));
      EXPECT_TRUE(dialog.GetDlgItem(kStartScan)->IsWindowEnabled()) << "no scan started";
      ASSERT_FALSE(boxes.Boxes().empty());
      EXPECT_EQ(boxes.Boxes().back().text, c.message);
      ASSERT_TRUE(user::ReplaceText(dialog, kTimeout, u"300"));
      ASSERT_TRUE(user::ReplaceText(dialog, kRetries, u"0"));
    }
    // The agent at the start of a range that goes on for a while; the stop comes after it, while
    // the scan waits on the silent address.
    ASSERT_TRUE(user::ReplaceText(dialog, kStartAddress, u"127.0.3.11"));
    ASSERT_TRUE(user::ReplaceText(dialog, kEndAddress, u"127.0.3.60"));
    ASSERT_TRUE(user::ReplaceText(dialog, kTimeout, u"10000"));
    ASSERT_TRUE(user::Click(dialog, kStartScan));
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kAgents));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 1 && !silent.Received().empty(); }, 30s));
    ASSERT_TRUE(dialog.GetDlgItem(kStopScan)->IsWindowEnabled()) << "the scan goes on";
    ASSERT_TRUE(user::Click(dialog, kStopScan));
    ASSERT_TRUE(PumpUntil([&] { return Text(dialog, kStatus) == u"Search terminated"; }, 30s));
    ASSERT_TRUE(PumpUntil([&] { return dialog.GetDlgItem(kStartScan)->IsWindowEnabled() != FALSE; }, 30s));
    EXPECT_EQ(list->GetItemCount(), 1) << "the rows stay";
    user::Click(dialog, IDCANCEL);
  }});
  CString id(u"10.0.0.1");
  EXPECT_EQ(RunWizard(id), 0);
}

TEST_F(SnmpDiscoveryDialogTest, ClosingMidScanStopsTheScanAtOnce) {
  nx::sim::UdpPeer silent(std::make_unique<nx::sim::SilentCodec>(), nx::sim::FaultPlan{}, 0x7F00030Au);
  ASSERT_TRUE(silent.Transport().Listening());
  std::chrono::steady_clock::time_point closing;
  ScriptedDialogs dialogs({[&](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kStartAddress, u"127.0.3.10"));
    ASSERT_TRUE(user::ReplaceText(dialog, kEndAddress, u"127.0.3.20"));
    ASSERT_TRUE(user::ReplaceText(dialog, kPort, nx::text::Utf8ToUtf16(std::to_string(silent.Port()))));
    ASSERT_TRUE(user::ReplaceText(dialog, kTimeout, u"5000"));
    ASSERT_TRUE(user::Click(dialog, kStartScan));
    ASSERT_TRUE(PumpUntil([&] { return !silent.Received().empty(); }));
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    closing = std::chrono::steady_clock::now();
    // Left open: the dialog is closed as its close box does.
  }});
  CString id(u"10.0.0.1");
  EXPECT_EQ(RunWizard(id), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s) << "well within the probe's time-out";
}

}  // namespace
}  // namespace nx::snmp
