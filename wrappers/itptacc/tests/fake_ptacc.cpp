// A PTACC of the tests' own: every function records its call and answers its place in the
// wrapper's binding order plus 300 (in its own result type).
#include "common/contract/itptacc_api.h"
#include "tests/sim/stand_in.h"

using itptacc::Accessor;
using itptacc::Point;
using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT Accessor PtAccInit(HWND a, DWORD b) { return Answer<Accessor>("PtAccInit", 300, a, b); }
NX_STAND_IN_EXPORT int PtAccShutdown(Accessor a) { return Answer<int>("PtAccShutdown", 301, a); }
NX_STAND_IN_EXPORT Point PtAccHandleCreate(Accessor a, const char* b) {
  return Answer<Point>("PtAccHandleCreate", 302, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleActivate(Accessor a, Point b) {
  return Answer<int>("PtAccHandleActivate", 303, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleDeactivate(Accessor a, Point b) {
  return Answer<int>("PtAccHandleDeactivate", 304, a, b);
}
NX_STAND_IN_EXPORT int PtAccHandleDelete(Accessor a, Point b) { return Answer<int>("PtAccHandleDelete", 305, a, b); }
NX_STAND_IN_EXPORT int PtAccReadD(Accessor a, Point b) { return Answer<int>("PtAccReadD", 306, a, b); }
NX_STAND_IN_EXPORT LONG PtAccReadI(Accessor a, Point b) { return Answer<LONG>("PtAccReadI", 307, a, b); }
NX_STAND_IN_EXPORT float PtAccReadR(Accessor a, Point b) { return Answer<float>("PtAccReadR", 308.0f, a, b); }
NX_STAND_IN_EXPORT double PtAccReadA(Accessor a, Point b) { return Answer<double>("PtAccReadA", 309.0, a, b); }
NX_STAND_IN_EXPORT int PtAccReadM(Accessor a, Point b, char* c, int d) {
  return Answer<int>("PtAccReadM", 310, a, b, c, d);
}
NX_STAND_IN_EXPORT int PtAccWriteD(Accessor a, Point b, BYTE c) { return Answer<int>("PtAccWriteD", 311, a, b, c); }
NX_STAND_IN_EXPORT int PtAccWriteI(Accessor a, Point b, LONG c) { return Answer<int>("PtAccWriteI", 312, a, b, c); }
NX_STAND_IN_EXPORT int PtAccWriteR(Accessor a, Point b, float c) { return Answer<int>("PtAccWriteR", 313, a, b, c); }
NX_STAND_IN_EXPORT int PtAccWriteA(Accessor a, Point b, double c) { return Answer<int>("PtAccWriteA", 314, a, b, c); }
NX_STAND_IN_EXPORT int PtAccWriteM(Accessor a, Point b, const char* c) {
  return Answer<int>("PtAccWriteM", 315, a, b, c);
}
NX_STAND_IN_EXPORT int PtAccHandleActivateAndNotify(Accessor a, Point b) {
  return Answer<int>("PtAccHandleActivateAndNotify", 316, a, b);
}
NX_STAND_IN_EXPORT LONG PtAccGetExtraInt(Accessor a, Point b, int c) {
  return Answer<LONG>("PtAccGetExtraInt", 317, a, b, c);
}
NX_STAND_IN_EXPORT int PtAccSetExtraInt(Accessor a, Point b, int c, LONG d) {
  return Answer<int>("PtAccSetExtraInt", 318, a, b, c, d);
}
NX_STAND_IN_EXPORT int PtAccOK(Accessor a) { return Answer<int>("PtAccOK", 319, a); }
