// The card kit's stand-in: the entry points the card driver binds by name, with the board
// entries kept in the platform registry under the kit's service key, command starts recorded
// (and failed on request), boards that open by name and report their channel count, and the
// system version it is told to report; and virtual cards plugged in behind board names, whose
// memory, ports and interrupts the card entry points reach, with switches that fail them.
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ab_pccc/cardnet/driverx_api.h"
#include "platform/registry/registry.h"
#include "tests/fakes/driverx/driverx_control.h"

// The driver looks these functions up by name, so they need unmangled C names and must stay
// visible even when the library is built with hidden symbols.
#define DRIVERX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using nx::cardnet::driverx::DeviceConfig;

// What the driver holds as an opaque device pointer. It keeps the board's name, not a pointer to
// the board, so each use looks the board up again and notices when it has been unplugged.
struct Handle {
  std::string board;
  bool interrupts = false;
};

// A memory object has its own copy of the board name and so does not depend on the handle it was
// created from. It reaches the card only once it is mapped.
struct Memory {
  std::string board;
  bool mapped = false;
};

struct State {
  std::mutex lock;
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
  // Boards that open by name and report this channel count; a negative count makes the query fail.
  // They have no memory or ports unless a card is also plugged in under the same name.
  std::map<std::string, std::int32_t> boards;
  int failStarts = 0;
  std::vector<std::string> commands;
  std::vector<std::int64_t> times;
  // Counts of live objects, like openMemories and registered below, by which a test can find what
  // the driver did not release.
  int openHandles = 0;
  std::map<std::string, DrvXTestBoard*> plugged;
  std::map<std::string, int> faults;
  std::map<std::string, int> windows;
  int failCreates = 0;
  int openMemories = 0;
  int registered = 0;
};

// Created on first use, which the language makes thread-safe, and shared by all the entry points.
State& Kit() {
  static State state;
  return state;
}

// The caller must hold the kit's lock, as for Plugged. A board without an entry has no faults.
int Faults(const State& kit, const std::string& board) {
  const auto found = kit.faults.find(board);
  return found != kit.faults.end() ? found->second : 0;
}

// The board plugged in behind the name, or null.
DrvXTestBoard* Plugged(const State& kit, const std::string& board) {
  const auto found = kit.plugged.find(board);
  return found != kit.plugged.end() ? found->second : nullptr;
}

// The board a mapped memory object reaches, or null; the board serves the access without the
// kit's lock, so that its emulator and the driver's threads meet only in its own memory.
DrvXTestBoard* MappedBoard(void* memory) {
  if (memory == nullptr) return nullptr;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  const auto* m = static_cast<Memory*>(memory);
  // The board is looked up at each access, so unplugging a card cuts off memory that was mapped
  // earlier.
  return m->mapped ? Plugged(kit, m->board) : nullptr;
}

// The counterpart of MappedBoard for ports: an opened handle is enough and no mapping is needed.
// The pointer is used after the lock is released, which is why a board has to outlive its use.
DrvXTestBoard* OpenedBoard(void* handle) {
  if (handle == nullptr) return nullptr;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return Plugged(kit, static_cast<Handle*>(handle)->board);
}

// Each byte becomes one UTF-16 unit, which is exact for ASCII names.
std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

void SetDword(HKEY key, const char16_t* name, std::uint32_t value) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

