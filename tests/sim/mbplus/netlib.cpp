// The netlib library "peernetx.edl" of the tests, with every function of the vendor netlib
// (netlib_api.h), so that it also stands behind the Memobus Plus wrapper: paths open on
// adapters 0 to 3 (a test may take them away). Each call is recorded and may be given another
// result by the stand-in's call plan. Built a second time without NCB_CANCEL
// (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <cstdint>

#include "common/contract/netlib_api.h"
#include "tests/sim/mbplus/adapters.h"

using netlib::Handle;
using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT int NCB_RESET(ULONG_PTR a) { return Answer<int>("NCB_RESET", 0, a); }
NX_STAND_IN_EXPORT int NCB_SA85OFF(ULONG_PTR a) { return Answer<int>("NCB_SA85OFF", 0, a); }
NX_STAND_IN_EXPORT int NCB_STATUS(ULONG_PTR a, void* b) { return Answer<int>("NCB_STATUS", 0, a, b); }
NX_STAND_IN_EXPORT int NCB_SEND(Handle a, USHORT b, const void* c, int d) {
  return Answer<int>("NCB_SEND", 0, a, b, c, d);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_WAIT(Handle a, void* b, int c) {
  return Answer<int>("NCB_RECEIVE_WAIT", 1, a, b, c);
}
// A path's handle names its adapter: 0x100 + the adapter number.
NX_STAND_IN_EXPORT Handle NCB_OPEN(const char* path, int adapter) {
  const Handle handle =
      AdapterPresent(adapter) ? reinterpret_cast<Handle>(static_cast<std::uintptr_t>(0x100 + adapter)) : nullptr;
  return Answer<Handle>("NCB_OPEN", handle, path, adapter);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE(Handle a, void* b) { return Answer<int>("NCB_RECEIVE", 1, a, b); }
NX_STAND_IN_EXPORT int NCB_CLOSE(Handle a) { return Answer<int>("NCB_CLOSE", 0, a); }
NX_STAND_IN_EXPORT int NCB_SEND_DATAGRAM(Handle a, ULONG_PTR b, USHORT c, const void* d, int e) {
  return Answer<int>("NCB_SEND_DATAGRAM", 0, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_DATAGRAM(Handle a, ULONG_PTR b, USHORT* c, void* d, int e) {
  return Answer<int>("NCB_RECEIVE_DATAGRAM", 1, a, b, c, d, e);
}
#ifndef NX_MBPLUS_LACK_ENTRY
NX_STAND_IN_EXPORT int NCB_CANCEL(Handle a) { return Answer<int>("NCB_CANCEL", 0, a); }
#endif
NX_STAND_IN_EXPORT int NCB_SET_SLAVE_LOGIN(Handle a, ULONG_PTR b) {
  return Answer<int>("NCB_SET_SLAVE_LOGIN", 0, a, b);
}
