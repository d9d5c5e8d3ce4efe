// Channel settings saved by earlier builds, in both project formats, load and save again
// unchanged.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "drivers/dbsim/sim_common/channel_prop.h"

namespace nx::dbsim {
namespace {

TEST(SimSettingsFilesTest, ChannelRecordsAndXmlOfEarlierBuildsLoadAndSaveUnchanged) {
  for (const bool changed : {false, true}) {
    nx::kit::test::CheckSettingsFiles<CSimulatorChannelProp>(
        NX_SETTINGS_FILES, changed ? "channel_changed" : "channel_defaults",
        [] { return std::make_unique<CSimulatorChannelProp>(nullptr, u"/x/projects/SimDriverState.dat"); },
        [&](CSimulatorChannelProp& prop) {
          if (!changed) return;
          prop.SetEnabled(true);
          prop.SetDataFile(u"/plant/state files/line 2.dat");
        });
  }
}

}  // namespace
}  // namespace nx::dbsim
