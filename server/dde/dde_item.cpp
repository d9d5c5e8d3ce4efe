/*
 * Turns the tag's callbacks into flags and a stored value that the DDE thread later collects.
 * OnUpdate and OnInvalidate raise kChanged, and TakeChangeToSend or TakePackedChange lowers it
 * once the change is taken for sending. The methods here take the item's lock, so a flag test and
 * the change that follows from it are one step for the other thread.
 */
#include "server/dde/dde_item.h"

#include "server/dde/dde_conversation.h"

namespace nx::dde {

void CDdeItem::OnUpdate(const VARIANT& value, const WORD* /*quality*/, const FILETIME* /*timestamp*/) {
  std::lock_guard lock(m_lock);
  const CValue received(value);
  // The first update counts as a change even if it equals the stored value, since the client has
  // seen nothing yet. Later ones are compared only while the item is valid and not waiting: 5
  // after 5 raises no flag, but 5 after an invalidation does.
  if ((m_flags & kFirstUpdate) == 0) {
    m_flags |= kChanged | kFirstUpdate;
  } else if ((m_flags & kValid) != 0 && (m_flags & kWaiting) == 0) {
    if (!received.IsEqual(m_value)) m_flags |= kChanged;
  } else {
    m_flags |= kChanged;
  }
  m_value = received;
  m_flags = static_cast<std::uint8_t>((m_flags | kValid) & ~kWaiting);
}

void CDdeItem::OnInvalidate(WORD quality, const FILETIME* /*timestamp*/) {
  if (quality != 0) return;
  std::lock_guard lock(m_lock);
  // Repeated invalidations report one change only. The old value stays in m_value, so readers must
  // look at kValid before using it.
  const bool alreadyInvalid = (m_flags & kFirstUpdate) != 0 && (m_flags & kValid) == 0;
  if (!alreadyInvalid) m_flags = static_cast<std::uint8_t>((m_flags & ~kValid) | kChanged | kFirstUpdate);
  m_flags = static_cast<std::uint8_t>(m_flags & ~kWaiting);
}

void CDdeItem::OnWriteComplete(int result, DWORD transaction) {
  std::lock_guard lock(m_lock);
  if (m_pendingWrites == 0) return;
  // If write 7 was given up and write 8 is pending, a late completion of 7 ends here and only 8
  // counts. An awaited 0 accepts any transaction.
  if (m_awaitedWrite != 0 && transaction != m_awaitedWrite) return;
  m_awaitedWrite = 0;
  --m_pendingWrites;
  if (m_owner != nullptr) m_owner->RecordWriteResult(result != 0, m_key);
}

void CDdeItem::Reset(CDdeConversation* owner, std::uintptr_t key) {
  // Taking the lock here means a write completion sees either the old owner or the new one, never
  // a half-reset item.
  std::lock_guard lock(m_lock);
  m_owner = owner;
  m_nextInConversation = nullptr;
  m_value.Clear();
  m_pendingWrites = 0;
  m_awaitedWrite = 0;
  m_key = key;
  m_flags = 0;
  m_packedFlags = 0;
  m_serverHandle = 0;
}

bool CDdeItem::HasFlags(std::uint8_t flags) const {
  std::lock_guard lock(m_lock);
  return (m_flags & flags) == flags;
}

void CDdeItem::SetFlags(std::uint8_t flags) {
  std::lock_guard lock(m_lock);
  m_flags |= flags;
}

void CDdeItem::ClearFlags(std::uint8_t flags) {
  std::lock_guard lock(m_lock);
  m_flags = static_cast<std::uint8_t>(m_flags & ~flags);
}

bool CDdeItem::TakeChangeToSend() {
  std::lock_guard lock(m_lock);
  if ((m_flags & (kActive | kChanged)) != (kActive | kChanged)) return false;
  // kChanged stays set in this case, so the change is still there once the blocking flag is
  // cleared.
  if ((m_flags & (kWaiting | kTemporaryPoke)) != 0) return false;
  m_flags = static_cast<std::uint8_t>(m_flags & ~kChanged);
  return true;
}

bool CDdeItem::HasPackedFlags(std::uint8_t flags) const {
  std::lock_guard lock(m_lock);
  return (m_packedFlags & flags) == flags;
}

void CDdeItem::SetPackedFlags(std::uint8_t flags) {
  std::lock_guard lock(m_lock);
  m_packedFlags |= flags;
}

void CDdeItem::ClearPackedFlags(std::uint8_t flags) {
  std::lock_guard lock(m_lock);
  m_packedFlags = static_cast<std::uint8_t>(m_packedFlags & ~flags);
}

CDdeItem::PackedChange CDdeItem::TakePackedChange(CValue& value) {
  std::lock_guard lock(m_lock);
  if ((m_flags & (kActive | kChanged)) != (kActive | kChanged)) return PackedChange::kNone;
  // Loss of the value is reported even while an acknowledgement is outstanding; only real values
  // are held back below.
  if ((m_flags & kValid) == 0) {
    m_flags = static_cast<std::uint8_t>(m_flags & ~kChanged);
    m_packedFlags |= kPackedSent;
    return PackedChange::kNoValue;
  }
  if ((m_packedFlags & kPackedNotifyOnly) != 0) {
    m_flags = static_cast<std::uint8_t>(m_flags & ~kChanged);
    return PackedChange::kChanged;
  }
  // The change stays pending, and m_value goes on being overwritten: if 5, 6 and 7 arrive before
  // the acknowledgement, the client next gets 7.
  if ((m_packedFlags & kPackedSent) != 0) return PackedChange::kNone;
  m_flags = static_cast<std::uint8_t>(m_flags & ~kChanged);
  m_packedFlags |= kPackedSent;
  value = m_value;
  return PackedChange::kValue;
}

CDdeItem::PackedRead CDdeItem::ReadForClient(CValue& value) {
  std::lock_guard lock(m_lock);
  if ((m_packedFlags & kPackedSent) != 0) return PackedRead::kWaitingForAck;
  // Set before the validity test, so a no-value answer also blocks further reads until the flag is
  // cleared.
  m_packedFlags |= kPackedSent;
  if ((m_flags & kValid) == 0) return PackedRead::kNoValue;
  value = m_value;
  return PackedRead::kValue;
}

void CDdeItem::AddPendingWrite(DWORD transaction) {
  std::lock_guard lock(m_lock);
  ++m_pendingWrites;
  m_awaitedWrite = transaction;
}

void CDdeItem::DropPendingWrite() {
  std::lock_guard lock(m_lock);
  if (m_pendingWrites > 0) --m_pendingWrites;
  m_awaitedWrite = 0;
}

}  // namespace nx::dde
