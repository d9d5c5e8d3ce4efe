// The ADS wrapper's exports and its entry, which binds TcAdsDll.
#include <type_traits>

#include "common/contract/ads_api.h"
#include "wrappers/wrapper_support/vendor_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

namespace {

CVendorLibrary g_tcAds;

}  // namespace

NX_WRAPPER_EXPORT LONG TCADSPORTOPEN() { return g_tcAds.Call<LONG>(ads::kPortOpen); }
NX_WRAPPER_EXPORT LONG TCADSPORTCLOSE() { return g_tcAds.Call<LONG>(ads::kPortClose); }
NX_WRAPPER_EXPORT LONG TCADSSYNCREADREQ(void* address, ULONG group, ULONG offset, ULONG length, void* data) {
  return g_tcAds.Call<LONG>(ads::kSyncReadReq, address, group, offset, length, data);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCWRITEREQ(void* address, ULONG group, ULONG offset, ULONG length, void* data) {
  return g_tcAds.Call<LONG>(ads::kSyncWriteReq, address, group, offset, length, data);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCREADWRITEREQ(void* address, ULONG group, ULONG offset, ULONG readLength, void* readData,
                                             ULONG writeLength, void* writeData) {
  return g_tcAds.Call<LONG>(ads::kSyncReadWriteReq, address, group, offset, readLength, readData, writeLength,
                            writeData);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCSETTIMEOUTQ(LONG milliseconds) {
  return g_tcAds.Call<LONG>(ads::kSyncSetTimeout, milliseconds);
}
NX_WRAPPER_EXPORT LONG TCADSAMSREGISTERROUTERNOTIFICATIONQ(ads::RouterCallback callback) {
  return g_tcAds.Call<LONG>(ads::kRegisterRouterNotification, callback);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCADDDEVICENOTIFICATIONREQ(void* address, ULONG group, ULONG offset, void* attributes,
                                                         ads::NotificationCallback callback, ULONG user,
                                                         ULONG* notification) {
  return g_tcAds.Call<LONG>(ads::kAddDeviceNotification, address, group, offset, attributes, callback, user,
                            notification);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCDELDEVICENOTIFICATIONREQ(void* address, ULONG notification) {
  return g_tcAds.Call<LONG>(ads::kDelDeviceNotification, address, notification);
}
NX_WRAPPER_EXPORT LONG TCADSSYNCREADSTATEREQ(void* address, USHORT* adsState, USHORT* deviceState) {
  return g_tcAds.Call<LONG>(ads::kReadStateReq, address, adsState, deviceState);
}

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return VendorWrapperMain(g_tcAds, reason, ads::kLibraryName, ads::kTargetNames);
}

static_assert(std::is_same_v<decltype(&TCADSPORTOPEN), ads::PortOpenFunction>);
static_assert(std::is_same_v<decltype(&TCADSPORTCLOSE), ads::PortCloseFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCREADREQ), ads::SyncReadReqFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCWRITEREQ), ads::SyncWriteReqFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCREADWRITEREQ), ads::SyncReadWriteReqFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCSETTIMEOUTQ), ads::SyncSetTimeoutFunction>);
static_assert(std::is_same_v<decltype(&TCADSAMSREGISTERROUTERNOTIFICATIONQ), ads::RegisterRouterNotificationFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCADDDEVICENOTIFICATIONREQ), ads::AddDeviceNotificationFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCDELDEVICENOTIFICATIONREQ), ads::DelDeviceNotificationFunction>);
static_assert(std::is_same_v<decltype(&TCADSSYNCREADSTATEREQ), ads::ReadStateReqFunction>);
