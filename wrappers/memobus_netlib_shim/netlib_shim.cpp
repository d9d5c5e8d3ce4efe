// The Modbus Plus wrapper's exports and its entry, which binds netlib.
#include <type_traits>

#include "common/contract/netlib_api.h"
#include "wrappers/wrapper_support/vendor_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

namespace {

CVendorLibrary g_netlib;

}  // namespace

using netlib::Handle;

NX_WRAPPER_EXPORT int NCB_RESET(ULONG_PTR adapter) { return g_netlib.Call<int>(netlib::kReset, adapter); }
NX_WRAPPER_EXPORT int NCB_SA85OFF(ULONG_PTR adapter) { return g_netlib.Call<int>(netlib::kSa85Off, adapter); }
NX_WRAPPER_EXPORT int NCB_STATUS(ULONG_PTR adapter, void* status) {
  return g_netlib.Call<int>(netlib::kStatus, adapter, status);
}
NX_WRAPPER_EXPORT int NCB_SEND(Handle path, USHORT length, const void* frame, int seconds) {
  return g_netlib.Call<int>(netlib::kSend, path, length, frame, seconds);
}
NX_WRAPPER_EXPORT int NCB_RECEIVE_WAIT(Handle path, void* buffer, int seconds) {
  return g_netlib.Call<int>(netlib::kReceiveWait, path, buffer, seconds);
}
NX_WRAPPER_EXPORT Handle NCB_OPEN(const char* path, int adapter) {
  return g_netlib.Call<Handle>(netlib::kOpen, path, adapter);
}
NX_WRAPPER_EXPORT int NCB_RECEIVE(Handle path, void* buffer) {
  return g_netlib.Call<int>(netlib::kReceive, path, buffer);
}
NX_WRAPPER_EXPORT int NCB_CLOSE(Handle path) { return g_netlib.Call<int>(netlib::kClose, path); }
NX_WRAPPER_EXPORT int NCB_SEND_DATAGRAM(Handle path, ULONG_PTR route, USHORT length, const void* data, int seconds) {
  return g_netlib.Call<int>(netlib::kSendDatagram, path, route, length, data, seconds);
}
NX_WRAPPER_EXPORT int NCB_RECEIVE_DATAGRAM(Handle path, ULONG_PTR route, USHORT* length, void* data, int seconds) {
  return g_netlib.Call<int>(netlib::kReceiveDatagram, path, route, length, data, seconds);
}
NX_WRAPPER_EXPORT int NCB_CANCEL(Handle path) { return g_netlib.Call<int>(netlib::kCancel, path); }
NX_WRAPPER_EXPORT int NCB_SET_SLAVE_LOGIN(Handle path, ULONG_PTR login) {
  return g_netlib.Call<int>(netlib::kSetSlaveLogin, path, login);
}
NX_WRAPPER_EXPORT int NCB_SET_SW_INTERRUPT() { return 0; }

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return VendorWrapperMain(g_netlib, reason, netlib::kLibraryName, netlib::kTargetNames);
}

static_assert(std::is_same_v<decltype(&NCB_RESET), netlib::ResetFunction>);
static_assert(std::is_same_v<decltype(&NCB_SA85OFF), netlib::Sa85OffFunction>);
static_assert(std::is_same_v<decltype(&NCB_STATUS), netlib::StatusFunction>);
static_assert(std::is_same_v<decltype(&NCB_SEND), netlib::SendFunction>);
static_assert(std::is_same_v<decltype(&NCB_RECEIVE_WAIT), netlib::ReceiveWaitFunction>);
static_assert(std::is_same_v<decltype(&NCB_OPEN), netlib::OpenFunction>);
static_assert(std::is_same_v<decltype(&NCB_RECEIVE), netlib::ReceiveFunction>);
static_assert(std::is_same_v<decltype(&NCB_CLOSE), netlib::CloseFunction>);
static_assert(std::is_same_v<decltype(&NCB_SEND_DATAGRAM), netlib::SendDatagramFunction>);
static_assert(std::is_same_v<decltype(&NCB_RECEIVE_DATAGRAM), netlib::ReceiveDatagramFunction>);
static_assert(std::is_same_v<decltype(&NCB_CANCEL), netlib::CancelFunction>);
static_assert(std::is_same_v<decltype(&NCB_SET_SLAVE_LOGIN), netlib::SetSlaveLoginFunction>);
static_assert(std::is_same_v<decltype(&NCB_SET_SW_INTERRUPT), netlib::SetSwInterruptFunction>);
