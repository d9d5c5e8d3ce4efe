// The start-up and clean-up exports of a socket wrapper that fails, in place of the real
// wrapper's startup_exports.cpp. Built twice: with NX_FAIL_STARTUP the start-up answers
// WSASYSNOTREADY; without it the start-up succeeds and the clean-up fails, leaving
// WSAEINPROGRESS as the last error.
#include "platform/net/socket_errors.h"
#include "wrappers/socket_shim/shim_exports.h"
#include "wrappers/socket_shim/shim_state.h"
#include "wrappers/socket_shim/socket_access.h"

int WSASTARTUP(WORD version, winsock::WSADATA* data) {
#ifdef NX_FAIL_STARTUP
  (void)version;
  (void)data;
  return WSASYSNOTREADY;
#else
  *data = {};
  data->wVersion = version;
  data->wHighVersion = version;
  nx::socket_shim::CountStartup();
  return 0;
#endif
}

int WSACLEANUP() {
  nx::socket_shim::CountCleanup();
  return nx::socket_shim::Fail(WSAEINPROGRESS);
}

int WSAGETLASTERROR() { return nx::socket_shim::LastError(); }

ULONG HTONL(ULONG value) { return nx::socket_shim::HostToNetwork32(value); }

USHORT HTONS(USHORT value) { return nx::socket_shim::HostToNetwork16(value); }

BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
