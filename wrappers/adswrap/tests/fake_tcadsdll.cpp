// A TcAdsDll of the tests' own: every function records its call and answers its place in
// the wrapper's binding order plus 100.
#include "common/contract/ads_api.h"
#include "platform/win/types.h"
#include "tests/sim/stand_in.h"

using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT LONG AdsPortOpen() { return Answer<LONG>("AdsPortOpen", 100); }
NX_STAND_IN_EXPORT LONG AdsPortClose() { return Answer<LONG>("AdsPortClose", 101); }
NX_STAND_IN_EXPORT LONG AdsSyncReadReq(void* a, ULONG b, ULONG c, ULONG d, void* e) {
  return Answer<LONG>("AdsSyncReadReq", 102, a, b, c, d, e);
}
NX_STAND_IN_EXPORT LONG AdsSyncWriteReq(void* a, ULONG b, ULONG c, ULONG d, void* e) {
  return Answer<LONG>("AdsSyncWriteReq", 103, a, b, c, d, e);
}
NX_STAND_IN_EXPORT LONG AdsSyncReadWriteReq(void* a, ULONG b, ULONG c, ULONG d, void* e, ULONG f, void* g) {
  return Answer<LONG>("AdsSyncReadWriteReq", 104, a, b, c, d, e, f, g);
}
NX_STAND_IN_EXPORT LONG AdsSyncSetTimeout(LONG a) { return Answer<LONG>("AdsSyncSetTimeout", 105, a); }
NX_STAND_IN_EXPORT LONG AdsAmsRegisterRouterNotification(ads::RouterCallback a) {
  return Answer<LONG>("AdsAmsRegisterRouterNotification", 106, a);
}
NX_STAND_IN_EXPORT LONG AdsSyncAddDeviceNotificationReq(void* a, ULONG b, ULONG c, void* d, ads::NotificationCallback e,
                                                        ULONG f, ULONG* g) {
  return Answer<LONG>("AdsSyncAddDeviceNotificationReq", 107, a, b, c, d, e, f, g);
}
NX_STAND_IN_EXPORT LONG AdsSyncDelDeviceNotificationReq(void* a, ULONG b) {
  return Answer<LONG>("AdsSyncDelDeviceNotificationReq", 108, a, b);
}
NX_STAND_IN_EXPORT LONG AdsSyncReadStateReq(void* a, USHORT* b, USHORT* c) {
  return Answer<LONG>("AdsSyncReadStateReq", 109, a, b, c);
}
