// The fixture the MELSEC Ethernet drivers' device page tests share: the device's settings as
// they are saved, and the new-device wizard walked with each page's choices made the first
// time it shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/files/memory_file.h"

namespace nx::mitsubishi {

class MelsecPagesTest : public driver_test::DevicePagesFixture {
 protected:
  using DevicePagesFixture::DevicePagesFixture;

  // The device's settings record as saved, its header first.
  std::vector<BYTE> Saved() {
    CMemFile file;
    EXPECT_EQ(device_->CustomProp()->Save(&file), 1);
    return file.Detach();
  }

  // The walk comes back to the pages: what `choose` chose the first time a page showed stays.
  driver_test::WizardWalk WalkChoosingOnce(const std::function<void(CPropertyPage&)>& choose) {
    std::vector<UINT> seen;
    return WalkDeviceWizard([&](CPropertyPage& page) {
      const bool first = std::count(seen.begin(), seen.end(), page.GetTemplateId()) == 0;
      seen.push_back(page.GetTemplateId());
      if (first) choose(page);
    });
  }
};

}  // namespace nx::mitsubishi
