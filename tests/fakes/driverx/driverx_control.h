// What tests set and read of the card kit's stand-in (libdriverx.so): the system version it
// reports, the boards it opens and what they report, the commands it was asked to start (and
// how many starts fail), and the virtual cards plugged in behind board names, with the
// switches that make a board's kit operations fail.
#pragma once

#include <cstddef>
#include <cstdint>

// A card plugged in behind a board name: its dual-port memory, its I/O ports and the
// interrupts it raises. The stand-in calls it from the driver's threads; the card serves
// them at once (its memory and registers are atomic).
class DrvXTestBoard {
 public:
  virtual ~DrvXTestBoard() = default;
  virtual std::uint8_t ReadMemory(std::size_t offset) = 0;
  virtual void WriteMemory(std::size_t offset, std::uint8_t value) = 0;
  virtual std::uint8_t ReadPort(int, std::size_t) { return 0xFF; }
  virtual void WritePort(int, std::size_t, std::uint8_t) {}
  // True once for every interrupt raised since the last call.
  virtual bool TakeInterrupt() { return false; }
};

// Kit operations of a plugged board that a switch makes fail.
enum DrvXTestFault : int {
  kDrvXFailRegister = 2,    // the ISA board does not register
  kDrvXFailUnregister = 4,  // the ISA board does not unregister
  kDrvXFailPciQuery = 8,    // the PCI resource query fails
  kDrvXFailMemory = 16,     // the memory object is not created
  kDrvXFailMap = 32,        // the window does not map
  kDrvXFailInterrupt = 64,  // interrupts cannot be enabled
};

extern "C" {
// Back to a current system, no boards, no commands, no failures.
void DrvXTest_Reset();
void DrvXTest_SetSystemVersion(std::uint32_t major, std::uint32_t minor);
// A board of that 8-bit name opens and reports `value` at the channel-count offset of its
// device information (a negative value: the query fails).
void DrvXTest_AddBoard(const char* name, std::int32_t value);
// The next `count` command starts fail.
void DrvXTest_FailCommandStarts(int count);
// The commands asked for, in order, with the steady-clock milliseconds of each ask.
int DrvXTest_CommandCount();
const char* DrvXTest_Command(int index);
std::int64_t DrvXTest_CommandTimeMs(int index);
// Handles created and not closed.
int DrvXTest_OpenHandles();

// Plugs `board` in behind `name` (it opens by that name, its query reports one channel);
// null unplugs it. The board must outlive its plugging and every device opened on it.
void DrvXTest_PlugBoard(const char* name, DrvXTestBoard* board);
// The next `count` device objects are not created.
void DrvXTest_FailDeviceCreates(int count);
// The faults (DrvXTestFault bits) of the board of that name, kept across plugging.
void DrvXTest_SetFaults(const char* name, int faults);
// The memory windows of the board selected by the last map (0 before any).
int DrvXTest_SelectedWindow(const char* name);
// Memory objects and devices with interrupts enabled, not yet freed.
int DrvXTest_OpenMemories();
int DrvXTest_RegisteredBoards();
}
