// The device pages driven headless through the module: the pages of each model family, the
// wizard's routes, the settings that keep their value while the device is in use, and the SLC
// slot page with the generic module's dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/pump_until.h"

namespace nx::cipnet::pages {
namespace {

using driver_test::ControlEnabled;
using driver_test::ControlText;
using driver_test::RunPropertySheet;
using driver_test::Show;
using driver_test::WalkPagesWizard;
using driver_test::WizardWalk;
namespace user = nx::ui::user;

constexpr const WCHAR* kPlc5 = u"DH+ Gateway: PLC-5";
constexpr const WCHAR* kCompactLogix = u"CompactLogix 5300";
constexpr const WCHAR* kEniSlcModular = u"ENI: SLC 500 Modular I/O";

// Each test opens a device of one model in the loaded module, makes its pages and drives them as a
// user would. Expectations are then checked against the controls or against the device's stored
// settings.
class CipnetDevicePagesTest : public driver_test::DevicePagesFixture {
 protected:
  CipnetDevicePagesTest() : DevicePagesFixture(NX_CIPNET_MODULE) {}

  // The pages made for a device go before its module is unloaded.
  void Open(const WCHAR* model) {
    pages_.reset();
    OpenDevice(model);
  }

  // The cast is unchecked and relies on the fixture having loaded this driver's module. It needs
  // an open device, so tests call Open first.
  CLogixDeviceProp& Prop() { return *static_cast<CLogixDeviceProp*>(device_->CustomProp()); }

  // The pages of indexes 0 to 6; the routing pages are there only in the wizard.
  std::vector<CPropertyPage*> Pages(bool wizard) {
    // Without this reset the assignment below would build the new pages while the old ones still
    // existed. Pointers from an earlier call are invalid from here on.
    pages_.reset();
    pages_ = driver_test::MakeDevicePages(*host_, *channel_, *device_, wizard);
    return pages_->Pages();
  }

  static std::vector<UINT> Templates(const std::vector<CPropertyPage*>& pages) {
    std::vector<UINT> templates;
    for (CPropertyPage* page : pages) templates.push_back(page->GetTemplateId());
    return templates;
  }

  static std::u16string Row(CPropertyPage& page, int row) {
    // Column 1 holds the module text. A missing list yields an empty string, so the comparison
    // fails instead of the test crashing.
    auto* list = page.GetDlgItemAs<CListCtrl>(kSlotList);
    return list != nullptr ? std::u16string(std::u16string_view(list->GetItemText(row, 1))) : u"";
  }

  // Chooses a module of the sorted module list by its catalogue number.
  static bool ChooseModule(CPropertyPage& page, int module) {
    auto* modules = page.GetDlgItemAs<CListBox>(kModuleList);
    // The list is sorted by name, so the module is found by the catalogue number kept as item
    // data. The null test in the loop condition makes a missing list return false.
    for (int i = 0; modules != nullptr && i < modules->GetCount(); ++i) {
      if (static_cast<int>(modules->GetItemData(i)) == module) return user::ChooseItem(page, kModuleList, i);
    }
    return false;
  }

