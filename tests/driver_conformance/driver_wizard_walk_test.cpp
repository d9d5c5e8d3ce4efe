// Every driver of the program folder made as a user makes it, headless: the channel wizard,
// with every installed driver in it as the server builds it, walked with each page's defaults
// from the name page through the driver's pages to Finish, then the new-device wizard on that
// channel likewise. Each page shown must be the server's or the walked driver's own (pages of
// all drivers sit side by side in the channel wizard), no page may complain, and Next must
// always lead on to the summary.
#include <gtest/gtest.h>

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
#include "tests/support/server_resources.h"
#include "tests/support/sheet_steps.h"

namespace nx::model::records_test {
namespace {

namespace channels = nx::ui::channels;
namespace devices = nx::ui::devices;
using nx::ui::test::ActiveTemplate;
using nx::ui::test::Press;

constexpr int kMostSteps = 24;

// What one walk showed: the captions of the pages on the way, those of the pages that belong
// to neither the server nor the walked driver, and the boxes that came up.
struct Walk {
  std::vector<std::u16string> captions;
  std::vector<std::u16string> foreign;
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

  // Presses Next until the summary (`summary`) shows, noting every page on the way and which of
  // them come from a module other than the server's resources and the driver's.
  Walk WalkToSummary(CPropertySheet& sheet, UINT summary, const std::function<void(UINT)>& onPage = {}) {
    Walk walk;
    const resources::ModuleKey server = resources::KeyOfModule(nx::test::ServerResources());
    const resources::ModuleKey driver = resources::KeyOfModule(Walked()->GetHandle());
    for (int step = 0; step < kMostSteps && ActiveTemplate(sheet) != summary; ++step) {
      const UINT before = ActiveTemplate(sheet);
      if (onPage) onPage(before);
      if (Press(sheet, ID_WIZNEXT) == before) break;  // Next led nowhere
      const CPropertyPage& page = *sheet.GetActivePage();
      walk.captions.push_back(CaptionOf(sheet));
      const resources::ModuleKey module = resources::KeyOfModule(page.ResourceModule());
      if (module != server && module != driver) walk.foreign.push_back(CaptionOf(sheet));
    }
    walk.reachedSummary = ActiveTemplate(sheet) == summary;
    return walk;
  }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& box : m_boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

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
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{}) << "the channel wizard complained";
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
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{}) << "the device wizard complained";
  EXPECT_EQ(result, ID_WIZFINISH);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, DriverWizardWalk, ::testing::ValuesIn(ProgramDrivers()), DriverCaseName);

}  // namespace
}  // namespace nx::model::records_test
