// The netlib library "peernetx.edl" of the tests, with every function of the vendor netlib
// (netlib_api.h), so that it also stands behind the Memobus Plus wrapper: paths open on
// adapters 0 to 3 (a test may take them away). A data slave path ("DS.n.0.0.0.0") receives the
// commands a test sends or bridges (slave_network.h), one leading byte of 0 before each, and
// its replies go back without theirs; a receive on it that finds no command is not recorded. Each call is recorded and
// may be given another result by the stand-in's call plan. Built a second time without NCB_CANCEL
// (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/contract/netlib_api.h"
#include "tests/sim/mbplus/adapters.h"
#include "tests/sim/mbplus/slave_network.h"

using netlib::Handle;
using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

namespace {

// A data slave path's handle: 0x1000 + 16 x the adapter + the path number.
constexpr std::uintptr_t kSlaveBase = 0x1000;
// The buffer a receive fills.
constexpr std::size_t kReceiveBytes = 256;

bool SlavePath(Handle handle, int& adapter, int& path) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value < kSlaveBase || value >= kSlaveBase + 16 * 4) return false;
  adapter = static_cast<int>((value - kSlaveBase) / 16);
  path = static_cast<int>((value - kSlaveBase) % 16);
  return path >= 1 && path <= 8;
}

}  // namespace

NX_STAND_IN_EXPORT int NCB_RESET(ULONG_PTR a) { return Answer<int>("NCB_RESET", 0, a); }
NX_STAND_IN_EXPORT int NCB_SA85OFF(ULONG_PTR a) { return Answer<int>("NCB_SA85OFF", 0, a); }
NX_STAND_IN_EXPORT int NCB_STATUS(ULONG_PTR a, void* b) { return Answer<int>("NCB_STATUS", 0, a, b); }
NX_STAND_IN_EXPORT int NCB_SEND(Handle a, USHORT b, const void* c, int d) {
  int adapter = 0, path = 0;
  if (SlavePath(a, adapter, path) && c != nullptr && b >= 1) {
    nx::sim::mbplus::GiveSlaveReply(adapter, path, static_cast<const std::uint8_t*>(c) + 1, b - 1u);
  }
  return Answer<int>("NCB_SEND", 0, a, b, c, d);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_WAIT(Handle a, void* b, int c) {
  return Answer<int>("NCB_RECEIVE_WAIT", 1, a, b, c);
}
// A path's handle names its adapter: 0x100 + the adapter number.
NX_STAND_IN_EXPORT Handle NCB_OPEN(const char* path, int adapter) {
  Handle handle =
      AdapterPresent(adapter) ? reinterpret_cast<Handle>(static_cast<std::uintptr_t>(0x100 + adapter)) : nullptr;
  int number = 0;
  char end = 0;
  if (handle != nullptr && path != nullptr && std::sscanf(path, "DS.%d.0.0.0.%c", &number, &end) == 2 && end == '0' &&
      number >= 1 && number <= 8) {
    handle = reinterpret_cast<Handle>(kSlaveBase + 16 * static_cast<std::uintptr_t>(adapter) + number);
  }
  return Answer<Handle>("NCB_OPEN", handle, path, adapter);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE(Handle a, void* b) {
  int adapter = 0, path = 0;
  if (SlavePath(a, adapter, path)) {
    std::vector<std::uint8_t> command;
    if (b == nullptr || !nx::sim::mbplus::TakeSlaveCommand(adapter, path, command, 0)) return 1;
    auto* frame = static_cast<std::uint8_t*>(b);
    frame[0] = 0;
    std::memcpy(frame + 1, command.data(), std::min(command.size(), kReceiveBytes - 1));
    return Answer<int>("NCB_RECEIVE", 0, a, b);
  }
  return Answer<int>("NCB_RECEIVE", 1, a, b);
}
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
