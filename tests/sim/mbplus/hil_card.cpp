// The Hilscher card library "peerhilx.edl" of the tests: its driver opens, and the boards a
// test names (none by default, as on a computer without a card) initialise. Each call is
// recorded and may be given another result by the stand-in's call plan. Built a second time
// without HIL_DEVGETTASKPARAMETER (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <cstring>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "tests/sim/mbplus/adapters.h"

using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

NX_STAND_IN_EXPORT int HIL_DEVOPENDRIVER(int a) { return Answer<int>("HIL_DEVOPENDRIVER", 0, a); }
NX_STAND_IN_EXPORT int HIL_DEVCLOSEDRIVER(int a) { return Answer<int>("HIL_DEVCLOSEDRIVER", 0, a); }
NX_STAND_IN_EXPORT int HIL_DEVINITBOARD(int board, int b) {
  return Answer<int>("HIL_DEVINITBOARD", AdapterPresent(board) ? 0 : 1, board, b);
}
NX_STAND_IN_EXPORT int HIL_DEVEXITBOARD(int board) {
  return Answer<int>("HIL_DEVEXITBOARD", AdapterPresent(board) ? 0 : 1, board);
}
NX_STAND_IN_EXPORT int HIL_DEVSETHOSTSTATE(int board, int ready, DWORD c) {
  return Answer<int>("HIL_DEVSETHOSTSTATE", 0, board, ready, c);
}
NX_STAND_IN_EXPORT int HIL_DEVPUTMESSAGE(int board, const void* message, DWORD ms) {
  return Answer<int>("HIL_DEVPUTMESSAGE", AdapterPresent(board) ? 0 : 1, board, message, ms);
}
NX_STAND_IN_EXPORT int HIL_DEVGETMESSAGE(int board, DWORD size, void* message, DWORD ms) {
  return Answer<int>("HIL_DEVGETMESSAGE", 1, board, size, message, ms);
}
#ifndef NX_MBPLUS_LACK_ENTRY
// The first byte of the task parameters is the card's own node: board + 1.
NX_STAND_IN_EXPORT int HIL_DEVGETTASKPARAMETER(int board, int task, DWORD size, void* buffer) {
  const bool present = AdapterPresent(board);
  if (present && buffer != nullptr && size > 0) {
    std::memset(buffer, 0, size);
    static_cast<BYTE*>(buffer)[0] = static_cast<BYTE>(board + 1);
  }
  return Answer<int>("HIL_DEVGETTASKPARAMETER", present ? 0 : 1, board, task, size, buffer);
}
#endif
