// The exports of the ADS wrapper "adswrap.edl", which forward to the TwinCAT ADS library
// TcAdsDll and return its 32-bit result unchanged (0 or an ADS error code). AMS addresses,
// notification attributes and headers are the library's structures, passed by address.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace ads {

using RouterCallback = void (*)(LONG state);
using NotificationCallback = void (*)(void* address, void* header, ULONG user);

using PortOpenFunction = LONG (*)();
using PortCloseFunction = LONG (*)();
using SyncReadReqFunction = LONG (*)(void* address, ULONG group, ULONG offset, ULONG length, void* data);
using SyncWriteReqFunction = LONG (*)(void* address, ULONG group, ULONG offset, ULONG length, void* data);
using SyncReadWriteReqFunction = LONG (*)(void* address, ULONG group, ULONG offset, ULONG readLength, void* readData,
                                          ULONG writeLength, void* writeData);
using SyncSetTimeoutFunction = LONG (*)(LONG milliseconds);
using RegisterRouterNotificationFunction = LONG (*)(RouterCallback callback);
using AddDeviceNotificationFunction = LONG (*)(void* address, ULONG group, ULONG offset, void* attributes,
                                               NotificationCallback callback, ULONG user, ULONG* notification);
using DelDeviceNotificationFunction = LONG (*)(void* address, ULONG notification);
using ReadStateReqFunction = LONG (*)(void* address, USHORT* adsState, USHORT* deviceState);

// The library's functions, in binding order.
enum Target : std::size_t {
  kPortOpen,
  kPortClose,
  kSyncReadReq,
  kSyncWriteReq,
  kSyncReadWriteReq,
  kSyncSetTimeout,
  kRegisterRouterNotification,
  kAddDeviceNotification,
  kDelDeviceNotification,
  kReadStateReq,
  kTargetCount,
};

inline constexpr const char* kTargetNames[kTargetCount] = {
    "AdsPortOpen",
    "AdsPortClose",
    "AdsSyncReadReq",
    "AdsSyncWriteReq",
    "AdsSyncReadWriteReq",
    "AdsSyncSetTimeout",
    "AdsAmsRegisterRouterNotification",
    "AdsSyncAddDeviceNotificationReq",
    "AdsSyncDelDeviceNotificationReq",
    "AdsSyncReadStateReq",
};

inline constexpr char16_t kLibraryName[] = u"TcAdsDll";

}  // namespace ads
