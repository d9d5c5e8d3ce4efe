// Every driver of the program folder made as a user makes it, headless: the channel wizard,
// with every installed driver in it as the server builds it, walked with each page's defaults
// from the name page through the driver's pages to Finish, then the new-device wizard on that
// channel likewise. Each page shown must be the server's or the walked driver's own (pages of
// all drivers sit side by side in the channel wizard), no page may complain, Next must always
// lead on to the summary, and a device ID page must say under its field what the ID takes.
// Where the defaults cannot be taken (an ID pattern to replace, a data source to choose), the
// walk does what the table below says a user does: the ID it types is the example of the page's
// hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/model_info.h"
#include "platform/resources/module_key.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/channel_directory.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/new_device_wizard.h"
#include "tests/driver_conformance/program_drivers.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/server_resources.h"
#include "tests/support/sheet_steps.h"
#include "tests/support/temp_folder.h"

namespace nx::model::records_test {
namespace {

namespace channels = nx::ui::channels;
namespace devices = nx::ui::devices;
using nx::ui::test::ActiveTemplate;
using nx::ui::test::Press;

constexpr int kMostSteps = 24;

// What a user does beyond the defaults with a driver's wizards.
struct PageEntry {
  std::u16string page;  // the caption of a page with an entry the driver cannot do without
  UINT control = 0;     // that entry: an edit typed into, or a list chosen from
  std::u16string text;  // what is typed or chosen
};

struct UserSteps {
  std::u16string id = {};               // typed on the device ID page; empty: its default
  std::vector<PageEntry> entries = {};  // on the pages of their captions
  std::u16string note = {};             // the start of the one box the walk shows, a note of the driver's
};

constexpr const char16_t* kAddress = u"192.168.1.10";
// The data source of the ODBC drivers' channel pages (SetUpTestSuite makes it).
constexpr const char16_t* kDataSource = u"nexwalk";
constexpr UINT kDataSourceList = 1003;
constexpr UINT kProgIdEdit = 1001;
constexpr UINT kServiceIdEdit = 1001;
constexpr UINT kZipCodeEdit = 1031;
constexpr UINT kStationIdEdit = 1036;

const std::map<std::string, UserSteps> kUserSteps = {
    {"adsdrv_u.dll", {.id = u"192.168.1.10.1.1"}},
    {"advsim_u.dll", {.entries = {{u"New Channel - Data Source Selection", kDataSourceList, kDataSource}}}},
    // The card's station and the DF1 channel's own are 0, as a new device's ID is.
    {"cardnet_u.dll", {.id = u"1"}},
    {"cipnet_u.dll", {.id = u"10.78.0.2,1,0"}},
    {"cpnet_u.dll", {.id = kAddress}},
    {"drv_ad_ebc_u.dll", {.id = kAddress}},
    {"drv_ad_ecom_u.dll", {.id = kAddress}},
    {"drv_focas_tcp_u.dll", {.id = kAddress}},
    {"drv_ge_srtp_u.dll", {.id = kAddress}},
    {"drv_modbus_tcp_u.dll", {.id = u"192.168.1.10.1"}},
    {"drv_ping_u.dll", {.id = kAddress}},
    {"drv_opto22_tcp_u.dll", {.id = kAddress}},
    {"drv_s7_tcp_u.dll", {.id = u"192.168.0.10"}},
    {"drv_torque_tcp_u.dll", {.id = kAddress}},
    // The CM's address on the primary network, which has no default.
    {"drv_triconex_tcp_u.dll", {.entries = {{u"New Device - CM Configuration", 1018, kAddress}}}},
    {"drv_virel_tcp_u.dll", {.id = u"192.168.1.10.1"}},
    {"drv_westronics_tcp_u.dll", {.id = u"192.168.1.10.1"}},
    {"drv_snmp_u.dll", {.note = u"These MIB modules are not installed in the MIB repository"}},
    {"drv_wago_tcp_u.dll", {.id = kAddress}},
    {"hw_hc900_eth_u.dll", {.id = kAddress}},
    {"hw_udc_eth_u.dll", {.id = kAddress}},
    {"mel_cnc_eth_u.dll", {.id = kAddress}},
    {"mel_eth_u.dll", {.id = u"192.168.1.10:255"}},
    {"odbclink_u.dll", {.entries = {{u"New Channel - Data Source Selection", kDataSourceList, kDataSource}}}},
    {"om_fins_eth_u.dll", {.id = kAddress}},
    {"optidrv_u.dll", {.id = u"192.168.1.10:5"}},
    {"opclink_u.dll", {.entries = {{u"New Channel - OPC Server", kProgIdEdit, u"Walk.Server.1"}}}},
    {"pcccnet_u.dll", {.id = kAddress}},
    {"serlink_u.dll", {.id = u"1"}},
    {"tosh_eth_u.dll", {.id = kAddress}},
    {"toyo_pc3_eth_u.dll", {.id = kAddress}},
    {"upsnet_u.dll", {.id = kAddress}},
    {"yk_cx_eth_u.dll", {.id = kAddress}},
    {"yk_dx_eth_u.dll", {.id = kAddress}},
    {"yk_dxp_eth_u.dll", {.id = kAddress}},
    {"yk_mw_eth_u.dll", {.id = kAddress}},
    // The service's subscriber ID, the ZIP code and the station to gather data for.
    {"drv_weather_feed_u.dll",
     {.entries = {{u"New Channel - Settings", kServiceIdEdit, u"WALK-1"},
                  {u"New Device - ZIP Code", kZipCodeEdit, u"62701"},
                  {u"New Device - Station", kStationIdEdit, u"SPRFD"}}}},
};

UserSteps StepsOf(const std::string& driver) {
  const auto found = kUserSteps.find(driver);
  return found != kUserSteps.end() ? found->second : UserSteps{};
}

// What one walk showed: the captions of the pages on the way, those of the pages that belong
// to neither the server nor the walked driver, and the boxes that came up.
struct Walk {
  std::vector<std::u16string> captions;
  std::vector<std::u16string> foreign;
  std::u16string idHint;  // under the device ID field, before anything was typed
  bool reachedSummary = false;
};

std::string Joined(const std::vector<std::u16string>& texts) {
  std::string joined;
  for (const std::u16string& text : texts) joined += (joined.empty() ? "" : " | ") + text::Utf16ToUtf8(text);
  return joined;
}

std::u16string CaptionOf(CPropertySheet& sheet) {
  CString caption;
  sheet.GetWindowText(caption);
  return static_cast<const WCHAR*>(caption);
}

class DriverWizardWalk : public ::testing::TestWithParam<std::string> {
 public:
  // One SQLite data source with a table for the whole program: the driver manager reads its
  // ini files once per process.
  static void SetUpTestSuite() {
    s_sources = std::make_unique<TempFolder>();
    const std::string database = s_sources->Os("walk.sqlite").string();
    ASSERT_EQ(std::system(("sqlite3 '" + database + "' 'CREATE TABLE readings (name TEXT, value REAL);'").c_str()), 0);
    nx::test::UseOdbcIni(*s_sources,
                         "[" + text::Utf16ToUtf8(kDataSource) + "]\nDriver=SQLite3\nDatabase=" + database + "\n", "");
  }
  static void TearDownTestSuite() { s_sources.reset(); }

