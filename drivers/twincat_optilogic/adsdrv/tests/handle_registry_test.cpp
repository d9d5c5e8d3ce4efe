// The handle release registry on its own, with the real ADS wrapper and the TcAdsDll stand-in
// behind it, against the simulated controller: the cases no tag of the module reaches, a
// handle registered twice and more handles pending than one request carries.
#include "drivers/twincat_optilogic/adsdrv/transport/handle_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include "common/contract/device.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/temp_folder.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::adsdrv {
namespace {

using nx::ads::kGroupReleaseSymbolHandle;
using nx::ads::kGroupSumWrite;

// A device of the simulated controller's Net ID, without ADS settings of its own.
class ControllerDevice final : public CDevice {
 public:
  ControllerDevice() : CDevice(false, kDeviceRecordVersion) {}
  const WCHAR* GetStringId() override { return u"5.12.34.56.1.1"; }
};

class HandleRegistryTest : public wrapper_tests::WrapperTest {
 protected:
  HandleRegistryTest() {
    UseVendorLibrary(u"TcAdsDll", NX_TCADSDLL);
    const std::string route = "5.12.34.56.1.1=127.0.0.1:" + std::to_string(server.Port());
    driver_test::SetHostString(u"ADS", u"Routes", std::u16string(route.begin(), route.end()));
    driver_test::SetHostString(u"ADS", u"Local Net ID", u"127.0.0.1.1.1");
    std::filesystem::create_symlink(NX_ADSWRAP, folder.Os("adswrap.edl"));
    library.emplace(folder.Wide(""));
  }

  // A tag of the device holding `handle`, as a tag that was read by handle.
  const CScanTag& Tag(std::uint32_t handle) {
    CScanTag& record = records.emplace_back();
    record.device = &device;
    AdsTagFields fields;
    fields.symbolHandle = static_cast<std::int32_t>(handle);
    SetTagFields(record, fields);
    return record;
  }

  sim::ads::AdsTarget target{{{5, 12, 34, 56, 1, 1}, 801}};
  sim::Simulator simulator{target};
  sim::TcpServer server{simulator};
  TempFolder folder;
  std::optional<CAdsLibrary> library;
  ControllerDevice device;
  std::list<CScanTag> records;
};

TEST_F(HandleRegistryTest, AHandleRegisteredTwiceGoesOutTwice) {
  ASSERT_TRUE(library->IsLoaded());
  CAdsHandleRegistry registry(*library);
  const CScanTag& tag = Tag(0x1234);
  registry.Register(tag);
  registry.Register(tag);
  registry.Register(Tag(0x1235));
  registry.FlushAll();
  EXPECT_EQ(target.Requests(kGroupSumWrite), 1u);
  EXPECT_EQ(target.SubRequests(kGroupReleaseSymbolHandle), 3u);
}

TEST_F(HandleRegistryTest, MoreHandlesThanOneRequestCarriesGoInSeveral) {
  ASSERT_TRUE(library->IsLoaded());
  CAdsHandleRegistry registry(*library);
  // The device has no ADS settings to count its registrations, so none falls due before the stop.
  for (std::uint32_t handle = 0; handle < 2 * CAdsHandleRegistry::kBatch + 1; ++handle) registry.Register(Tag(handle));
  EXPECT_EQ(target.Requests(kGroupSumWrite), 0u);
  registry.FlushAll();
  EXPECT_EQ(target.Requests(kGroupSumWrite), 3u);
  EXPECT_EQ(target.SubRequests(kGroupReleaseSymbolHandle), 2 * CAdsHandleRegistry::kBatch + 1);
}

}  // namespace
}  // namespace nx::adsdrv
