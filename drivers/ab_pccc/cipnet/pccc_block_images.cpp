/*
 * Gives clock blocks of data-table devices their write image and takes it back when the record
 * goes. Create, Destroy and HandleOf share one eligibility test, and the slot table is touched
 * only under the lock.
 */
#include "drivers/ab_pccc/cipnet/pccc_block_images.h"

#include <new>

#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/models.h"
#include "drivers/ab_pccc/cipnet/pccc_tag_area.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::cipnet {
namespace {

bool IsPcccRecord(const CScanTag& record) {
  return record.device != nullptr && record.device->GetModel() != nullptr &&
         IsPcccModel(ModelIndex(record.device->GetModel()));
}

bool IsClockBlock(const CScanTag& block) {
  // The order counts: the tag area is read only after the record is known to be a block of a
  // data-table model.
  if (!block.flags.blockRecord || !IsPcccRecord(block)) return false;
  const PcccTagArea& area = PcccAreaOf(block);
  return area.Has(kPcccClockTag) && area.rtcSize > 0;
}

}  // namespace

SlotHandle PcccBlockImages::HandleOf(const CScanTag& block) {
  return IsClockBlock(block) ? PcccAreaOf(block).writeImage : SlotHandle{};
}

bool PcccBlockImages::Create(CScanTag& block) {
  // A block that needs no image is a success, so false is left for memory running out.
  if (!IsClockBlock(block)) return true;
  PcccTagArea& area = PcccAreaOf(block);
  try {
    std::lock_guard lock(m_lock);
    area.writeImage = m_images.Add(PcccWriteImage(area.rtcSize));
  } catch (const std::bad_alloc&) {
    area.writeImage = SlotHandle{};
    return false;
  }
  return true;
}

void PcccBlockImages::Destroy(CScanTag& block) {
  const SlotHandle handle = HandleOf(block);
  if (!handle) return;
  {
    std::lock_guard lock(m_lock);
    m_images.Take(handle);
  }
  // With the handle cleared, a second Destroy of the same block returns early.
  PcccAreaOf(block).writeImage = SlotHandle{};
}

std::size_t PcccBlockImages::Count() const {
  std::lock_guard lock(m_lock);
  return m_images.Count();
}

PcccBlockImages& BlockImages() {
  static PcccBlockImages images;
  return images;
}

}  // namespace nx::cipnet
