// A netlib of the tests' own: every function records its call and answers its place in the
// wrapper's binding order plus 200; NCB_OPEN answers the path handle 0x200 + 5.
#include "common/contract/netlib_api.h"
#include "tests/sim/stand_in.h"

using netlib::Handle;
using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT int NCB_RESET(ULONG_PTR a) { return Answer<int>("NCB_RESET", 200, a); }
NX_STAND_IN_EXPORT int NCB_SA85OFF(ULONG_PTR a) { return Answer<int>("NCB_SA85OFF", 201, a); }
NX_STAND_IN_EXPORT int NCB_STATUS(ULONG_PTR a, void* b) { return Answer<int>("NCB_STATUS", 202, a, b); }
NX_STAND_IN_EXPORT int NCB_SEND(Handle a, USHORT b, const void* c, int d) {
  return Answer<int>("NCB_SEND", 203, a, b, c, d);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_WAIT(Handle a, void* b, int c) {
  return Answer<int>("NCB_RECEIVE_WAIT", 204, a, b, c);
}
NX_STAND_IN_EXPORT Handle NCB_OPEN(const char* a, int b) {
  return Answer<Handle>("NCB_OPEN", reinterpret_cast<Handle>(0x200 + 5), a, b);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE(Handle a, void* b) { return Answer<int>("NCB_RECEIVE", 206, a, b); }
NX_STAND_IN_EXPORT int NCB_CLOSE(Handle a) { return Answer<int>("NCB_CLOSE", 207, a); }
NX_STAND_IN_EXPORT int NCB_SEND_DATAGRAM(Handle a, ULONG_PTR b, USHORT c, const void* d, int e) {
  return Answer<int>("NCB_SEND_DATAGRAM", 208, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_DATAGRAM(Handle a, ULONG_PTR b, USHORT* c, void* d, int e) {
  return Answer<int>("NCB_RECEIVE_DATAGRAM", 209, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int NCB_CANCEL(Handle a) { return Answer<int>("NCB_CANCEL", 210, a); }
NX_STAND_IN_EXPORT int NCB_SET_SLAVE_LOGIN(Handle a, ULONG_PTR b) {
  return Answer<int>("NCB_SET_SLAVE_LOGIN", 211, a, b);
}
NX_STAND_IN_EXPORT int NCB_SET_SW_INTERRUPT() { return Answer<int>("NCB_SET_SW_INTERRUPT", 999); }
