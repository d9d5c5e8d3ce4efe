// The system monitor's device pages as the module makes them: the wizard's way through Import
// and Settings, QuerySize kept within 1 to 100, and the counters picked through the Import
// page's browse dialog kept for tag generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_messages.h"

namespace nx::sysmon::pages {
namespace {

using nx::driver_test::ControlText;

// Each test gets the built module loaded through the shared fixture and one device of the model
// "N/A", opened before the test body runs. The tests drive the pages as dialogs and then read the
// result straight from the device's settings.
class SysMonDevicePages : public nx::driver_test::DevicePagesFixture {
 protected:
  SysMonDevicePages() : DevicePagesFixture(NX_SYSMON_MODULE) {}
  void SetUp() override { OpenDevice(u"N/A"); }
  // The cast is unchecked, so it relies on the opened device carrying this module's own settings
  // class.
  CSysMonDeviceProp& Prop() { return *static_cast<CSysMonDeviceProp*>(device_->CustomProp()); }
};

TEST_F(SysMonDevicePages, TheWizardGoesThroughImportAndSettings) {
  const nx::driver_test::WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kImportWizard, kSettingsWizard}));
  // Going back must visit the same two pages in reverse, so both vectors change together when a
  // page is added.
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kSettingsWizard, kImportWizard}));
  // The tests below depend on this order and count: pages[0] is Import and pages[1] is Settings.
  EXPECT_EQ(MakeDevicePages(false).size(), 2u);
}

TEST_F(SysMonDevicePages, QuerySizeIsKeptWithinOneToAHundred) {
  Prop().SetQuerySize(30);
  // One OK for each refused value.
  nx::ui::ScriptedMessageBoxes boxes{IDOK, IDOK};
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = nx::driver_test::Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(settings, kQuerySizeEdit), u"30");
    // The nearest values outside the range at either end. Apply must leave the stored 30 alone
    // both times.
    for (const WCHAR* refused : {u"0", u"101"}) {
      settings.SetDlgItemText(static_cast<int>(kQuerySizeEdit), refused);
      sheet.PressButton(PSBTN_APPLYNOW);
      EXPECT_EQ(Prop().QuerySize(), 30);
    }
    settings.SetDlgItemText(static_cast<int>(kQuerySizeEdit), u"7");
    sheet.PressButton(PSBTN_APPLYNOW);
    // Cancel does not undo the 7, because Apply has already stored it.
    sheet.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(boxes.Boxes().size(), 2u) << "the range check refuses 0 and 101";
  EXPECT_EQ(Prop().QuerySize(), 7);
}

TEST_F(SysMonDevicePages, CountersPickedThroughImportWaitForGeneration) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& import = nx::driver_test::Show(sheet, pages[0]);
    // The objects come in the order of their names: LogicalDisk, then Memory.
    nx::ui::ScriptedDialogs browse{[&](CWnd& dialog) {
      CWnd* tree = dialog.GetDlgItem(static_cast<int>(kTree));
      const auto next = [&](LPARAM item, WPARAM how) { return tree->SendMessage(TVM_GETNEXTITEM, how, item); };
      const LPARAM root = next(0, TVGN_ROOT);
      tree->SendMessage(TVM_EXPAND, TVE_EXPAND, root);
      // The first child of the root is LogicalDisk and its next sibling is Memory, so a new object
      // sorting before Memory would shift this pick.
      const LPARAM memory = next(next(root, TVGN_CHILD), TVGN_NEXT);
      tree->SendMessage(TVM_SELECTITEM, TVGN_CARET, memory);
      dialog.GetDlgItem(static_cast<int>(kAddButton))->SendMessage(BM_CLICK);
      dialog.SendMessage(WM_COMMAND, IDOK);
    }};
    import.GetDlgItem(static_cast<int>(kSelectItemsButton))->SendMessage(BM_CLICK);
    sheet.EndDialog(IDOK);
  });
  EXPECT_TRUE(Prop().IsGenerationPending());
  const ImportItems picked = Prop().TakeImportItems();
  // Add on the object picks its counters together, hence more than one. The rfind from position 0
  // tests for a prefix.
  ASSERT_GT(picked.Count(), 1u);
  for (const ImportItem& item : picked.Items()) EXPECT_EQ(std::u16string(item.path).rfind(u"Memory\\", 0), 0u);
}

}  // namespace
}  // namespace nx::sysmon::pages
