// The pending write images of the real-time clock's numbered blocks: one is made when the
// framework creates the block record of clock tags and goes with the record's release. An image
// is found by its block's keys, from the block record or from any of its members, so that a
// member's write or read reaches it while the framework holds the block for a read; a released
// block's keys find nothing.
#pragma once

#include <map>
#include <mutex>
#include <tuple>

#include "drivers/ab_pccc/cipnet/pccc/pccc_write_image.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CChannelContext;
class CScanTag;

namespace nx::cipnet {

class PcccBlockImages {
 public:
  PcccBlockImages() : m_lock(sync::LockLevel::kDriverLeaf) {}

  // drv_OnBlockCreated: a block of clock tags of a data-table device gets its image, of the
  // clock's data size; other blocks get none. False when memory runs out.
  bool Create(CScanTag& block);
  // drv_OnBlockRelease: the block's image, when it has one, is gone.
  void Destroy(CScanTag& block);
  // Runs `use` on the image of the record's block (the record is the block or a member of it)
  // while it lives; false when the block has none.
  template <typename Use>
  bool With(const CScanTag& record, Use&& use) {
    std::lock_guard lock(m_lock);
    const auto found = IsClockRecord(record) ? m_images.find(KeyOf(record)) : m_images.end();
    if (found == m_images.end()) return false;
    use(found->second);
    return true;
  }
  std::size_t Count() const;

 private:
  using Key = std::tuple<const CChannelContext*, DWORD, DWORD>;
  static bool IsClockRecord(const CScanTag& record);
  static Key KeyOf(const CScanTag& record);

  mutable sync::OrderedMutex m_lock;
  std::map<Key, PcccWriteImage> m_images;
};

// The driver's images.
PcccBlockImages& BlockImages();

}  // namespace nx::cipnet
