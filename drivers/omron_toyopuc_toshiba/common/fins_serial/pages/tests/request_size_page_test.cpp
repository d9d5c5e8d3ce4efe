// The request-size page of both serial FINS modules, driven headless by control ID as the
// server's sheet and wizard ask for it: the driver's sizes, what the wizard and OK store, and
// the size held while the device is in use.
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

struct PageCase {
  const char* name;
  const WCHAR* module;
  std::vector<int> sizes;  // as the list shows them; the last is the default
};

class FinsSerialPagesTest : public DevicePagesFixture, public ::testing::WithParamInterface<PageCase> {
 protected:
  FinsSerialPagesTest() : DevicePagesFixture(GetParam().module) {}
  void SetUp() override { OpenDevice(u"CS1"); }
  // The request size as the settings object saves it: after the record's reserved word and
  // version.
  int RequestSize() {
    CMemFile file;
    EXPECT_EQ(device_->CustomProp()->Save(&file), 1);
    const std::vector<BYTE> record = file.Detach();
    return record.size() < 6 ? -1 : record[4] | record[5] << 8;
  }
  int Default() const { return GetParam().sizes.back(); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_P(FinsSerialPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kRequestSizeProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kRequestSizeWizard});
}

TEST_P(FinsSerialPagesTest, TheWizardShowsTheDefaultAndStoresTheSizeChosen) {
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kRequestSize), std::u16string(u"") + (Default() == 512 ? u"512" : u"128"));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 0));
    // The server's pages around the driver's, wherever the server's wizard keeps them.
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(kServerPageAfter));
    EXPECT_EQ(page.OnWizardBack(), static_cast<LRESULT>(kServerPageBefore));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kRequestSizeWizard});
  EXPECT_EQ(RequestSize(), GetParam().sizes.front());
}

TEST_P(FinsSerialPagesTest, TheSheetStoresOnOkAndNothingOnCancel) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 0));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(RequestSize(), Default());
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(RequestSize(), GetParam().sizes.at(1));
  // The list holds the driver's sizes and no more.
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(user::ChooseItem(page, static_cast<int>(kRequestSize), static_cast<int>(GetParam().sizes.size())));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_P(FinsSerialPagesTest, InUseTheRequestSizeStays) {
  device_->AddRef();
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kRequestSize));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(RequestSize(), Default());
  device_->Release();
}

INSTANTIATE_TEST_SUITE_P(Drivers, FinsSerialPagesTest,
                         ::testing::Values(PageCase{"HostLink", FINS_SER_MODULE, {32, 64, 128, 256, 512}},
                                           PageCase{"Toolbus", TOOLBUS_MODULE, {32, 64, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nx::omron::serial_pages