  std::unique_ptr<driver_test::DriverPages> pages_;
};

TEST_F(CipnetDevicePagesTest, TheSheetOfAPlc5GatewayEnablesOnlyItsPage) {
  Open(kPlc5);
  const std::vector<CPropertyPage*> pages = Pages(false);
  // The sheet has all five pages for a gateway model too: pages that do not apply are disabled,
  // not left out. Positions here are one below the page index, since the entry page is absent.
  EXPECT_EQ(Templates(pages), (std::vector<UINT>{kLogixCommProperty, kLogixOptionsProperty, kLogixDatabaseProperty,
                                                 kGatewayCommProperty, kSlcSlotProperty}));
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    // Positions 0 to 2 are the Logix pages and 4 is the slot page; the gateway page at 3 is
    // checked separately.
    for (const std::size_t i : {0u, 1u, 2u, 4u}) {
      CPropertyPage& page = Show(sheet, pages[i]);
      // Walks every child window, labels included, so a control added to one of these pages is
      // covered without a change here.
      for (CWnd* control = page.GetWindow(GW_CHILD); control; control = control->GetNextWindow()) {
        EXPECT_FALSE(control->IsWindowEnabled()) << page.GetTemplateId() << " control " << control->GetDlgCtrlID();
      }
    }
    CPropertyPage& gateway = Show(sheet, pages[3]);
    EXPECT_TRUE(ControlEnabled(gateway, kPort));
    EXPECT_TRUE(ControlEnabled(gateway, kRequestSize));
    // The page applies to this model, but block writes do not, so a single control on an enabled
    // page can be disabled.
    EXPECT_FALSE(ControlEnabled(gateway, kBlockWrites));
    EXPECT_EQ(ControlText(gateway, kRequestSize), u"232");
    // Closes the sheet without storing, as the test only looks at the controls.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(CipnetDevicePagesTest, TheWizardGoesThroughThePagesOfTheModel) {
  struct Case {
    const WCHAR* model;
    std::vector<UINT> forward;
    std::vector<UINT> backward;
  } cases[] = {
      // The entry page passes on to the model's first page; Back from the server's next page
      // passes the exit page, whose Back leads to the model's last page.
      {kCompactLogix,
       {kEntryWizard, kLogixCommWizard, kLogixOptionsWizard, kLogixDatabaseWizard},
       {kExitWizard, kLogixDatabaseWizard, kLogixOptionsWizard, kLogixCommWizard}},
      {kEniSlcModular,
       {kEntryWizard, kGatewayCommWizard, kSlcSlotWizard},
       {kExitWizard, kSlcSlotWizard, kGatewayCommWizard}},
      {kPlc5, {kEntryWizard, kGatewayCommWizard}, {kExitWizard, kGatewayCommWizard}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model, c.model + std::char_traits<char16_t>::length(c.model)));
    Open(c.model);
    // Each case makes fresh pages for its model. The walk records the template IDs in the order
    // passed, forward and then back.
    const WizardWalk walk = WalkPagesWizard(Pages(true));
    EXPECT_EQ(walk.forward, c.forward);
    EXPECT_EQ(walk.backward, c.backward);
  }
}

TEST_F(CipnetDevicePagesTest, TheWizardStoresWhatItsPagesShow) {
  Open(kCompactLogix);
  // The wizard runs between two pages of the host. Starting from the one before, the test enters
  // the driver's pages through the entry page just as a user would.
  driver_test::RunPagesWizard(Pages(true), [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage&) {
    ASSERT_TRUE(wizard.SetActivePage(&before));
    wizard.PressButton(PSBTN_NEXT);
    // The entry page passes on by a press of its own.
    ASSERT_TRUE(
        nx::sync::testing::PumpMessagesUntil([&] { return wizard.GetActivePage()->GetTemplateId() != kEntryWizard; }));
    CPropertyPage& comm = *wizard.GetActivePage();
    ASSERT_EQ(comm.GetTemplateId(), kLogixCommWizard);
    // The default block size of 120 elements times 32 bits.
    EXPECT_EQ(ControlText(comm, kBitElements), u"3840");
    // Item 7 is 3840 elements, so the count becomes 3840 * 32 = 122880. The count must change on
    // selection, before the page is left.
    ASSERT_TRUE(user::ChooseItem(comm, kArrayBlockSize, 7));
    EXPECT_EQ(ControlText(comm, kBitElements), u"122880");
    // Item 0 is the shortest watchdog the test expects to find stored, 8 seconds.
    ASSERT_TRUE(user::ChooseItem(comm, kWatchdog, 0));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& options = *wizard.GetActivePage();
    ASSERT_EQ(options.GetTemplateId(), kLogixOptionsWizard);
    EXPECT_TRUE(ControlEnabled(options, kProtocol));
    // Item 0 is Symbolic, which differs from the default, so the check after the run proves that
    // the choice was stored.
    ASSERT_TRUE(user::ChooseItem(options, kProtocol, 0));
    ASSERT_TRUE(user::Click(options, kStatistics));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& database = *wizard.GetActivePage();
    ASSERT_EQ(database.GetTemplateId(), kLogixDatabaseWizard);
    // The file field is usable only with the import-from-file method; the click on the radio
    // button has to enable it at once.
    EXPECT_FALSE(ControlEnabled(database, kImportFile));
    ASSERT_TRUE(user::Click(database, kFromFile));
    EXPECT_TRUE(ControlEnabled(database, kImportFile));
    ASSERT_TRUE(user::ReplaceText(database, kImportFile, u"line.l5k"));
    // Leaving the last page is part of the test, since its values have yet to be stored.
    wizard.PressButton(PSBTN_NEXT);
  });
  // Read from the device after the wizard has closed, so these check the settings and not the
  // controls.
  EXPECT_EQ(Prop().GetArrayBlockSize(), 3840);
  EXPECT_EQ(Prop().GetInactivityWatchdog(), 8);
  EXPECT_EQ(Prop().GetProtocolType(), kSymbolic);
  EXPECT_TRUE(Prop().IsPerformanceStatisticsEnabled());
  EXPECT_EQ(Prop().GetImportMethod(), kImportFromFile);
  EXPECT_EQ(Prop().GetImportFileName(), CString(u"line.l5k"));
}

TEST_F(CipnetDevicePagesTest, LockedSettingsWhileTheDeviceIsInUse) {
  Open(kCompactLogix);
  const std::vector<CPropertyPage*> pages = Pages(false);
  ui::ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& comm = Show(sheet, pages[0]);
    EXPECT_TRUE(ControlEnabled(comm, kArrayBlockSize));
    // Changes the block size while that is still allowed, so the page holds an unsaved change when
    // the device comes into use.
    ASSERT_TRUE(user::ChooseItem(comm, kArrayBlockSize, 0));
    // The extra reference is what puts the device in use. The Release at the end of the callback
    // balances it, so the next run starts with a free device.
    device_->AddRef();
    CPropertyPage& options = Show(sheet, pages[1]);  // leaves the comm page with another block size
    EXPECT_FALSE(ControlEnabled(options, kProtocol));
    // The lock applies to single settings: the default type stays editable on the same page where
    // the protocol is disabled.
    EXPECT_TRUE(ControlEnabled(options, kDefaultType));
    CPropertyPage& again = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(again, kArrayBlockSize));
    EXPECT_FALSE(ControlEnabled(again, kWatchdog));
    // The refused change is gone and the stored size is back, which is why the OK below raises no
    // second message.
    EXPECT_EQ(ControlText(again, kArrayBlockSize), u"120");
    ASSERT_TRUE(user::Click(sheet, IDOK));
    device_->Release();
  });
  // One message for the whole run: leaving the page raised it, and OK found nothing left to
  // refuse.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Block request size may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetArrayBlockSize(), 120);

  struct Case {
    std::size_t page;
    UINT list;
    int item;
    std::u16string_view message;
  } cases[] = {
      {0, kWatchdog, 4, u"Inactivity watchdog may not be changed while the driver is processing tags."},
      {1, kProtocol, 2, u"Items on this page may not be changed while the driver is processing tags."},
  };
  // Here the device comes into use while the changed page is still showing, so OK itself has to
  // refuse the change. Each case collects its own messages.
  for (const Case& c : cases) {
    ui::ScriptedMessageBoxes refused;
    RunPropertySheet(Pages(false), [&](CPropertySheet& sheet) {
      // Pages are taken from the sheet, because Pages(false) has just destroyed the ones the
      // earlier vector points to.
      CPropertyPage& page = Show(sheet, sheet.GetPage(static_cast<int>(c.page)));
      ASSERT_TRUE(user::ChooseItem(page, c.list, c.item));
      device_->AddRef();
      ASSERT_TRUE(user::Click(sheet, IDOK));
      device_->Release();
    });
    ASSERT_EQ(refused.Boxes().size(), 1u);
    EXPECT_EQ(refused.Boxes()[0].text, c.message);
  }
  // Both settings keep their defaults, so a refused change leaves nothing behind in the device.
  EXPECT_EQ(Prop().GetInactivityWatchdog(), 32);
  EXPECT_EQ(Prop().GetProtocolType(), kPhysicalNonBlocking);
}

