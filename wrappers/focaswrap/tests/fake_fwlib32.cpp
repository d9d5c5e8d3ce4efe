// A Fwlib32 of the tests' own: every function records its call and answers its place in the
// wrappers' binding order plus one.
#include "platform/win/types.h"
#include "tests/sim/stand_in.h"

using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT SHORT cnc_allclibhndl2(ULONG a, USHORT* b) { return Answer<SHORT>("cnc_allclibhndl2", 1, a, b); }
NX_STAND_IN_EXPORT SHORT cnc_allclibhndl3(const char* a, USHORT b, LONG c, USHORT* d) {
  return Answer<SHORT>("cnc_allclibhndl3", 2, a, b, c, d);
}
NX_STAND_IN_EXPORT SHORT cnc_freelibhndl(USHORT a) { return Answer<SHORT>("cnc_freelibhndl", 3, a); }
NX_STAND_IN_EXPORT SHORT cnc_settimeout(USHORT a, LONG b) { return Answer<SHORT>("cnc_settimeout", 4, a, b); }
NX_STAND_IN_EXPORT SHORT cnc_rdnodenum(LONG* a) { return Answer<SHORT>("cnc_rdnodenum", 5, a); }
NX_STAND_IN_EXPORT SHORT cnc_rdtofs(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Answer<SHORT>("cnc_rdtofs", 6, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrtofs(USHORT a, SHORT b, SHORT c, SHORT d, LONG e) {
  return Answer<SHORT>("cnc_wrtofs", 7, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_rdzofs(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Answer<SHORT>("cnc_rdzofs", 8, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrzofs(USHORT a, SHORT b, void* c) { return Answer<SHORT>("cnc_wrzofs", 9, a, b, c); }
NX_STAND_IN_EXPORT SHORT cnc_rdmacro(USHORT a, SHORT b, SHORT c, void* d) {
  return Answer<SHORT>("cnc_rdmacro", 10, a, b, c, d);
}
NX_STAND_IN_EXPORT SHORT cnc_wrmacro(USHORT a, SHORT b, SHORT c, LONG d, SHORT e) {
  return Answer<SHORT>("cnc_wrmacro", 11, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_rdmacror(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Answer<SHORT>("cnc_rdmacror", 12, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrmacror(USHORT a, SHORT b, void* c) { return Answer<SHORT>("cnc_wrmacror", 13, a, b, c); }
NX_STAND_IN_EXPORT SHORT pmc_rdpmcrng(USHORT a, SHORT b, SHORT c, USHORT d, USHORT e, USHORT f, void* g) {
  return Answer<SHORT>("pmc_rdpmcrng", 14, a, b, c, d, e, f, g);
}
NX_STAND_IN_EXPORT SHORT pmc_wrpmcrng(USHORT a, SHORT b, void* c) { return Answer<SHORT>("pmc_wrpmcrng", 15, a, b, c); }
NX_STAND_IN_EXPORT SHORT cnc_getdtailerr(USHORT a, void* b) { return Answer<SHORT>("cnc_getdtailerr", 16, a, b); }
NX_STAND_IN_EXPORT SHORT cnc_wrunsolicprm(USHORT a, SHORT b, void* c) {
  return Answer<SHORT>("cnc_wrunsolicprm", 17, a, b, c);
}
NX_STAND_IN_EXPORT SHORT cnc_unsolicstart(USHORT a, SHORT b, HWND c, LONG d, SHORT e, SHORT* f) {
  return Answer<SHORT>("cnc_unsolicstart", 18, a, b, c, d, e, f);
}
NX_STAND_IN_EXPORT SHORT cnc_unsolicstop(USHORT a, SHORT b) { return Answer<SHORT>("cnc_unsolicstop", 19, a, b); }
NX_STAND_IN_EXPORT SHORT cnc_rdunsolicmsg(SHORT a, void* b) { return Answer<SHORT>("cnc_rdunsolicmsg", 20, a, b); }
