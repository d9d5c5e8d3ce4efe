// The netlib library "peernetx.edl" of the tests, with every function of the vendor netlib
// (netlib_api.h), so that it also stands behind the Memobus Plus wrapper: paths open on
// adapters 0 to 3 (a test may take them away). A data slave path ("DS.n.0.0.0.0") receives the
// commands a test sends or bridges (slave_network.h), one leading byte of 0 before each, and
// its replies go back without theirs. A master path ("DM.a.b.c.d.e") sends its frames to the
// server its routing is mapped to (master_network.h) and receives the reply with a leading
// byte of 0, unless the path was cancelled or closed first. A receive that finds nothing is not
// recorded. Each call is recorded and
// may be given another result by the stand-in's call plan. Built a second time without NCB_CANCEL
// (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "common/contract/netlib_api.h"
#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"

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

// The master paths opened: each has a handle of its own (the first on an adapter
// 0x100 + the adapter, then 0x10000 more each time), its routing, and the reply waiting.
struct MasterPath {
  nx::sim::mbplus::Routing routing{};
  std::uint64_t generation = 0;  // moved on by a cancel, so a reply on its way is dropped
  std::optional<std::vector<std::uint8_t>> reply;
};

struct MasterPaths {
  std::mutex lock;
  std::map<Handle, MasterPath> open;
  std::uintptr_t opened = 0;
};

MasterPaths& TheMasterPaths() {
  static MasterPaths paths;
  return paths;
}

std::optional<nx::sim::mbplus::Routing> MasterRouting(const char* path) {
  unsigned values[5] = {};
  char end = 0;
  if (path == nullptr ||
      std::sscanf(path, "DM.%u.%u.%u.%u.%u%c", &values[0], &values[1], &values[2], &values[3], &values[4], &end) != 5) {
    return std::nullopt;
  }
  nx::sim::mbplus::Routing routing{};
  for (std::size_t i = 0; i < routing.size(); ++i) {
    if (values[i] > 255) return std::nullopt;
    routing[i] = static_cast<std::uint8_t>(values[i]);
  }
  return routing;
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
  const int result = Answer<int>("NCB_SEND", 0, a, b, c, d);
  if (result != 0 || c == nullptr || b < 2) return result;
  MasterPaths& paths = TheMasterPaths();
  std::lock_guard lock(paths.lock);
  const auto found = paths.open.find(a);
  if (found == paths.open.end()) return result;
  found->second.reply.reset();
  const std::uint64_t generation = found->second.generation;
  const auto* frame = static_cast<const std::uint8_t*>(c);
  nx::sim::mbplus::StartMasterCommand(found->second.routing, std::vector<std::uint8_t>(frame + 1, frame + b),
                                      [a, generation](std::optional<std::vector<std::uint8_t>> answer) {
                                        if (!answer) return;
                                        MasterPaths& paths = TheMasterPaths();
                                        std::lock_guard lock(paths.lock);
                                        const auto path = paths.open.find(a);
                                        if (path == paths.open.end() || path->second.generation != generation) return;
                                        path->second.reply = std::move(answer);
                                      });
  return result;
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
  } else if (const auto routing = MasterRouting(path); handle != nullptr && routing) {
    MasterPaths& paths = TheMasterPaths();
    std::lock_guard lock(paths.lock);
    handle = reinterpret_cast<Handle>(reinterpret_cast<std::uintptr_t>(handle) + (paths.opened++ << 16));
    paths.open[handle].routing = *routing;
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
  std::optional<std::vector<std::uint8_t>> reply;
  {
    MasterPaths& paths = TheMasterPaths();
    std::lock_guard lock(paths.lock);
    const auto found = paths.open.find(a);
    if (found == paths.open.end() || !found->second.reply || b == nullptr) return 1;
    reply = std::move(found->second.reply);
    found->second.reply.reset();
  }
  auto* frame = static_cast<std::uint8_t*>(b);
  frame[0] = 0;
  std::memcpy(frame + 1, reply->data(), std::min(reply->size(), kReceiveBytes - 1));
  return Answer<int>("NCB_RECEIVE", 0, a, b);
}

namespace {

// A cancel or close drops the path's reply, and any reply still on its way.
void ForgetReply(Handle handle, bool close) {
  MasterPaths& paths = TheMasterPaths();
  std::lock_guard lock(paths.lock);
  const auto found = paths.open.find(handle);
  if (found == paths.open.end()) return;
  if (close) {
    paths.open.erase(found);
    return;
  }
  ++found->second.generation;
  found->second.reply.reset();
}

}  // namespace
NX_STAND_IN_EXPORT int NCB_CLOSE(Handle a) {
  ForgetReply(a, true);
  return Answer<int>("NCB_CLOSE", 0, a);
}
NX_STAND_IN_EXPORT int NCB_SEND_DATAGRAM(Handle a, ULONG_PTR b, USHORT c, const void* d, int e) {
  return Answer<int>("NCB_SEND_DATAGRAM", 0, a, b, c, d, e);
}
NX_STAND_IN_EXPORT int NCB_RECEIVE_DATAGRAM(Handle a, ULONG_PTR b, USHORT* c, void* d, int e) {
  return Answer<int>("NCB_RECEIVE_DATAGRAM", 1, a, b, c, d, e);
}
#ifndef NX_MBPLUS_LACK_ENTRY
NX_STAND_IN_EXPORT int NCB_CANCEL(Handle a) {
  ForgetReply(a, false);
  return Answer<int>("NCB_CANCEL", 0, a);
}
#endif
NX_STAND_IN_EXPORT int NCB_SET_SLAVE_LOGIN(Handle a, ULONG_PTR b) {
  return Answer<int>("NCB_SET_SLAVE_LOGIN", 0, a, b);
}