TEST_F(CipnetDevicePagesTest, SlotsTakeCatalogueAndGenericModules) {
  Open(kEniSlcModular);
  const std::vector<CPropertyPage*> pages = Pages(false);
  // Cancel comes first, while the slot is still empty, so any trace it left would show. The same
  // pages serve both runs.
  for (const int answer : {IDCANCEL, IDOK}) {
    std::vector<std::u16string> shown;
    RunPropertySheet(pages, [&](CPropertySheet& sheet) {
      CPropertyPage& slots = Show(sheet, pages[4]);
      EXPECT_EQ(Row(slots, 2), u"<No Module>");
      // The script has to be in place before Add is clicked, because the dialog is modal and the
      // click does not return until it closes.
      ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericInputWords, u"3"));
        ASSERT_TRUE(user::ReplaceText(dialog, kGenericOutputWords, u"5"));
        ASSERT_TRUE(user::Click(dialog, answer));
      }};
      // Add works on the selected slot, so the row is chosen before the module.
      ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 2));
      ASSERT_TRUE(ChooseModule(slots, pccc::kGenericModule));
      ASSERT_TRUE(user::Click(slots, kAddModule));
      // Copied out here because the recorder ends with this callback, while the check follows
      // after the sheet has closed.
      shown = dialogs.Shown();
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Generic Module"});
    // With OK the slot holds the generic module's number 62 and the typed counts, 3 in and 5 out.
    // Cancel leaves it equal to a default slot.
    EXPECT_EQ(Prop().GetSlotTable()[2], answer == IDOK ? (pccc::SlcSlot{62, 3, 5}) : pccc::SlcSlot{});
  }
  // New pages are made, so the row text below comes from the stored settings and not from the
  // controls of the previous run.
  RunPropertySheet(Pages(false), [&](CPropertySheet& sheet) {
    CPropertyPage& slots = Show(sheet, sheet.GetPage(4));
    EXPECT_EQ(Row(slots, 2), u"Generic (Input words: 3, Output words: 5)");
    ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 2));
    ASSERT_TRUE(user::Click(slots, kRemoveModule));
    EXPECT_EQ(Row(slots, 2), u"<No Module>");
    ASSERT_TRUE(user::ClickListItem(slots, kSlotList, 0));
    // A catalogue module brings its own word counts: number 39 is stored with 4 input words and no
    // output words, and no dialog is scripted for it.
    ASSERT_TRUE(ChooseModule(slots, 39));
    ASSERT_TRUE(user::Click(slots, kAddModule));
    EXPECT_EQ(Row(slots, 0), u"1746-NI4 4 Ch Analog Input");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // A removed module is stored as number 255 with both counts at zero.
  EXPECT_EQ(Prop().GetSlotTable()[2], (pccc::SlcSlot{255, 0, 0}));
  EXPECT_EQ(Prop().GetSlotTable()[0], (pccc::SlcSlot{39, 4, 0}));
}

