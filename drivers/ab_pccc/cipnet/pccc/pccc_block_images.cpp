/*
 * Keeps a map from a block's context and two block keys to its pending write image. Create and
 * Destroy fill and empty it, and With looks an image up for a block or a member; each takes m_lock
 * around the map access.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_block_images.h"

#include <new>

#include "common/contract/device.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::cipnet {

bool PcccBlockImages::IsClockRecord(const CScanTag& record) {
  // The model is checked before the area is read, so the clock flag is tested on tags of PCCC
  // models alone.
  if (record.device == nullptr || record.device->GetModel() == nullptr ||
      !IsPcccModel(ModelIndex(record.device->GetModel()))) {
    return false;
  }
  const PcccTagArea& area = PcccAreaOf(record);
  return area.Has(kPcccClockTag) && area.rtcSize > 0;
}

PcccBlockImages::Key PcccBlockImages::KeyOf(const CScanTag& record) {
  return {record.context, record.blockKey1, record.blockKey2};
}

bool PcccBlockImages::Create(CScanTag& block) {
  if (!block.flags.blockRecord || !IsClockRecord(block)) return true;
  try {
    std::lock_guard lock(m_lock);
    // A key that is already present gets a fresh image, so values pending under it do not carry
    // over.
    m_images.insert_or_assign(KeyOf(block), PcccWriteImage(PcccAreaOf(block).rtcSize));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void PcccBlockImages::Destroy(CScanTag& block) {
  if (!block.flags.blockRecord || !IsClockRecord(block)) return;
  std::lock_guard lock(m_lock);
  m_images.erase(KeyOf(block));
}

std::size_t PcccBlockImages::Count() const {
  std::lock_guard lock(m_lock);
  return m_images.size();
}

PcccBlockImages& BlockImages() {
  static PcccBlockImages images;
  return images;
}

}  // namespace nx::cipnet
