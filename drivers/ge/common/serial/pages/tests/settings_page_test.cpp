// The GE serial drivers' "Variable Import Settings" page, driven headless by control ID through
// the SNP module as the server's sheet and wizard ask for it: its templates, what the wizard
// and OK store, and the import file's kind that follows the name.
#include "drivers/ge/common/serial/pages/settings_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::ge::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a device in the driver module under test and gives the tests its settings object, so they
// can compare what the page shows with what it stored.
class GeSerialPagesTest : public DevicePagesFixture {
 protected:
  GeSerialPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"9030 - 341"); }
  // The cast is unchecked and relies on the module making a CGeSerialDeviceProp for its devices.
  CGeSerialDeviceProp& Prop() { return *static_cast<CGeSerialDeviceProp*>(device_->CustomProp()); }
  // Runs the property sheet with a script that acts as the user. The page is shown before the
  // script gets it, and a sheet with another number of pages fails before the script starts.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST(GeSerialImportFileType, FollowsTheNameWithoutCase) {
  struct Case {
    const char16_t* name;
    int type;
  };
  // "plant.snf.csv" shows that SNF is looked for first, and "*.*" that a name with neither
  // extension counts as TXT.
  const Case cases[] = {{u"C:\\Proj\\Plant.csv", 2}, {u"Plant.txt", 1}, {u"PLANT.SNF", 0},
                        {u"plant.snf.csv", 0},       {u"*.*", 1},       {u"a.Csv", 2}};
  // A failure prints the name's length as its label, such as 13 for "plant.snf.csv".
  for (const Case& c : cases) EXPECT_EQ(ImportFileTypeOf(c.name), c.type) << std::u16string(c.name).size();
}

TEST_F(GeSerialPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportSheet});
  // The second call has to replace the sheet's page, since the list is expected to hold the
  // wizard's template alone.
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportWizard});
}

TEST_F(GeSerialPagesTest, TheWizardStoresTheFileItsKindAndTheDescriptionsWhenItGoesOn) {
  // The first two checks read the defaults of a new device. The click then turns the check box
  // off, so a stored false shows that the page's value arrived and not the default.
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kFileEdit), u"*.snf");
    EXPECT_TRUE(ControlChecked(page, kDescriptionsCheck));
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"C:\\Proj\\Plant.csv");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDescriptionsCheck)));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kImportWizard});
  EXPECT_EQ(std::u16string(std::u16string_view(Prop().GetVariableImportFile())), u"C:\\Proj\\Plant.csv");
  // Nothing on the page was set to 2: the kind follows from ".csv" in the typed name.
  EXPECT_EQ(Prop().GetVariableImportFileType(), 2);
  EXPECT_FALSE(Prop().GetDisplayDescriptions());
}

TEST_F(GeSerialPagesTest, TheSheetStoresOnOkAndNothingOnCancel) {
  // Cancel is tried first, while the device still has its defaults. Had the sheet stored
  // "Plant.txt", the kind would be 1 and not 0.
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"Plant.txt");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Prop().GetVariableImportFileType(), 0);
  // The same entry again, now closed with OK, so the button is the one difference between the two
  // runs.
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"Plant.txt");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetVariableImportFileType(), 1);
  EXPECT_EQ(std::u16string(std::u16string_view(Prop().GetVariableImportFile())), u"Plant.txt");
}

}  // namespace
}  // namespace nx::ge::pages
