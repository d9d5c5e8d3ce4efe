// The card kit's device and memory objects as the card layer uses them: the kit's library
// bound by name once, a device object opened on a board, and its mapped dual-port window,
// reached byte by byte (each access one atomic access of the card's memory).
#pragma once

#include <cstdint>
#include <string>

#include "drivers/ab_pccc/cardnet/driverx_api.h"
#include "drivers/ab_pccc/cardnet/mailbox.h"
#include "platform/resources/library.h"

namespace nx::cardnet {

// An entry point of the kit's library, or null (also without the library).
template <class F>
F KitEntry(HMODULE module, const char* name) {
  return module != nullptr ? reinterpret_cast<F>(GetProcAddress(module, name)) : nullptr;
}

struct CardKitEntries {
  driverx::CreateHandleFn createHandle = nullptr;
  driverx::CloseHandleFn closeHandle = nullptr;
  driverx::OpenBoardFn openBoard = nullptr;
  driverx::QueryDeviceInfoFn queryDeviceInfo = nullptr;
  driverx::RegisterBoardFn registerBoard = nullptr;
  driverx::UnregisterBoardFn unregisterBoard = nullptr;
  driverx::CreateMemoryFn createMemory = nullptr;
  driverx::SelectWindowFn selectWindow = nullptr;
  driverx::MapMemoryFn mapMemory = nullptr;
  driverx::ReadMemoryFn readMemory = nullptr;
  driverx::WriteMemoryFn writeMemory = nullptr;
  driverx::FreeMemoryFn freeMemory = nullptr;
  driverx::ReadPortFn readPort = nullptr;
  driverx::WritePortFn writePort = nullptr;
  driverx::EnableInterruptFn enableInterrupt = nullptr;
  driverx::WaitInterruptFn waitInterrupt = nullptr;

  bool Complete() const;
};

// Bound once for the life of the driver; every entry null when the library cannot be loaded.
const CardKitEntries& CardKit();

std::string NarrowBoardName(const std::u16string& name);

// A device object of the kit; none until created.
class KitDevice {
 public:
  ~KitDevice() { Free(); }
  bool Create();
  void Free();
  bool Valid() const { return m_handle != nullptr; }
  void* Handle() const { return m_handle; }
  bool Open(const std::string& board);
  bool QueryPciResources();
  std::uint8_t ReadPort(int space, std::uint32_t offset) const;
  void WritePort(int space, std::uint32_t offset, std::uint8_t value);
  bool EnableInterrupt();
  // True when an interrupt came within `timeoutMs` (steady clock).
  bool WaitInterrupt(std::uint32_t timeoutMs);

 private:
  void* m_handle = nullptr;
};

// The mapped window of a device; reads 0xFF and ignores writes while not mapped.
class KitMemory final : public CardMemory {
 public:
  ~KitMemory() override { Free(); }
  bool Create(const KitDevice& device);
  bool Map(int window);
  void Free();
  bool Mapped() const { return m_mapped; }
  std::uint8_t Read(std::size_t offset) const override;
  void Write(std::size_t offset, std::uint8_t value) override;

 private:
  void* m_memory = nullptr;
  bool m_mapped = false;
};

}  // namespace nx::cardnet
