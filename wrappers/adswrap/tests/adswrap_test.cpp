// The ADS wrapper in front of a TcAdsDll of the tests' own.
#include "common/contract/ads_api.h"
#include "platform/win/last_error.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace wrapper_tests {
namespace {

using namespace ads;

void OnRouter(LONG) {}
void OnNotification(void*, void*, ULONG) {}

class AdsWrapperTest : public WrapperTest {
 protected:
  template <typename Function, typename... Args>
  void Expect(const char* exportName, Target target, Args... args) {
    ExpectForwarded<Function>(exportName, kTargetNames[target], static_cast<LONG>(100 + target), NX_FAKE_TCADSDLL,
                              args...);
  }
};

TEST_F(AdsWrapperTest, ForwardsEveryExport) {
  UseVendorLibrary(kLibraryName, NX_FAKE_TCADSDLL);
  ASSERT_NE(LoadWrapper(NX_ADSWRAP), nullptr);
  BYTE amsAddress[8] = {};
  BYTE data[16] = {};
  BYTE attributes[16] = {};
  ULONG notification = 0;
  USHORT adsState = 0;
  USHORT deviceState = 0;
  void* const address = amsAddress;
  Expect<PortOpenFunction>("TCADSPORTOPEN", kPortOpen);
  Expect<PortCloseFunction>("TCADSPORTCLOSE", kPortClose);
  Expect<SyncReadReqFunction>("TCADSSYNCREADREQ", kSyncReadReq, address, ULONG{0x4020}, ULONG{12}, ULONG{4},
                              static_cast<void*>(data));
  Expect<SyncWriteReqFunction>("TCADSSYNCWRITEREQ", kSyncWriteReq, address, ULONG{0x4020}, ULONG{12}, ULONG{2},
                               static_cast<void*>(data));
  Expect<SyncReadWriteReqFunction>("TCADSSYNCREADWRITEREQ", kSyncReadWriteReq, address, ULONG{0xF003}, ULONG{0},
                                   ULONG{4}, static_cast<void*>(data), ULONG{9}, static_cast<void*>(attributes));
  Expect<SyncSetTimeoutFunction>("TCADSSYNCSETTIMEOUTQ", kSyncSetTimeout, LONG{5000});
  Expect<RegisterRouterNotificationFunction>("TCADSAMSREGISTERROUTERNOTIFICATIONQ", kRegisterRouterNotification,
                                             &OnRouter);
  Expect<AddDeviceNotificationFunction>("TCADSSYNCADDDEVICENOTIFICATIONREQ", kAddDeviceNotification, address,
                                        ULONG{0x4020}, ULONG{0}, static_cast<void*>(attributes), &OnNotification,
                                        ULONG{77}, &notification);
  Expect<DelDeviceNotificationFunction>("TCADSSYNCDELDEVICENOTIFICATIONREQ", kDelDeviceNotification, address,
                                        ULONG{12345});
  Expect<ReadStateReqFunction>("TCADSSYNCREADSTATEREQ", kReadStateReq, address, &adsState, &deviceState);
}

TEST_F(AdsWrapperTest, WithoutTheLibraryTheWrapperDoesNotLoad) {
  EXPECT_EQ(LoadWrapper(NX_ADSWRAP), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
}

}  // namespace
}  // namespace wrapper_tests
