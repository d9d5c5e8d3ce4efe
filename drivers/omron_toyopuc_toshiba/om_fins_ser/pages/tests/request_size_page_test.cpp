// The module's request-size page, driven headless by control ID as the server's sheet and
// wizard ask for it: the five sizes, what the wizard and OK store, and the size held while the
// device is in use (2011 for a change tried anyway).
#include <gtest/gtest.h>

#include <vector>

#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/files/memory_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::omron::serial_pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class FinsSerPagesTest : public DevicePagesFixture {
 protected:
  FinsSerPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"CS1"); }
  // The request size as the settings object saves it: after the record's reserved word and
  // version.
  int RequestSize() {
    CMemFile file;
    EXPECT_EQ(device_->CustomProp()->Save(&file), 1);
    const std::vector<BYTE> record = file.Detach();
    return record.size() < 6 ? -1 : record[4] | record[5] << 8;
  }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(FinsSerPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kRequestSizeProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kRequestSizeWizard});
}

TEST_F(FinsSerPagesTest, TheWizardStoresTheSizeChosen) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kRequestSize), u"512");
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 0));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kRequestSizeWizard});
  EXPECT_EQ(RequestSize(), 32);
}

TEST_F(FinsSerPagesTest, TheSheetStoresOnOkAndNothingOnCancel) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 2));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(RequestSize(), 512);
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 3));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(RequestSize(), 256);
}

TEST_F(FinsSerPagesTest, InUseTheRequestSizeStays) {
  device_->AddRef();
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kRequestSize));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(RequestSize(), 512);
  device_->Release();
}

}  // namespace
}  // namespace nx::omron::serial_pages