 protected:
  DriverWizardWalk() {
    EXPECT_TRUE(m_drivers.EnumerateDrivers(text::Utf8ToUtf16(DriversFolder().string() + "/").c_str()));
    m_server.application.drivers = &m_drivers;
    m_server.application.channelTable = &m_channels;
  }

  CDriver* Walked() const {
    for (int i = 0; i < m_drivers.GetCount(); ++i) {
      CDriver* driver = m_drivers.GetAt(i);
      if (text::Utf16ToUtf8(static_cast<const WCHAR*>(driver->GetFileName())) == GetParam()) return driver;
    }
    return nullptr;
  }

  // What the user does on the page shown: the table's entry on its page, and on a device ID
  // page the ID typed after the hint under the field was read.
  void ActOnPage(CPropertySheet& sheet, Walk& walk) {
    CPropertyPage& page = *sheet.GetActivePage();
    const UserSteps steps = StepsOf(GetParam());
    const UINT shown = page.GetTemplateId();
    if (shown == devices::kStringIdWizard || shown == devices::kNumericIdWizard) {
      CString hint;
      page.GetDlgItemText(devices::kIdHint, hint);
      walk.idHint = static_cast<const WCHAR*>(hint);
      if (!steps.id.empty()) {
        ASSERT_TRUE(nx::ui::user::ReplaceText(page, devices::kIdEdit, steps.id));
      }
    }
    for (const PageEntry& entry : steps.entries) {
      if (CaptionOf(sheet) != entry.page) continue;
      if (auto* list = page.GetDlgItemAs<CComboBox>(entry.control)) {
        const int index = list->FindStringExact(-1, entry.text.c_str());
        ASSERT_GE(index, 0) << "the list offers " << text::Utf16ToUtf8(entry.text);
        ASSERT_TRUE(nx::ui::user::ChooseItem(page, entry.control, index));
      } else {
        ASSERT_TRUE(nx::ui::user::ReplaceText(page, entry.control, entry.text));
      }
    }
  }

  // Presses Next until the summary (`summary`) shows, noting every page on the way and which of
  // them come from a module other than the server's resources and the driver's.
  Walk WalkToSummary(CPropertySheet& sheet, UINT summary) {
    Walk walk;
    const resources::ModuleKey server = resources::KeyOfModule(nx::test::ServerResources());
    const resources::ModuleKey driver = resources::KeyOfModule(Walked()->GetHandle());
    for (int step = 0; step < kMostSteps && ActiveTemplate(sheet) != summary; ++step) {
      const UINT before = ActiveTemplate(sheet);
      ActOnPage(sheet, walk);
      if (Press(sheet, ID_WIZNEXT) == before) break;  // Next led nowhere
      const CPropertyPage& page = *sheet.GetActivePage();
      walk.captions.push_back(CaptionOf(sheet));
      const resources::ModuleKey module = resources::KeyOfModule(page.ResourceModule());
      if (module != server && module != driver) walk.foreign.push_back(CaptionOf(sheet));
    }
    walk.reachedSummary = ActiveTemplate(sheet) == summary;
    return walk;
  }

