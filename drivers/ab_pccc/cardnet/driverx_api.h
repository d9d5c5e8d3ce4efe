// The card kit's library as the card driver binds it by name: its device configuration record
// and the entry points the driver calls. Only these names and layouts are relied on; the kit
// itself (or the stand-in in its place) decides how they are served.
#pragma once

#include <cstdint>

namespace nx::cardnet::driverx {

// The library's file name, looked for beside the program first.
inline constexpr char16_t kLibraryName[] = u"libdriverx.so";

inline constexpr std::uint32_t kBusIsa = 1;
inline constexpr std::uint32_t kBusPci = 5;
inline constexpr std::uint32_t kIsaRecordSize = 104;
inline constexpr std::uint32_t kDeviceInfoSize = 308;
// Byte offset in the device information block of the PKTX card's channel count (1 or 2).
inline constexpr std::uint32_t kPktxChannelsOffset = 136;

// The device configuration record of a board entry; fields not named stay zero.
struct DeviceConfig {
  std::uint32_t recordSize = 0;
  std::uint32_t interfaceType = 0;
  std::uint32_t vendorId = 0;
  std::uint32_t deviceId = 0;
  std::uint32_t portFlag = 0;
  std::uint32_t portBase = 0;
  std::uint32_t portCount = 0;
  std::uint32_t interruptFlag = 0;
  std::uint32_t interruptLevel = 0;
  std::uint32_t memoryFlag = 0;
  std::uint32_t memoryBase = 0;
  std::uint32_t memoryCount = 0;
  std::uint32_t dynamicFlag = 0;
  std::uint32_t ignoreConflicts = 0;
  std::uint32_t reserved[12] = {};
};
static_assert(sizeof(DeviceConfig) == kIsaRecordSize);

extern "C" {
// Writes the entry of a board or board family (8-bit name); its result is not relied on.
using ConfigureDeviceFn = int (*)(const char* name, const DeviceConfig* config);
// A handle of the kit, or null.
using CreateHandleFn = void* (*)();
using CloseHandleFn = void (*)(void* handle);
// Non-zero when the board of that 8-bit name opens.
using OpenBoardFn = int (*)(void* handle, const char* board);
// Fills the block whose first 32-bit word holds its size; non-zero when filled.
using QueryDeviceInfoFn = int (*)(void* handle, void* block);
// Starts the command line as a process of its own, without a window, and does not wait for
// it; non-zero when it started.
using StartCommandFn = int (*)(const char* commandLine);
// The system's version number.
using SystemVersionFn = void (*)(std::uint32_t* major, std::uint32_t* minor);

// Card access. An ISA board is registered with the kit by its name before it is opened, and
// unregistered when it is let go; non-zero when done.
using RegisterBoardFn = int (*)(const char* board);
using UnregisterBoardFn = int (*)(const char* board);
// The memory object of an opened board, or null; its window selected (1 for the second window
// of a card that has two) and mapped, non-zero when done; then byte reads and writes of the
// mapped dual-port window, each one access of the card's memory.
using CreateMemoryFn = void* (*)(void* handle);
using SelectWindowFn = int (*)(void* memory, int window);
using MapMemoryFn = int (*)(void* memory);
using ReadMemoryFn = std::uint8_t (*)(void* memory, std::uint32_t offset);
using WriteMemoryFn = void (*)(void* memory, std::uint32_t offset, std::uint8_t value);
using FreeMemoryFn = void (*)(void* memory);
// A byte of the board's I/O space 0 (the ISA port range) or 1 (the PCI card's register range).
using ReadPortFn = std::uint8_t (*)(void* handle, int space, std::uint32_t offset);
using WritePortFn = void (*)(void* handle, int space, std::uint32_t offset, std::uint8_t value);
// Enables the board's interrupt; non-zero when interrupts will arrive. Then each wait returns
// 1 when an interrupt came within `timeoutMs`, 0 when none came.
using EnableInterruptFn = int (*)(void* handle);
using WaitInterruptFn = int (*)(void* handle, std::uint32_t timeoutMs);
}

}  // namespace nx::cardnet::driverx