// Under the ID field each model family says what its ID takes; the example it gives is an ID
// the driver takes for that model, and a plain address is one the Logix models refuse.
TEST_F(CipnetDevicePagesTest, TheIdHintOfEachModelFamilyGivesAnIdTheModelTakes) {
  struct Case {
    const WCHAR* model;
    const char16_t* example;
  };
  const Case cases[] = {{u"ControlLogix 5500", u"10.78.0.2,1,0"},
                        {kCompactLogix, u"10.78.0.2,1,[4,2,10.1.1.2,1],0"},
                        {kPlc5, u"10.78.0.2,1,2.A.7"},
                        {u"ControlNet Gateway: PLC-5C", u"10.78.0.2,1,2.A.7"},
                        {u"MicroLogix 1400", u"10.78.0.2"},
                        {kEniSlcModular, u"10.78.0.2"},
                        {u"ENI: ControlLogix 5500", u"10.78.0.2"}};
  // Opening any model will do: it loads the module, and the calls below name the model they ask
  // about.
  Open(kCompactLogix);
  using Describe = int (*)(const WCHAR*, const WCHAR*, CString&, CString&);
  // The lookup returns an untyped address, so the Describe type must match the exported function
  // exactly; the compiler cannot check it.
  const auto describe = reinterpret_cast<Describe>(GetProcAddress(host_->Module(), "fn_DescribeDeviceId"));
  ASSERT_NE(describe, nullptr);
  for (const Case& c : cases) {
    CString target;
    CString hint;
    ASSERT_EQ(describe(c.model, u"10.78.0.2", target, hint), 1) << text::Utf16ToUtf8(c.model);
    EXPECT_EQ(target, CString()) << "the hint names no target";
    // The example must appear word for word in the hint, so rewording a hint around it is fine but
    // changing the example means changing the table too.
    EXPECT_NE(std::u16string(static_cast<const WCHAR*>(hint)).find(c.example), std::u16string::npos)
        << text::Utf16ToUtf8(static_cast<const WCHAR*>(hint));
    CString id(c.example);
    // The same example then goes through the driver's own check, which keeps the hint and the
    // validation from drifting apart.
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(nullptr, c.model, id, nullptr), 1) << text::Utf16ToUtf8(c.example);
  }
  // The same plain address is valid for three models in the table, so the refusal depends on the
  // model and not on the form of the address.
  CString plain(u"10.78.0.2");
  EXPECT_EQ(host_->Entry().IsDeviceIDValid(nullptr, u"ControlLogix 5500", plain, nullptr), 0);
}

}  // namespace
}  // namespace nx::cipnet::pages