  // The boxes shown but the driver's note that the table expects.
  std::vector<std::u16string> Complaints() const {
    const std::u16string note = StepsOf(GetParam()).note;
    std::vector<std::u16string> texts;
    for (const auto& box : m_boxes.Boxes()) {
      if (note.empty() || !box.text.starts_with(note)) texts.push_back(box.text);
    }
    return texts;
  }

  inline static std::unique_ptr<TempFolder> s_sources;

  TestServer m_server;
  RegistrySandbox m_registry;
  CDriverTable m_drivers;
  CChannelTable m_channels;
  host::ScopedChannelDirectory m_installedChannels{&m_channels};
  nx::ui::ScopedResourceModule m_resources{nx::test::ServerResources()};
  nx::ui::ScriptedMessageBoxes m_boxes;
};

TEST_P(DriverWizardWalk, ChannelAndDeviceWizardsReachFinishOnTheDriversOwnPages) {
  CDriver* driver = Walked();
  ASSERT_NE(driver, nullptr);
  const std::string name = text::Utf16ToUtf8(driver->GetDriverName());
  ASSERT_NO_THROW(driver->LoadDriver());

  Walk channelWalk;
  {
    channels::CChannelPropertySheet wizard(&m_channels, nullptr, false, nullptr, nullptr, nullptr);
    nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
      Press(wizard, ID_WIZNEXT);
      CPropertyPage& page = *wizard.GetActivePage();
      auto* list = page.GetDlgItemAs<CComboBox>(channels::kDriverList);
      ASSERT_NE(list, nullptr);
      const int index = list->FindStringExact(-1, driver->GetDriverName());
      ASSERT_GE(index, 0) << "the driver page lists " << name;
      ASSERT_TRUE(nx::ui::user::ChooseItem(page, channels::kDriverList, index));
      channelWalk = WalkToSummary(wizard, channels::kSummaryWizard);
      if (channelWalk.reachedSummary) {
        ASSERT_TRUE(nx::ui::user::Click(wizard, ID_WIZFINISH));
      } else {
        ASSERT_TRUE(nx::ui::user::Click(wizard, IDCANCEL));
      }
    }};
    wizard.DoModal();
  }
  EXPECT_TRUE(channelWalk.reachedSummary) << "the channel wizard stopped after: " << Joined(channelWalk.captions);
  EXPECT_EQ(channelWalk.foreign, std::vector<std::u16string>{}) << "on the way: " << Joined(channelWalk.captions);
  EXPECT_EQ(Complaints(), std::vector<std::u16string>{}) << "the channel wizard complained";
  ASSERT_EQ(m_channels.GetCount(), 1) << "Finish made no channel";
  auto* channel = static_cast<CChannel*>(m_channels.GetAt(0));

  Walk deviceWalk;
  INT_PTR result = 0;
  {
    devices::CNewDeviceWizard wizard(channel->GetDeviceTable(), nullptr);
    nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
      deviceWalk = WalkToSummary(wizard, devices::kSummaryWizard);
      ASSERT_TRUE(nx::ui::user::Click(wizard, deviceWalk.reachedSummary ? ID_WIZFINISH : IDCANCEL));
    }};
    result = wizard.DoModal();
  }
  EXPECT_TRUE(deviceWalk.reachedSummary) << "the device wizard stopped after: " << Joined(deviceWalk.captions);
  EXPECT_EQ(deviceWalk.foreign, std::vector<std::u16string>{}) << "on the way: " << Joined(deviceWalk.captions);
  EXPECT_EQ(Complaints(), std::vector<std::u16string>{}) << "the device wizard complained";
  EXPECT_EQ(result, ID_WIZFINISH);
  // A device ID page says what the ID takes; the ID the table types is the hint's example.
  const UserSteps steps = StepsOf(GetParam());
  const bool idPage = std::find_if(deviceWalk.captions.begin(), deviceWalk.captions.end(), [](const auto& caption) {
                        return caption == u"New Device - ID";
                      }) != deviceWalk.captions.end();
  if (idPage) {
    EXPECT_FALSE(deviceWalk.idHint.empty()) << "the ID page of " << name << " says nothing of the ID";
  }
  if (!steps.id.empty() && steps.id != u"1") {
    EXPECT_NE(deviceWalk.idHint.find(steps.id), std::u16string::npos) << text::Utf16ToUtf8(deviceWalk.idHint);
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, DriverWizardWalk, ::testing::ValuesIn(ProgramDrivers()), DriverCaseName);

}  // namespace
}  // namespace nx::model::records_test