DRIVERX_EXPORT int DrvX_ConfigureDevice(const char* name, const DeviceConfig* config) {
  if (name == nullptr || config == nullptr) return 0;
  const std::u16string parameters = u"System\\CurrentControlSet\\Services\\DriverX\\Parameters";
  // The entry's earlier values go before the new ones are written.
  HKEY parent = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, parameters.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parent,
                     nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  const std::u16string board = Widen(name);
  // The result is ignored because a board configured for the first time has no key to delete. For
  // a board changed from ISA to PCI, this removes values such as MemBase, which the PCI branch
  // would not overwrite.
  RegDeleteKey(parent, board.c_str());
  HKEY key = nullptr;
  const LONG created = RegCreateKeyEx(parent, board.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // Closed before the result is checked, so that the parent key is released on both paths.
  RegCloseKey(parent);
  if (created != ERROR_SUCCESS) return 0;
  // A PCI board is described by its vendor and device numbers. For other buses the memory,
  // interrupt and port values are written only when their flags are set, so a missing value means
  // that the resource was not configured.
  if (config->interfaceType == nx::cardnet::driverx::kBusPci) {
    SetDword(key, u"InterfaceType", config->interfaceType);
    SetDword(key, u"VendorID", config->vendorId);
    SetDword(key, u"DeviceID", config->deviceId);
  } else {
    if (config->memoryFlag != 0) {
      SetDword(key, u"MemBase", config->memoryBase);
      SetDword(key, u"MemCount", config->memoryCount);
    }
    if (config->interruptFlag != 0) SetDword(key, u"InterruptLevel", config->interruptLevel);
    if (config->portFlag != 0) {
      SetDword(key, u"PortBase", config->portBase);
      SetDword(key, u"PortCount", config->portCount);
    }
    SetDword(key, u"Dynamic", config->dynamicFlag);
    SetDword(key, u"IgnoreConflicts", config->ignoreConflicts);
  }
  RegCloseKey(key);
  return 1;
}

DRIVERX_EXPORT void* DrvX_CreateHandle() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // Each refused creation uses up one of the failures asked for; it creates nothing and leaves the
  // count of open handles alone.
  if (kit.failCreates > 0) {
    --kit.failCreates;
    return nullptr;
  }
  ++kit.openHandles;
  // The caller owns the handle until it passes it to DrvX_CloseHandle.
  return new Handle;
}

DRIVERX_EXPORT void DrvX_CloseHandle(void* handle) {
  if (handle == nullptr) return;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  --kit.openHandles;
  delete static_cast<Handle*>(handle);
}

DRIVERX_EXPORT int DrvX_OpenBoard(void* handle, const char* board) {
  if (handle == nullptr || board == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // Either kind of board opens: one added with a channel count or one with a card plugged in. On
  // failure the handle keeps the board it had before.
  if (kit.boards.count(board) == 0 && kit.plugged.count(board) == 0) return 0;
  static_cast<Handle*>(handle)->board = board;
  return 1;
}

DRIVERX_EXPORT int DrvX_QueryDeviceInfo(void* handle, void* block) {
  if (handle == nullptr || block == nullptr) return 0;
  std::uint32_t size = 0;
  // The caller puts the block's size in its first four bytes. Copying them out makes no demand on
  // the block's alignment.
  std::memcpy(&size, block, sizeof size);
  // The block must reach past the four-byte channel count, or writing it would run over the
  // caller's buffer.
  if (size < nx::cardnet::driverx::kPktxChannelsOffset + 4) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  const std::string& name = static_cast<Handle*>(handle)->board;
  if ((Faults(kit, name) & kDrvXFailPciQuery) != 0) return 0;
  const auto board = kit.boards.find(name);
  // One channel is the answer for a board that is only plugged in; a count given through
  // DrvXTest_AddBoard takes precedence.
  std::int32_t channels = 1;
  if (board != kit.boards.end()) {
    channels = board->second;
  } else if (kit.plugged.count(name) == 0) {
    return 0;
  }
  if (channels < 0) return 0;
  const auto value = static_cast<std::uint32_t>(channels);
  std::memcpy(static_cast<char*>(block) + nx::cardnet::driverx::kPktxChannelsOffset, &value, sizeof value);
  return 1;
}

DRIVERX_EXPORT int DrvX_StartCommand(const char* commandLine) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // Recorded before the failure check, so that failed starts are listed too and a test can see
  // each retry. The time goes in at the same index as its command.
  kit.commands.emplace_back(commandLine != nullptr ? commandLine : "");
  kit.times.push_back(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  // With a count of 2, the next two starts fail and the third succeeds.
  if (kit.failStarts > 0) {
    --kit.failStarts;
    return 0;
  }
  return 1;
}

DRIVERX_EXPORT void DrvX_SystemVersion(std::uint32_t* major, std::uint32_t* minor) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  if (major != nullptr) *major = kit.major;
  if (minor != nullptr) *minor = kit.minor;
}

