// The exports of the Modbus Plus wrapper "memobus_netlib_shim.edl", which forward to the
// adapter vendor's netlib library (the function of the same name) and return its result
// unchanged: 0 for success, except NCB_OPEN, which gives a path handle (null = failure).
// NCB_SET_SW_INTERRUPT does not reach the library and answers 0. Arguments the system does
// not use are values of the library's own, passed on as they come (ULONG_PTR).
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace netlib {

using Handle = void*;  // an open path of the adapter

using ResetFunction = int (*)(ULONG_PTR adapter);
using Sa85OffFunction = int (*)(ULONG_PTR adapter);
using StatusFunction = int (*)(ULONG_PTR adapter, void* status);
using SendFunction = int (*)(Handle path, USHORT length, const void* frame, int seconds);
using ReceiveWaitFunction = int (*)(Handle path, void* buffer, int seconds);
using OpenFunction = Handle (*)(const char* path, int adapter);
using ReceiveFunction = int (*)(Handle path, void* buffer);
using CloseFunction = int (*)(Handle path);
using SendDatagramFunction = int (*)(Handle path, ULONG_PTR route, USHORT length, const void* data, int seconds);
using ReceiveDatagramFunction = int (*)(Handle path, ULONG_PTR route, USHORT* length, void* data, int seconds);
using CancelFunction = int (*)(Handle path);
using SetSlaveLoginFunction = int (*)(Handle path, ULONG_PTR login);
using SetSwInterruptFunction = int (*)();

// The library's functions, in binding order.
enum Target : std::size_t {
  kReset,
  kSa85Off,
  kStatus,
  kSend,
  kReceiveWait,
  kOpen,
  kReceive,
  kClose,
  kSendDatagram,
  kReceiveDatagram,
  kCancel,
  kSetSlaveLogin,
  kTargetCount,
};

inline constexpr const char* kTargetNames[kTargetCount] = {
    "NCB_RESET",  "NCB_SA85OFF",         "NCB_STATUS", "NCB_SEND",          "NCB_RECEIVE_WAIT",
    "NCB_OPEN",   "NCB_RECEIVE",         "NCB_CLOSE",  "NCB_SEND_DATAGRAM", "NCB_RECEIVE_DATAGRAM",
    "NCB_CANCEL", "NCB_SET_SLAVE_LOGIN",
};

inline constexpr char16_t kLibraryName[] = u"netlib";

}  // namespace netlib
