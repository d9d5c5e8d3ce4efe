/*
 * Keeps one block or array record as a channel's reference and tells, at each completed read,
 * whether it was the reference's and whether one came before. OnRequestTaken drops a lost
 * reference before it looks for a new one, so the same request can take its place. Arrays are
 * followed through the shared registry, blocks by their keys.
 */
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/timing_reference.h"

#include <mutex>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toyopuc {

void ReleasedTags::Watch(const CScanTag* record) {
  std::lock_guard lock(m_lock);
  m_watched[record] = false;
}

void ReleasedTags::Unwatch(const CScanTag* record) {
  std::lock_guard lock(m_lock);
  m_watched.erase(record);
}

void ReleasedTags::Released(const CScanTag* record) {
  std::lock_guard lock(m_lock);
  if (auto found = m_watched.find(record); found != m_watched.end()) found->second = true;
}

bool ReleasedTags::WasReleased(const CScanTag* record) const {
  std::lock_guard lock(m_lock);
  const auto found = m_watched.find(record);
  // A record not watched counts as released, so the caller drops it.
  return found == m_watched.end() || found->second;
}

ReleasedTags& TimingReferenceTags() {
  static ReleasedTags tags;
  return tags;
}

TimingReference::~TimingReference() { Drop(); }

void TimingReference::Drop() {
  if (m_record != nullptr && !m_block) TimingReferenceTags().Unwatch(m_record);
  m_record = nullptr;
  m_mark = false;
}

bool TimingReference::BlockScanned() const {
  CScanTag* block = FwAcquireBlock(m_context, m_key1, m_key2);
  if (block == nullptr) return false;
  // The keys may by now find another record, so the address is compared too; `m_record` itself is
  // not dereferenced.
  const bool scanned = block == m_record && block->flags.active;
  FwReleaseBlock(block);
  return scanned;
}

void TimingReference::OnRequestTaken(CScanTag& record) {
  if (m_record != nullptr && &record != m_record) {
    const bool gone = m_block ? !BlockScanned() : TimingReferenceTags().WasReleased(m_record);
    if (gone) Drop();
  }
  const bool read = !record.flags.writeRequest && (record.flags.blockRecord || record.flags.isArray);
  if (m_record != nullptr || !read) return;
  m_record = &record;
  m_block = record.flags.blockRecord;
  m_key1 = record.blockKey1;
  m_key2 = record.blockKey2;
  if (!m_block) TimingReferenceTags().Watch(m_record);
}

TimingReference::Completion TimingReference::OnReadCompleted(const CScanTag& record) {
  if (&record != m_record) return {};
  const Completion completion{.reference = true, .marked = m_mark};
  // Set after the result is built, so the first completion reports `marked` false.
  m_mark = true;
  return completion;
}

}  // namespace nx::toyopuc
