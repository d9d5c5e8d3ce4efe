// The mailbox library "peermbxx.edl" of the tests: adapters 0 to 3 open (a test may take them
// away), each with a handle of its own. Each call is recorded and may be given another result
// by the stand-in's call plan. Built a second time without MBX_GET_DEVICE_STATS
// (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <cstdint>
#include <cstring>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "tests/sim/mbplus/adapters.h"

using mbplus::MbxHandle;
using mbplus::MbxOverlapped;
using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

namespace {

// A handle names its adapter: 0x100 + the adapter number.
constexpr std::uintptr_t kHandleBase = 0x100;

}  // namespace

NX_STAND_IN_EXPORT int MBX_OPEN(int adapter, MbxHandle* handle) {
  const bool present = AdapterPresent(adapter);
  if (handle != nullptr) *handle = present ? reinterpret_cast<MbxHandle>(kHandleBase + adapter) : nullptr;
  return Answer<int>("MBX_OPEN", present ? 0 : 1, adapter, handle);
}
NX_STAND_IN_EXPORT int MBX_CLOSE(MbxHandle a) { return Answer<int>("MBX_CLOSE", 0, a); }
NX_STAND_IN_EXPORT int MBX_OPEN_MP(MbxHandle a, int* path) {
  if (path != nullptr) *path = 1;
  return Answer<int>("MBX_OPEN_MP", 0, a, path);
}
NX_STAND_IN_EXPORT int MBX_CLOSE_MP(MbxHandle a, int b) { return Answer<int>("MBX_CLOSE_MP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_WRITE_MP_CMD_WAIT(MbxHandle a, int b, const USHORT* c, DWORD d, const void* e, DWORD f,
                                             void* g, DWORD* h, DWORD i) {
  return Answer<int>("MBX_WRITE_MP_CMD_WAIT", 1, a, b, c, d, e, f, g, h, i);
}
NX_STAND_IN_EXPORT int MBX_WRITE_MP_CMD(MbxHandle a, int b, const USHORT* c, DWORD d, const void* e, DWORD f, void* g,
                                        DWORD h, DWORD i, MbxOverlapped* j) {
  return Answer<int>("MBX_WRITE_MP_CMD", 1, a, b, c, d, e, f, g, h, i, j);
}
NX_STAND_IN_EXPORT int MBX_READ_MP_REPLY(MbxHandle a, int b, void* c, DWORD* d, DWORD e) {
  return Answer<int>("MBX_READ_MP_REPLY", 1, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int MBX_ABORT_MP(MbxHandle a, int b) { return Answer<int>("MBX_ABORT_MP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_OPEN_SP(MbxHandle a, int b) { return Answer<int>("MBX_OPEN_SP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_CLOSE_SP(MbxHandle a, int b) { return Answer<int>("MBX_CLOSE_SP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_READ_SP_CMD_WAIT(MbxHandle a, int b, int c, int d, void* e, DWORD* length, DWORD g) {
  if (length != nullptr) *length = 0;
  return Answer<int>("MBX_READ_SP_CMD_WAIT", 1, a, b, c, d, e, length, g);
}
NX_STAND_IN_EXPORT int MBX_WRITE_SP_REPLY(MbxHandle a, int b, const void* c, DWORD d) {
  return Answer<int>("MBX_WRITE_SP_REPLY", 0, a, b, c, d);
}
NX_STAND_IN_EXPORT int MBX_READ_GLOBAL_DATA_WAIT(MbxHandle a, int b, int c, void* d, DWORD* length, DWORD f) {
  if (length != nullptr) *length = 0;
  return Answer<int>("MBX_READ_GLOBAL_DATA_WAIT", 1, a, b, c, d, length, f);
}
NX_STAND_IN_EXPORT int MBX_WRITE_GLOBAL_DATA(MbxHandle a, int b, DWORD c, const void* d, DWORD e) {
  return Answer<int>("MBX_WRITE_GLOBAL_DATA", 0, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int MBX_GET_OVERLAPPED_RESULT(MbxHandle a, MbxOverlapped* b, DWORD* length, int d) {
  if (length != nullptr) *length = 0;
  return Answer<int>("MBX_GET_OVERLAPPED_RESULT", 1, a, b, length, d);
}
#ifndef NX_MBPLUS_LACK_ENTRY
// The adapter's own node (16 bits at byte 6) is its number + 1; no node has global data.
NX_STAND_IN_EXPORT int MBX_GET_DEVICE_STATS(MbxHandle handle, void* buffer, DWORD* length) {
  const auto adapter = static_cast<int>(reinterpret_cast<std::uintptr_t>(handle) - kHandleBase);
  const bool present = AdapterPresent(adapter);
  if (present && buffer != nullptr && length != nullptr && *length >= 8) {
    std::memset(buffer, 0, *length);
    static_cast<BYTE*>(buffer)[6] = static_cast<BYTE>(adapter + 1);
  }
  return Answer<int>("MBX_GET_DEVICE_STATS", present ? 0 : 1, handle, buffer, length);
}
#endif