// The counts of open handles, memories and registered boards are kept, since objects that are
// still alive will lower them when they are released.
DRIVERX_EXPORT void DrvXTest_Reset() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.major = 10;
  kit.minor = 0;
  kit.boards.clear();
  kit.failStarts = 0;
  kit.commands.clear();
  kit.times.clear();
  kit.plugged.clear();
  kit.faults.clear();
  kit.windows.clear();
  kit.failCreates = 0;
}

DRIVERX_EXPORT void DrvXTest_SetSystemVersion(std::uint32_t major, std::uint32_t minor) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.major = major;
  kit.minor = minor;
}

DRIVERX_EXPORT void DrvXTest_AddBoard(const char* name, std::int32_t value) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.boards[name] = value;
}

DRIVERX_EXPORT void DrvXTest_FailCommandStarts(int count) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.failStarts = count;
}

DRIVERX_EXPORT int DrvXTest_CommandCount() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return static_cast<int>(kit.commands.size());
}

DRIVERX_EXPORT const char* DrvXTest_Command(int index) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // The text belongs to the recorded list, so the pointer holds only until another command is
  // recorded or the list is reset. An index out of range gives an empty text.
  return index >= 0 && index < static_cast<int>(kit.commands.size()) ? kit.commands[index].c_str() : "";
}

DRIVERX_EXPORT std::int64_t DrvXTest_CommandTimeMs(int index) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return index >= 0 && index < static_cast<int>(kit.times.size()) ? kit.times[index] : 0;
}

DRIVERX_EXPORT int DrvXTest_OpenHandles() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return kit.openHandles;
}

