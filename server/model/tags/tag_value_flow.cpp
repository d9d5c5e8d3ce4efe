// The tag at run time: client items attach and detach (handing the tag to its driver and
// back), the driver reports values, invalidations and write results, which reach every
// client item, scaled where the tag has a scaling.
#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "common/tables/table.h"
#include "platform/sync/lock_order.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_owners.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_services.h"
#include "server/model/tags/value.h"

namespace {

using nx::model::RecordLock;
using nx::model::Tags;

// A driver that is not ready to give a tag back is asked again after this pause, at most
// this many times (about ten seconds in all). After that the tag is left to the driver,
// which still holds it: it is not destroyed under the driver.
constexpr DWORD kRemoveRetryPauseMs = 10;
constexpr int kRemoveAttempts = 1000;

// Calls `notify` for every item from the head of the list. Each item's successor is read
// before the item is told, so an item may detach itself during its own notification, and
// asked for from memory, so that the wait for it overlaps the notification.
template <typename Notify>
void NotifyItems(CItem* head, Notify notify) {
  for (CItem* item = head; item != nullptr;) {
    CItem* next = item->GetNext();
    if (next != nullptr) __builtin_prefetch(next);
    notify(*item);
    item = next;
  }
}

// The driver bound to the channel, when its module is loaded.
CDriver* LoadedDriverOf(CChannel* channel) {
  CDriver* driver = nx::model::DriverOf(channel);
  return driver != nullptr && driver->IsLoaded() ? driver : nullptr;
}

}  // namespace

int CTag::AddClientItem(CItem* item) {
  RecordLock lock(*this);
  const bool first = m_items == nullptr;
  item->SetNext(m_items);
  item->SetTag(this);
  m_items = item;
  if (first && !IsInternal() && AddToDriver() == 0) {
    m_items = nullptr;
    item->SetTag(nullptr);
    item->SetNext(nullptr);
    return 0;
  }
  AddRef();
  return 1;
}

int CTag::AddToDriver() {
  SetFlag(kFlagAddingToDriver, true);
  int accepted = 0;
  try {
    CDriver* driver = m_items != nullptr ? LoadedDriverOf(m_items->GetChannel()) : nullptr;
    // Known inversion: the tag's lock is held across the driver's AddTag, which takes the
    // framework's context lock, while the framework takes tags' locks under its context lock.
    nx::sync::KnownLockInversion known;
    accepted = driver != nullptr && driver->AddTag(this) != 0 ? 1 : 0;
  } catch (...) {
    accepted = 0;  // a driver that fails while taking the tag has not taken it
  }
  SetFlag(kFlagAddingToDriver, false);
  return accepted;
}

void CTag::RemoveClientItem(CItem* item) {
  CChannel* channel = nullptr;
  // The hand-back runs without the lock, so that the driver's threads can still deliver
  // values and release the tag while the driver takes it back.
  if (DetachClientItem(item, channel)) ReturnToDriver(channel);
}

bool CTag::DetachClientItem(CItem* item, CChannel*& channel) {
  channel = item->GetChannel();
  RecordLock lock(*this);
  if (!Unlink(item)) return false;
  item->SetTag(nullptr);
  item->SetNext(nullptr);
  Release();
  if (m_items != nullptr || IsInternal()) return false;
  if (CTable* table = GetTable()) table->Remove(this);
  return true;
}

bool CTag::Unlink(CItem* item) {
  if (m_items == item) {
    m_items = item->GetNext();
    return item != nullptr;
  }
  for (CItem* previous = m_items; previous != nullptr; previous = previous->GetNext()) {
    if (previous->GetNext() == item) {
      previous->SetNext(item->GetNext());
      return true;
    }
  }
  return false;
}

void CTag::ReturnToDriver(CChannel* channel) {
  for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
    if (attempt > 0) Tags().Pause(kRemoveRetryPauseMs);
    // The driver is looked up for every attempt: the channel may have let it go meanwhile.
    CDriver* driver = LoadedDriverOf(channel);
    // Once the driver has agreed it may release the tag at any time, and a runtime tag
    // then destroys itself: nothing here touches the tag after that.
    if (driver == nullptr || driver->RemoveTag(this) != 0) return;
  }
}

DWORD CTag::UpdateActiveRefCount(int delta) {
  RecordLock lock(*this);
  return m_activeCount.fetch_add(static_cast<DWORD>(delta));
}

void CTag::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  RecordLock lock(*this);
  if (!IsScalingEnabled() || m_scaling == nullptr) {
    NotifyItems(m_items, [&](CItem& item) { item.OnUpdate(value, quality, timestamp); });
    return;
  }
  try {
    CValue scaled(value);
    m_scaling->RawToScaled(scaled);
    NotifyItems(m_items, [&](CItem& item) { item.OnUpdate(scaled, quality, timestamp); });
  } catch (...) {
    // The scaled copy could not be made (no memory): this update reaches no item rather
    // than an exception reaching the driver's thread.
  }
}

void CTag::OnInvalidate(const WORD* quality, const FILETIME* timestamp) {
  RecordLock lock(*this);
  const WORD given = quality != nullptr ? *quality : 0;
  NotifyItems(m_items, [&](CItem& item) { item.OnInvalidate(given, timestamp); });
}

void CTag::OnWriteComplete(int result, DWORD transaction) {
  RecordLock lock(*this);
  NotifyItems(m_items, [&](CItem& item) { item.OnWriteComplete(result, transaction); });
}

void CTag::OnDriverAttach(ULONG_PTR handle) { SetParam(handle); }

void CTag::OnDriverRelease() {
  SetParam(0);
  // A runtime tag goes with its driver's hold on it, unless the release arrives while the
  // tag is still being handed to the driver (its caller is using it).
  if (IsClientTag() && !HasFlag(kFlagAddingToDriver)) Delete();
}

ULONG_PTR CTag::GetDriverID() {
  RecordLock lock(*this);
  return GetParam();
}
