// A WWHEAP of the tests' own.
#include "common/contract/itptacc_api.h"
#include "tests/sim/stand_in.h"

using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT ULONG_PTR wwHeap_Register(ULONG_PTR a, void* b, const char* c, int d) {
  return Answer<ULONG_PTR>("wwHeap_Register", 400, a, b, c, d);
}
NX_STAND_IN_EXPORT int wwHeap_Unregister(const char* a, int b) { return Answer<int>("wwHeap_Unregister", 401, a, b); }
