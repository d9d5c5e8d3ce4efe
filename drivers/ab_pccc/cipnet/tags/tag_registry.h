// What the driver keeps of its Logix tags beyond the scan tag record, reached through the
// handle in the record's area: the tag's request path and program name, the companion ".LEN"
// tag of a "<string>.DATA/n" tag, and on a companion the string tag whose read or write it is
// finishing. Beside them the array block table of each device, made with the device's first
// block and gone with its last. One registry serves the whole driver: tags are added and
// released by the framework's threads and read by the channels' threads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/array_blocks.h"
#include "drivers/ab_pccc/cipnet/tags/handle_slots.h"
#include "drivers/ab_pccc/cipnet/upload/symbol_addressing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/sync/ordered_mutex.h"

class CDevice;

namespace nx::cipnet {

struct LogixTagOwned {
  std::vector<std::uint8_t> requestPath;
  std::u16string programName;
  std::unique_ptr<CScanTag> lengthTag;  // owned by the string tag, never in the framework's tables
  CScanTag* stringTag = nullptr;        // on a companion: the string tag it finishes now
  // Where the tag lies in its controller's memory by the upload it was resolved against
  // (nothing: it is read by name).
  struct Resolution {
    const UploadState* project = nullptr;
    std::uint32_t version = 0;
    std::optional<PhysicalAddress> address;
  };
  std::optional<Resolution> physical{};
};

class LogixTagRegistry {
 public:
  LogixTagRegistry() : m_lock(sync::LockLevel::kDriverTagRegistry) {}

  SlotHandle Add(LogixTagOwned owned);
  // Out of the registry: the handle finds nothing from now on.
  std::optional<LogixTagOwned> Take(SlotHandle handle);
  // Runs `use` on what the tag owns while it is there; false when it is not.
  template <typename Use>
  bool With(SlotHandle handle, Use&& use) {
    std::lock_guard lock(m_lock);
    LogixTagOwned* owned = m_tags.Find(handle);
    if (owned == nullptr) return false;
    use(*owned);
    return true;
  }
  std::size_t Count() const;

  // The device's block of the element (array_blocks.h), with one more reference.
  LogixArrayBlockTable::Placement JoinBlock(const CDevice* device, std::span<const std::uint8_t> path,
                                            std::uint16_t lastElementIndex, std::int32_t lastElementOffset,
                                            std::uint32_t blockSize);
  void LeaveBlock(const CDevice* device, ArrayBlockHandle handle);
  // Runs `use` on the block and its table's block size while the block lives; false when
  // it is gone.
  template <typename Use>
  bool WithBlock(const CDevice* device, ArrayBlockHandle handle, Use&& use) {
    std::lock_guard lock(m_lock);
    const auto table = m_blocks.find(device);
    if (table == m_blocks.end()) return false;
    const std::uint32_t blockSize = table->second->BlockSize();
    return table->second->With(handle, [&](ArrayBlock& block) { use(block, blockSize); });
  }
  std::size_t BlockCount(const CDevice* device) const;

 private:
  mutable sync::OrderedMutex m_lock;
  HandleSlots<LogixTagOwned> m_tags;
  std::map<const CDevice*, std::unique_ptr<LogixArrayBlockTable>> m_blocks;
};

// The driver's registry.
LogixTagRegistry& TagRegistry();

}  // namespace nx::cipnet
