// The pending write images of the real-time clock's numbered blocks: one is made when the
// framework creates the block record of clock tags and goes with the record's release. The
// record keeps only the image's handle, so that a handle of a released block finds nothing.
#pragma once

#include <mutex>

#include "drivers/ab_pccc/cipnet/handle_slots.h"
#include "drivers/ab_pccc/cipnet/pccc_write_image.h"
#include "platform/sync/ordered_mutex.h"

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
  // Runs `use` on the block's image while it lives; false when the block has none.
  template <typename Use>
  bool With(const CScanTag& block, Use&& use) {
    std::lock_guard lock(m_lock);
    PcccWriteImage* image = m_images.Find(HandleOf(block));
    if (image == nullptr) return false;
    use(*image);
    return true;
  }
  std::size_t Count() const;

 private:
  static SlotHandle HandleOf(const CScanTag& block);

  mutable sync::OrderedMutex m_lock;
  HandleSlots<PcccWriteImage> m_images;
};

// The driver's images.
PcccBlockImages& BlockImages();

}  // namespace nx::cipnet
