// The card kit's stand-in: the entry points the card driver binds by name, with the board
// entries kept in the platform registry under the kit's service key, command starts recorded
// (and failed on request), boards that open by name and report their channel count, and the
// system version it is told to report.
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/driverx_api.h"
#include "platform/registry/registry.h"
#include "tests/fakes/driverx/driverx_control.h"

#define DRIVERX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using nx::cardnet::driverx::DeviceConfig;

struct Handle {
  std::string board;
};

struct State {
  std::mutex lock;
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
  std::map<std::string, std::int32_t> boards;
  int failStarts = 0;
  std::vector<std::string> commands;
  std::vector<std::int64_t> times;
  int openHandles = 0;
};

State& Kit() {
  static State state;
  return state;
}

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
  RegDeleteKey(parent, board.c_str());
  HKEY key = nullptr;
  const LONG created = RegCreateKeyEx(parent, board.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(parent);
  if (created != ERROR_SUCCESS) return 0;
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
  ++kit.openHandles;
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
  if (kit.boards.count(board) == 0) return 0;
  static_cast<Handle*>(handle)->board = board;
  return 1;
}

DRIVERX_EXPORT int DrvX_QueryDeviceInfo(void* handle, void* block) {
  if (handle == nullptr || block == nullptr) return 0;
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (size < nx::cardnet::driverx::kPktxChannelsOffset + 4) return 0;
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  const auto board = kit.boards.find(static_cast<Handle*>(handle)->board);
  if (board == kit.boards.end() || board->second < 0) return 0;
  const auto value = static_cast<std::uint32_t>(board->second);
  std::memcpy(static_cast<char*>(block) + nx::cardnet::driverx::kPktxChannelsOffset, &value, sizeof value);
  return 1;
}

DRIVERX_EXPORT int DrvX_StartCommand(const char* commandLine) {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.commands.emplace_back(commandLine != nullptr ? commandLine : "");
  kit.times.push_back(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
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

DRIVERX_EXPORT void DrvXTest_Reset() {
  State& kit = Kit();
  std::lock_guard guard(kit.lock);
  kit.major = 10;
  kit.minor = 0;
  kit.boards.clear();
  kit.failStarts = 0;
  kit.commands.clear();
  kit.times.clear();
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
