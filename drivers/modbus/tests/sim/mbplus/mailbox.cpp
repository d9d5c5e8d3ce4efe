// The mailbox library "peermbxx.edl" of the tests: adapters 0 to 3 open (a test may take them
// away), each with a handle of its own; the network's nodes publish the global data a test
// gives them (MbplusStandInGlobalData), send the slave paths the commands a test sends or
// bridges (slave_network.h), and answer master commands from the Modbus TCP servers their
// routing paths are mapped to (master_network.h): a command's reply fills its buffer and
// signals its overlapped block's event, unless its path was aborted first. A command wait that
// ends without a command is not recorded. Each call is recorded and may
// be given another result by the stand-in's call plan. Built a second time without MBX_GET_DEVICE_STATS
// (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "drivers/modbus/tests/sim/mbplus/slave_network.h"
#include "platform/sync/kernel_api.h"

using nx::mbplus::MbxHandle;
using nx::mbplus::MbxOverlapped;
using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

namespace {

// A handle names its adapter: 0x100 + the adapter number.
constexpr std::uintptr_t kHandleBase = 0x100;

int AdapterOf(MbxHandle handle) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(handle) - kHandleBase); }

// What each node 1..64 publishes: nothing (empty), its bytes, or a read that fails (failing).
struct Published {
  std::vector<BYTE> bytes;
  bool failing = false;
};

struct Network {
  std::mutex lock;
  std::array<Published, 65> nodes;
};

Network& TheNetwork() {
  static Network network;
  return network;
}

// The master commands under way or answered and not yet collected, by overlapped block.
struct Command {
  MbxHandle handle = nullptr;
  int path = 0;
  BYTE* reply = nullptr;
  DWORD capacity = 0;
  DWORD length = 0;
  bool answered = false;
  std::uint64_t number = 0;
};

struct Commands {
  std::mutex lock;
  std::map<MbxOverlapped*, Command> pending;
  std::uint64_t numbers = 0;
  int paths = 0;
};

Commands& TheCommands() {
  static Commands commands;
  return commands;
}

}  // namespace

// Node `node` publishes `length` bytes of `data` (0: nothing; -1: it is listed as publishing
// but its read fails).
NX_STAND_IN_EXPORT void MbplusStandInGlobalData(int node, const BYTE* data, int length) {
  if (node < 1 || node > 64) return;
  Network& network = TheNetwork();
  std::lock_guard lock(network.lock);
  Published& published = network.nodes[static_cast<std::size_t>(node)];
  published.failing = length < 0;
  published.bytes.assign(data, data + (length > 0 ? length : 0));
}

