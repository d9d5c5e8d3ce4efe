// The item persistence page of both simulation drivers, driven headless by control ID through
// each driver module as the server's channel sheet and new-channel wizard ask for it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drivers/dbsim/sim_common/channel_prop.h"
#include "drivers/dbsim/sim_common/pages/item_persistence_controls.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::dbsim {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

struct DriverCase {
  const WCHAR* module;
  UINT wizardTemplate;
  UINT propertyTemplate;
  bool browse;
};

void PrintTo(const DriverCase& driver, std::ostream* out) { *out << (driver.browse ? "memtags" : "drv_sim_basic"); }

const DriverCase kDrivers[] = {
    {NX_SIM_BASIC_MODULE, 20006, 30006, false},
    {NX_MEMTAGS_MODULE, 20766, 30766, true},
};

constexpr const WCHAR* kNoFileText = u"Please enter a data file.";
constexpr const WCHAR* kNotUniqueText = u"Please enter a unique data file.";

class ItemPersistencePageTest : public ::testing::TestWithParam<DriverCase> {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(GetParam().module);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    other_ = &host_->AddChannel(u"Channel2");
    host_->StartChannel(*channel_);
    host_->StartChannel(*other_);
  }
  void TearDown() override {
    // No channel saves a data file when the driver stops.
    Prop().SetEnabled(false);
    OtherProp().SetEnabled(false);
    pages_.reset();
    host_.reset();
  }

  CItemPersistenceProp& Prop() { return *dynamic_cast<CItemPersistenceProp*>(channel_->CustomProp()); }
  CItemPersistenceProp& OtherProp() { return *dynamic_cast<CItemPersistenceProp*>(other_->CustomProp()); }

  std::vector<CPropertyPage*> MakePages(bool wizard) {
    const PageRequest request{channel_, nullptr, channel_->CustomProp(), wizard};
    pages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    return pages_->Pages();
  }

  // Runs the channel's property sheet with the page after a page of the server.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage& server, CPropertyPage& page)>& script) {
    const std::vector<CPropertyPage*> pages = MakePages(false);
    EXPECT_EQ(pages.size(), 1u);
    CPropertyPage server(kServerPageBefore);
    return RunPropertySheet({&server, pages.at(0)},
                            [&](CPropertySheet& sheet) { script(sheet, server, Show(sheet, pages[0])); });
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeChannel* other_ = nullptr;
  std::unique_ptr<DriverPages> pages_;  // after the host: pages go first
};

TEST_P(ItemPersistencePageTest, TheDriverGivesOnePageInTheFormOfTheSheet) {
  MakePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{GetParam().propertyTemplate});
  MakePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{GetParam().wizardTemplate});
}

TEST_P(ItemPersistencePageTest, ThePageShowsThePropertyAndTheFileControlsFollowTheBox) {
  Prop().SetDataFile(u"C:\\Data\\Plant.dat");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& page) {
    EXPECT_FALSE(ControlChecked(page, kPersistenceEnableBox));
    EXPECT_EQ(ControlText(page, kPersistenceFileEdit), u"C:\\Data\\Plant.dat");
    EXPECT_EQ(page.GetDlgItem(kPersistenceBrowseButton) != nullptr, GetParam().browse);
    const std::vector<UINT> fileControls = GetParam().browse
                                               ? std::vector<UINT>{kPersistenceFileEdit, kPersistenceBrowseButton}
                                               : std::vector<UINT>{kPersistenceFileEdit};
    for (UINT id : fileControls) EXPECT_FALSE(ControlEnabled(page, id)) << id;
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());

    ASSERT_TRUE(user::Click(page, kPersistenceEnableBox));
    for (UINT id : fileControls) EXPECT_TRUE(ControlEnabled(page, id)) << id;
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(page, kPersistenceEnableBox));
    for (UINT id : fileControls) EXPECT_FALSE(ControlEnabled(page, id)) << id;
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_FALSE(Prop().IsEnabled());
}

TEST_P(ItemPersistencePageTest, TheFileEditTakesOnlyFileNameCharactersUpTo260) {
  Prop().SetEnabled(true);
  Prop().SetDataFile(u"");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& page) {
    EXPECT_TRUE(ControlChecked(page, kPersistenceEnableBox));
    EXPECT_TRUE(ControlEnabled(page, kPersistenceFileEdit));
    const HWND edit = page.GetDlgItem(kPersistenceFileEdit)->GetSafeHwnd();
    ASSERT_TRUE(user::Type(edit, u"C:\\a b/c*d?e\"f<g>h|i_:.!#$%^()'&@}{~-j"));
    EXPECT_EQ(ControlText(page, kPersistenceFileEdit), u"C:\\a bcdefghi_:.!#$%^()'&@}{~-j");
    ASSERT_TRUE(user::ReplaceText(page, kPersistenceFileEdit, std::u16string(300, u'x')));
    EXPECT_EQ(ControlText(page, kPersistenceFileEdit), std::u16string(kMaxPersistenceFileChars, u'x'));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_P(ItemPersistencePageTest, ACheckedBoxWithoutAFileShows2500AndKeepsThePage) {
  ScriptedMessageBoxes boxes;
  Prop().SetDataFile(u"C:\\Data\\Plant.dat");
  const INT_PTR result = RunSheet([&](CPropertySheet& sheet, CPropertyPage& server, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, kPersistenceEnableBox));
    ASSERT_TRUE(user::ReplaceText(page, kPersistenceFileEdit, u""));
    EXPECT_FALSE(sheet.SetActivePage(&server));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());
    EXPECT_EQ(sheet.GetActivePage(), &page);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  for (const MessageBoxRequest& box : boxes.Boxes()) EXPECT_EQ(box.text, kNoFileText);
  EXPECT_FALSE(Prop().IsEnabled());
  EXPECT_EQ(Prop().GetDataFile(), u"C:\\Data\\Plant.dat");
}

