/*
 * Binds the card kit library's entry points at run time and wraps its device and memory handles.
 * CardKit fills the table once; KitDevice opens a board and reaches its ports and interrupt, while
 * KitMemory maps a window and accesses it byte by byte. A device must be created before it is
 * opened, and memory must be created from a device before it is mapped. Without a handle or a
 * mapping, reads give 0xFF and writes do nothing.
 */
#include "drivers/ab_pccc/cardnet/card_kit.h"

#include <array>
#include <cstring>

namespace nx::cardnet {

bool CardKitEntries::Complete() const {
  return createHandle && closeHandle && openBoard && queryDeviceInfo && registerBoard && unregisterBoard &&
         createMemory && selectWindow && mapMemory && readMemory && writeMemory && freeMemory && readPort &&
         writePort && enableInterrupt && waitInterrupt;
}

const CardKitEntries& CardKit() {
  // Filled on the first call and kept for the life of the process, so a library that failed to
  // load is not tried again. The module is not released here, which keeps the entry pointers
  // usable.
  static const CardKitEntries entries = [] {
    CardKitEntries e;
    HMODULE module = LoadLibrary(driverx::kLibraryName);
    if (module == nullptr) return e;
    e.createHandle = KitEntry<driverx::CreateHandleFn>(module, "DrvX_CreateHandle");
    e.closeHandle = KitEntry<driverx::CloseHandleFn>(module, "DrvX_CloseHandle");
    e.openBoard = KitEntry<driverx::OpenBoardFn>(module, "DrvX_OpenBoard");
    e.queryDeviceInfo = KitEntry<driverx::QueryDeviceInfoFn>(module, "DrvX_QueryDeviceInfo");
    e.registerBoard = KitEntry<driverx::RegisterBoardFn>(module, "DrvX_RegisterBoard");
    e.unregisterBoard = KitEntry<driverx::UnregisterBoardFn>(module, "DrvX_UnregisterBoard");
    e.createMemory = KitEntry<driverx::CreateMemoryFn>(module, "DrvX_CreateMemory");
    e.selectWindow = KitEntry<driverx::SelectWindowFn>(module, "DrvX_SelectWindow");
    e.mapMemory = KitEntry<driverx::MapMemoryFn>(module, "DrvX_MapMemory");
    e.readMemory = KitEntry<driverx::ReadMemoryFn>(module, "DrvX_ReadMemory");
    e.writeMemory = KitEntry<driverx::WriteMemoryFn>(module, "DrvX_WriteMemory");
    e.freeMemory = KitEntry<driverx::FreeMemoryFn>(module, "DrvX_FreeMemory");
    e.readPort = KitEntry<driverx::ReadPortFn>(module, "DrvX_ReadPort");
    e.writePort = KitEntry<driverx::WritePortFn>(module, "DrvX_WritePort");
    e.enableInterrupt = KitEntry<driverx::EnableInterruptFn>(module, "DrvX_EnableInterrupt");
    e.waitInterrupt = KitEntry<driverx::WaitInterruptFn>(module, "DrvX_WaitInterrupt");
    // A library without every card entry serves no card.
    if (!e.Complete()) e = CardKitEntries{};
    return e;
  }();
  return entries;
}

std::string NarrowBoardName(const std::u16string& name) {
  std::string out;
  // One character comes out per UTF-16 unit, so the name keeps its length; a unit of 0x80 or above
  // becomes '?'.
  for (char16_t c : name) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

bool KitDevice::Create() {
  Free();
  // The table is either complete or empty, so this one pointer answers for all of them, and a
  // handle that exists implies that every entry does.
  if (CardKit().createHandle == nullptr) return false;
  m_handle = CardKit().createHandle();
  return m_handle != nullptr;
}

void KitDevice::Free() {
  if (m_handle == nullptr) return;
  CardKit().closeHandle(m_handle);
  m_handle = nullptr;
}

bool KitDevice::Open(const std::string& board) {
  return m_handle != nullptr && CardKit().openBoard(m_handle, board.c_str()) != 0;
}

bool KitDevice::QueryPciResources() {
  if (m_handle == nullptr) return false;
  alignas(4) std::array<std::uint8_t, driverx::kDeviceInfoSize> block{};
  const std::uint32_t size = driverx::kDeviceInfoSize;
  // The block carries its own size in its first four bytes into the call. Only success is
  // reported; the returned contents are dropped with the block.
  std::memcpy(block.data(), &size, sizeof size);
  return CardKit().queryDeviceInfo(m_handle, block.data()) != 0;
}

std::uint8_t KitDevice::ReadPort(int space, std::uint32_t offset) const {
  return m_handle != nullptr ? CardKit().readPort(m_handle, space, offset) : std::uint8_t{0xFF};
}

void KitDevice::WritePort(int space, std::uint32_t offset, std::uint8_t value) {
  if (m_handle != nullptr) CardKit().writePort(m_handle, space, offset, value);
}

bool KitDevice::EnableInterrupt() { return m_handle != nullptr && CardKit().enableInterrupt(m_handle) != 0; }

bool KitDevice::WaitInterrupt(std::uint32_t timeoutMs) {
  // Only a result of 1 counts as an interrupt; every other result reads as false.
  return m_handle != nullptr && CardKit().waitInterrupt(m_handle, timeoutMs) == 1;
}

bool KitMemory::Create(const KitDevice& device) {
  Free();
  if (!device.Valid()) return false;
  m_memory = CardKit().createMemory(device.Handle());
  return m_memory != nullptr;
}

bool KitMemory::Map(int window) {
  if (m_memory == nullptr) return false;
  // The window is selected first, and mapping is skipped when that fails. A failed remap also
  // clears m_mapped, so later reads give 0xFF instead of reaching the card.
  m_mapped = CardKit().selectWindow(m_memory, window) != 0 && CardKit().mapMemory(m_memory) != 0;
  return m_mapped;
}

void KitMemory::Free() {
  if (m_memory == nullptr) return;
  CardKit().freeMemory(m_memory);
  m_memory = nullptr;
  m_mapped = false;
}

std::uint8_t KitMemory::Read(std::size_t offset) const {
  return m_mapped ? CardKit().readMemory(m_memory, static_cast<std::uint32_t>(offset)) : std::uint8_t{0xFF};
}

void KitMemory::Write(std::size_t offset, std::uint8_t value) {
  if (m_mapped) CardKit().writeMemory(m_memory, static_cast<std::uint32_t>(offset), value);
}

}  // namespace nx::cardnet