DRIVERX_EXPORT int DrvX_RegisterBoard(const char* board) {
  if (board == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // A switched failure comes before the lookup and leaves the count of registered boards
  // unchanged.
  if ((Faults(kit, board) & kDrvXFailRegister) != 0) return 0;
  if (kit.boards.count(board) == 0 && kit.plugged.count(board) == 0) return 0;
  ++kit.registered;
  return 1;
}

DRIVERX_EXPORT int DrvX_UnregisterBoard(const char* board) {
  if (board == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  if ((Faults(kit, board) & kDrvXFailUnregister) != 0) return 0;
  // The count stops at zero, because an unregister is accepted without checking that the board was
  // registered.
  if (kit.registered > 0) --kit.registered;
  return 1;
}

DRIVERX_EXPORT void* DrvX_CreateMemory(void* handle) {
  if (handle == nullptr) return nullptr;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  const std::string& board = static_cast<Handle*>(handle)->board;
  // An empty name means that no board has been opened on the handle, so there is nothing to create
  // memory for.
  if (board.empty() || (Faults(kit, board) & kDrvXFailMemory) != 0) return nullptr;
  ++kit.openMemories;
  return new Memory{board};
}

DRIVERX_EXPORT int DrvX_SelectWindow(void* memory, int window) {
  if (memory == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // The window is kept by board name, so memory objects of one board share it. It is only recorded
  // for the test: reads and writes pass their offset to the card unchanged.
  kit.windows[static_cast<Memory*>(memory)->board] = window;
  return 1;
}

DRIVERX_EXPORT int DrvX_MapMemory(void* memory) {
  if (memory == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  auto* m = static_cast<Memory*>(memory);
  // Mapping needs a plugged card; a board that was only added with a channel count opens but has
  // no memory to map.
  if ((Faults(kit, m->board) & kDrvXFailMap) != 0 || Plugged(kit, m->board) == nullptr) return 0;
  // A window selected before the map is kept; otherwise the board starts at window 0.
  kit.windows.try_emplace(m->board, 0);
  m->mapped = true;
  return 1;
}

DRIVERX_EXPORT std::uint8_t DrvX_ReadMemory(void* memory, std::uint32_t offset) {
  DrvXTestBoard* board = MappedBoard(memory);
  // Without a reachable card the read gives 0xFF, the same value a card without ports returns from
  // ReadPort.
  return board != nullptr ? board->ReadMemory(offset) : std::uint8_t{0xFF};
}

DRIVERX_EXPORT void DrvX_WriteMemory(void* memory, std::uint32_t offset, std::uint8_t value) {
  if (DrvXTestBoard* board = MappedBoard(memory)) board->WriteMemory(offset, value);
}

DRIVERX_EXPORT void DrvX_FreeMemory(void* memory) {
  if (memory == nullptr) return;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  --kit.openMemories;
  delete static_cast<Memory*>(memory);
}

DRIVERX_EXPORT std::uint8_t DrvX_ReadPort(void* handle, int space, std::uint32_t offset) {
  DrvXTestBoard* board = OpenedBoard(handle);
  return board != nullptr ? board->ReadPort(space, offset) : std::uint8_t{0xFF};
}

DRIVERX_EXPORT void DrvX_WritePort(void* handle, int space, std::uint32_t offset, std::uint8_t value) {
  if (DrvXTestBoard* board = OpenedBoard(handle)) board->WritePort(space, offset, value);
}

DRIVERX_EXPORT int DrvX_EnableInterrupt(void* handle) {
  if (handle == nullptr) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  auto* h = static_cast<Handle*>(handle);
  // As with mapping, only a plugged card will do. A refusal leaves the handle as it was, and
  // DrvX_WaitInterrupt then runs to its timeout.
  if ((Faults(kit, h->board) & kDrvXFailInterrupt) != 0 || Plugged(kit, h->board) == nullptr) return 0;
  h->interrupts = true;
  return 1;
}

DRIVERX_EXPORT int DrvX_WaitInterrupt(void* handle, std::uint32_t timeoutMs) {
  // The kit's own wait for its interrupt, on the steady clock: it bounds how long the driver's
  // interrupt thread takes to see its stop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    DrvXTestBoard* board = nullptr;
    {
      // The lock is held for the lookup alone, so that other threads can use the kit during a long
      // wait. Looking up again in each round also notices a card that is plugged or unplugged
      // meanwhile.
      State& kit = Kit();
      std::lock_guard guard(kit.lock);
      auto* h = static_cast<Handle*>(handle);
      if (h != nullptr && h->interrupts) board = Plugged(kit, h->board);
    }
    // The card is asked before the deadline is checked, so a timeout of 0 still polls once. Taking
    // the interrupt consumes it.
    if (board != nullptr && board->TakeInterrupt()) return 1;
    if (std::chrono::steady_clock::now() >= until) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

DRIVERX_EXPORT void DrvXTest_PlugBoard(const char* name, DrvXTestBoard* board) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  if (board != nullptr) {
    kit.plugged[name] = board;
  } else {
    kit.plugged.erase(name);
  }
}

DRIVERX_EXPORT void DrvXTest_FailDeviceCreates(int count) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.failCreates = count;
}

DRIVERX_EXPORT void DrvXTest_SetFaults(const char* name, int faults) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  // The new bits replace the old ones: to fail both memory creation and mapping, pass 16 + 32 = 48
  // in one call, and pass 0 to clear them.
  kit.faults[name] = faults;
}

DRIVERX_EXPORT int DrvXTest_SelectedWindow(const char* name) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  const auto found = kit.windows.find(name);
  return found != kit.windows.end() ? found->second : 0;
}

DRIVERX_EXPORT int DrvXTest_OpenMemories() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return kit.openMemories;
}

DRIVERX_EXPORT int DrvXTest_RegisteredBoards() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  return kit.registered;
}
