// Device settings saved by earlier builds load and save again unchanged.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "drivers/dbsim/advsim/sim_device_prop.h"

namespace nx::advsim {
namespace {

// Two passes cover both saved forms. For the defaults the callback returns early and leaves the
// constructor's values; for the changed form it sets a table, 1500 ms and move to first off.
// Changed defaults or values here no longer match the saved files.
TEST(AdvsimSettingsFilesTest, DeviceRecordsOfEarlierBuildsLoadAndSaveUnchanged) {
  for (const bool changed : {false, true}) {
    nx::kit::test::ModelDevice device(u"");
    nx::kit::test::CheckSettingsFiles<CSimDeviceProp>(
        NX_SETTINGS_FILES, changed ? "device_changed" : "device_defaults",
        [&] { return std::make_unique<CSimDeviceProp>(&device); },
        [&](CSimDeviceProp& prop) {
          if (!changed) return;
          prop.SetTableName(u"Plant Data");
          prop.SetInterval(1500);
          prop.SetMoveToFirst(false);
        },
        nx::kit::test::XmlHolds::None);
  }
}

}  // namespace
}  // namespace nx::advsim
