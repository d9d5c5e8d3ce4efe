// The functions of the ADS library "TcAdsDll.dll", on this process's one ADS client. The
// notifications and the read of the device state are not served: they answer "service not
// supported".
#include <type_traits>

#include "common/contract/ads_api.h"
#include "drivers/twincat_optilogic/common/tcads/ads_client.h"

#define TCADS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One client for the whole process: every caller of these exports shares its port count,
// connections and time-out.
nx::tcads::AdsClient g_client;

constexpr LONG kNotSupported = static_cast<LONG>(nx::ads::kErrorServiceNotSupported);

}  // namespace

// Unlike the other calls, the result is a port number and not an error code, so 0 does not mean
// success here.
TCADS_EXPORT LONG AdsPortOpen() { return g_client.PortOpen(); }
TCADS_EXPORT LONG AdsPortClose() { return g_client.PortClose(); }
TCADS_EXPORT LONG AdsSyncReadReq(void* address, ULONG group, ULONG offset, ULONG length, void* data) {
  return g_client.Read(address, group, offset, length, data);
}
// The contract passes `data` as a plain pointer, but the client takes it as const: a write does
// not change the caller's buffer.
TCADS_EXPORT LONG AdsSyncWriteReq(void* address, ULONG group, ULONG offset, ULONG length, void* data) {
  return g_client.Write(address, group, offset, length, data);
}
TCADS_EXPORT LONG AdsSyncReadWriteReq(void* address, ULONG group, ULONG offset, ULONG readLength, void* readData,
                                      ULONG writeLength, void* writeData) {
  return g_client.ReadWrite(address, group, offset, readLength, readData, writeLength, writeData);
}
TCADS_EXPORT LONG AdsSyncSetTimeout(LONG milliseconds) { return g_client.SetTimeout(milliseconds); }
// The callback is dropped and will never be called; the error code is how the caller learns that.
TCADS_EXPORT LONG AdsAmsRegisterRouterNotification(ads::RouterCallback) { return kNotSupported; }
// The handle behind the last pointer is left unwritten, so a caller must not use it after this
// result.
TCADS_EXPORT LONG AdsSyncAddDeviceNotificationReq(void*, ULONG, ULONG, void*, ads::NotificationCallback, ULONG,
                                                  ULONG*) {
  return kNotSupported;
}
TCADS_EXPORT LONG AdsSyncDelDeviceNotificationReq(void*, ULONG) { return kNotSupported; }
// Neither state is written, and null pointers are accepted because none is looked at.
TCADS_EXPORT LONG AdsSyncReadStateReq(void*, USHORT*, USHORT*) { return kNotSupported; }

// Callers reach these functions through the contract's pointer types, where a differing parameter
// would go unnoticed until the call. The assertions turn such a difference into a build error, so
// a signature and its contract type have to change together.
static_assert(std::is_same_v<decltype(&AdsPortOpen), ads::PortOpenFunction>);
static_assert(std::is_same_v<decltype(&AdsPortClose), ads::PortCloseFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncReadReq), ads::SyncReadReqFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncWriteReq), ads::SyncWriteReqFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncReadWriteReq), ads::SyncReadWriteReqFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncSetTimeout), ads::SyncSetTimeoutFunction>);
static_assert(std::is_same_v<decltype(&AdsAmsRegisterRouterNotification), ads::RegisterRouterNotificationFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncAddDeviceNotificationReq), ads::AddDeviceNotificationFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncDelDeviceNotificationReq), ads::DelDeviceNotificationFunction>);
static_assert(std::is_same_v<decltype(&AdsSyncReadStateReq), ads::ReadStateReqFunction>);