TEST_P(ItemPersistencePageTest, AFileAnotherChannelPersistsToInAnyCaseShows2501AndAbortsTheApply) {
  ScriptedMessageBoxes boxes;
  OtherProp().SetDataFile(u"C:\\Data\\Plant.DAT");
  OtherProp().SetEnabled(true);
  Prop().SetDataFile(u"c:\\data\\plant.dat");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& server, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, kPersistenceEnableBox));
    ASSERT_TRUE(sheet.SetActivePage(&server));
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_EQ(sheet.GetActivePage(), &page);
    EXPECT_FALSE(Prop().IsEnabled());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kNotUniqueText);

    // Not when the other channel's persistence is off.
    OtherProp().SetEnabled(false);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(Prop().IsEnabled());
}

TEST_P(ItemPersistencePageTest, ApplyStoresTheSettingsButNotTheNewChannelFlag) {
  // A running channel takes the reload request on its next tick; stopped, the request stays
  // to be seen. The other channel persisting to another file does not count.
  host_->StopChannel(*channel_);
  ScriptedMessageBoxes boxes;
  Prop().SetEnabled(true);
  Prop().SetDataFile(u"C:\\Data\\Old.dat");
  Prop().SetReloadPending(false);
  RunSheet([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kPersistenceFileEdit, u"c:\\data\\OLD.dat"));
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(Prop().IsEnabled());
  EXPECT_EQ(Prop().GetDataFile(), u"c:\\data\\OLD.dat");
  EXPECT_TRUE(Prop().IsReloadPending());
  EXPECT_FALSE(Prop().IsNewChannel());
}

TEST_P(ItemPersistencePageTest, LeavingTheWizardPageStoresTheSettingsAndMarksTheChannelNew) {
  const std::vector<CPropertyPage*> pages = MakePages(true);
  ASSERT_EQ(pages.size(), 1u);
  CPropertyPage before(kServerPageBefore);
  CPropertyPage after(kServerPageAfter);
  CPropertySheet wizard(u"New Channel");
  wizard.SetWizardMode();
  for (CPropertyPage* page : {&before, pages[0], &after}) wizard.AddPage(page);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_TRUE(wizard.SetActivePage(pages[0]));
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(*pages[0], kPersistenceEnableBox));
    ASSERT_TRUE(user::ReplaceText(*pages[0], kPersistenceFileEdit, u"C:\\Data\\Wizard.dat"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &after);
    wizard.EndDialog(ID_WIZFINISH);
  }};
  wizard.DoModal();
  EXPECT_TRUE(Prop().IsEnabled());
  EXPECT_EQ(Prop().GetDataFile(), u"C:\\Data\\Wizard.dat");
  EXPECT_TRUE(Prop().IsNewChannel());
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, ItemPersistencePageTest, ::testing::ValuesIn(kDrivers),
                         [](const auto& info) { return info.param.browse ? "memtags" : "drv_sim_basic"; });

class MemtagsBrowseTest : public ItemPersistencePageTest {};

TEST_P(MemtagsBrowseTest, BrowsePutsTheChosenSaveAsFileIntoTheEdit) {
  ScriptedFileDialogs files{u"/var/plant/Chosen.dat", std::nullopt};
  Prop().SetEnabled(true);
  Prop().SetDataFile(u"C:\\Data\\Plant.dat");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, kPersistenceBrowseButton));
    EXPECT_EQ(ControlText(page, kPersistenceFileEdit), u"/var/plant/Chosen.dat");
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(page, kPersistenceBrowseButton));  // cancelled
    EXPECT_EQ(ControlText(page, kPersistenceFileEdit), u"/var/plant/Chosen.dat");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetDataFile(), u"/var/plant/Chosen.dat");

  const std::vector<FileDialogRequest> requests = files.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const FileDialogRequest& first = requests[0];
  EXPECT_FALSE(first.open);
  EXPECT_EQ(first.title, u"Select Storage Location");
  EXPECT_EQ(first.defaultExtension, u"dat");
  EXPECT_EQ(first.fileName, u"C:\\Data\\Plant.dat");
  EXPECT_EQ(first.initialFolder, u"C:\\Data");
  ASSERT_EQ(first.filters.size(), 2u);
  EXPECT_EQ(first.filters[0].description, u"Data Persistence File (*.DAT)");
  EXPECT_EQ(first.filters[0].pattern, u"*.DAT");
  EXPECT_EQ(first.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR),
            OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
}

INSTANTIATE_TEST_SUITE_P(Memtags, MemtagsBrowseTest, ::testing::Values(kDrivers[1]),
                         [](const auto&) { return std::string("memtags"); });

}  // namespace
}  // namespace nx::dbsim