NX_STAND_IN_EXPORT int MBX_OPEN(int adapter, MbxHandle* handle) {
  const bool present = AdapterPresent(adapter);
  if (handle != nullptr) *handle = present ? reinterpret_cast<MbxHandle>(kHandleBase + adapter) : nullptr;
  return Answer<int>("MBX_OPEN", present ? 0 : 1, adapter, handle);
}
NX_STAND_IN_EXPORT int MBX_CLOSE(MbxHandle a) { return Answer<int>("MBX_CLOSE", 0, a); }
// Each master path has a number of its own.
NX_STAND_IN_EXPORT int MBX_OPEN_MP(MbxHandle a, int* path) {
  if (path != nullptr) {
    Commands& commands = TheCommands();
    std::lock_guard lock(commands.lock);
    *path = ++commands.paths;
  }
  return Answer<int>("MBX_OPEN_MP", 0, a, path);
}
NX_STAND_IN_EXPORT int MBX_CLOSE_MP(MbxHandle a, int b) { return Answer<int>("MBX_CLOSE_MP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_WRITE_MP_CMD_WAIT(MbxHandle a, int b, const USHORT* c, DWORD d, const void* e, DWORD f,
                                             void* g, DWORD* h, DWORD i) {
  return Answer<int>("MBX_WRITE_MP_CMD_WAIT", 1, a, b, c, d, e, f, g, h, i);
}
// Starts the command (`length` bytes from the function code) on the path of its routing.
NX_STAND_IN_EXPORT int MBX_WRITE_MP_CMD(MbxHandle a, int path, const USHORT* routing, DWORD d, const void* request,
                                        DWORD length, void* reply, DWORD capacity, DWORD i, MbxOverlapped* overlapped) {
  const int result =
      Answer<int>("MBX_WRITE_MP_CMD", 0, a, path, routing, d, request, length, reply, capacity, i, overlapped);
  if (result != 0 || routing == nullptr || request == nullptr || reply == nullptr || overlapped == nullptr) {
    return result != 0 ? result : 1;
  }
  // A routing value above 255 names no node: the command goes nowhere.
  nx::sim::mbplus::Routing route{};
  for (std::size_t k = 0; k < route.size(); ++k) route[k] = routing[k] > 255 ? 0 : static_cast<BYTE>(routing[k]);
  const bool reachable = std::all_of(routing, routing + 5, [](USHORT value) { return value <= 255; });
  std::uint64_t number = 0;
  {
    Commands& commands = TheCommands();
    std::lock_guard lock(commands.lock);
    number = ++commands.numbers;
    Command& command = commands.pending[overlapped] = Command{};
    command.handle = a;
    command.path = path;
    command.reply = static_cast<BYTE*>(reply);
    command.capacity = capacity;
    command.number = number;
  }
  const auto* bytes = static_cast<const BYTE*>(request);
  nx::sim::mbplus::StartMasterCommand(
      reachable ? route : nx::sim::mbplus::Routing{0, 0, 0, 0, 0}, std::vector<BYTE>(bytes, bytes + length),
      [overlapped, number](std::optional<std::vector<BYTE>> answer) {
        if (!answer) return;
        Commands& commands = TheCommands();
        std::lock_guard lock(commands.lock);
        const auto found = commands.pending.find(overlapped);
        if (found == commands.pending.end() || found->second.number != number) return;
        Command& command = found->second;
        command.length = std::min<DWORD>(command.capacity, static_cast<DWORD>(answer->size()));
        std::memcpy(command.reply, answer->data(), command.length);
        command.answered = true;
        SetEvent(overlapped->event);
      });
  return 0;
}
NX_STAND_IN_EXPORT int MBX_READ_MP_REPLY(MbxHandle a, int b, void* c, DWORD* d, DWORD e) {
  return Answer<int>("MBX_READ_MP_REPLY", 1, a, b, c, d, e);
}
// The path's commands end unanswered: a reply that comes later is dropped.
NX_STAND_IN_EXPORT int MBX_ABORT_MP(MbxHandle a, int path) {
  {
    Commands& commands = TheCommands();
    std::lock_guard lock(commands.lock);
    std::erase_if(commands.pending,
                  [&](const auto& entry) { return entry.second.handle == a && entry.second.path == path; });
  }
  return Answer<int>("MBX_ABORT_MP", 0, a, path);
}
NX_STAND_IN_EXPORT int MBX_OPEN_SP(MbxHandle a, int b) { return Answer<int>("MBX_OPEN_SP", 0, a, b); }
NX_STAND_IN_EXPORT int MBX_CLOSE_SP(MbxHandle a, int b) { return Answer<int>("MBX_CLOSE_SP", 0, a, b); }
// The next command a node sends to the path, within the wait.
NX_STAND_IN_EXPORT int MBX_READ_SP_CMD_WAIT(MbxHandle a, int path, int c, int d, void* buffer, DWORD* length,
                                            DWORD waitMs) {
  std::vector<std::uint8_t> command;
  if (buffer == nullptr || length == nullptr ||
      !nx::sim::mbplus::TakeSlaveCommand(AdapterOf(a), path, command, waitMs)) {
    if (length != nullptr) *length = 0;
    return 1;
  }
  const DWORD count = std::min<DWORD>(*length, static_cast<DWORD>(command.size()));
  std::memcpy(buffer, command.data(), count);
  *length = count;
  return Answer<int>("MBX_READ_SP_CMD_WAIT", 0, a, path, c, d, buffer, length, waitMs);
}
NX_STAND_IN_EXPORT int MBX_WRITE_SP_REPLY(MbxHandle a, int path, const void* reply, DWORD length) {
  nx::sim::mbplus::GiveSlaveReply(AdapterOf(a), path, static_cast<const std::uint8_t*>(reply), length);
  return Answer<int>("MBX_WRITE_SP_REPLY", 0, a, path, reply, length);
}
// The node's bytes and their count.
NX_STAND_IN_EXPORT int MBX_READ_GLOBAL_DATA_WAIT(MbxHandle a, int node, int c, void* buffer, DWORD* length, DWORD f) {
  int result = 1;
  {
    Network& network = TheNetwork();
    std::lock_guard lock(network.lock);
    const Published* published = node >= 1 && node <= 64 ? &network.nodes[static_cast<std::size_t>(node)] : nullptr;
    if (published != nullptr && !published->bytes.empty() && !published->failing && buffer != nullptr &&
        length != nullptr) {
      const DWORD count = std::min<DWORD>(*length, static_cast<DWORD>(published->bytes.size()));
      std::memcpy(buffer, published->bytes.data(), count);
      *length = count;
      result = 0;
    } else if (length != nullptr) {
      *length = 0;
    }
  }
  return Answer<int>("MBX_READ_GLOBAL_DATA_WAIT", result, a, node, c, buffer, length, f);
}
NX_STAND_IN_EXPORT int MBX_WRITE_GLOBAL_DATA(MbxHandle a, int b, DWORD c, const void* d, DWORD e) {
  return Answer<int>("MBX_WRITE_GLOBAL_DATA", 0, a, b, c, d, e);
}
// The reply length of the block's answered command, collected once.
NX_STAND_IN_EXPORT int MBX_GET_OVERLAPPED_RESULT(MbxHandle a, MbxOverlapped* b, DWORD* length, int d) {
  int result = 1;
  if (length != nullptr) *length = 0;
  {
    Commands& commands = TheCommands();
    std::lock_guard lock(commands.lock);
    const auto found = commands.pending.find(b);
    if (found != commands.pending.end() && found->second.answered) {
      if (length != nullptr) *length = found->second.length;
      commands.pending.erase(found);
      result = 0;
    }
  }
  return Answer<int>("MBX_GET_OVERLAPPED_RESULT", result, a, b, length, d);
}
#ifndef NX_MBPLUS_LACK_ENTRY
// The adapter's own node (16 bits at byte 6) is its number + 1; the nodes that publish global
// data are bits of the masks at bytes 64 (nodes 1-32) and 68 (33-64).
NX_STAND_IN_EXPORT int MBX_GET_DEVICE_STATS(MbxHandle handle, void* buffer, DWORD* length) {
  const int adapter = AdapterOf(handle);
  const bool present = AdapterPresent(adapter);
  if (present && buffer != nullptr && length != nullptr && *length >= 72) {
    auto* stats = static_cast<BYTE*>(buffer);
    std::memset(stats, 0, *length);
    stats[6] = static_cast<BYTE>(adapter + 1);
    Network& network = TheNetwork();
    std::lock_guard lock(network.lock);
    for (int node = 1; node <= 64; ++node) {
      const Published& published = network.nodes[static_cast<std::size_t>(node)];
      if (published.bytes.empty() && !published.failing) continue;
      const int bit = node - 1;
      stats[64 + bit / 8] |= static_cast<BYTE>(1u << (bit % 8));
    }
  }
  return Answer<int>("MBX_GET_DEVICE_STATS", present ? 0 : 1, handle, buffer, length);
}
#endif
