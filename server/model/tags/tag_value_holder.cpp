/*
 * Buffers the latest report of a source tag between the thread that delivers it and the one that
 * reads it. Connect registers the object as a client item, after which OnUpdate and OnInvalidate
 * overwrite the stored state and GetValue copies it out. Each report clears the consumed flag, and
 * the reader sets it again through SetUpdated. Only the newest report is kept.
 */
#include "server/model/tags/tag_value_holder.h"

#include <mutex>

#include "common/contract/tag.h"
#include "server/model/tags/tag_services.h"

namespace {

FILETIME GivenOrNow(const FILETIME* timestamp) {
  FILETIME time{};
  if (timestamp != nullptr)
    time = *timestamp;
  else
    GetSystemTimeAsFileTime(&time);
  return time;
}

}  // namespace

CTagValue::CTagValue(const WCHAR* itemId, DWORD scanRate, const VARIANT* initialValue)
    : m_itemId(itemId), m_scanRate(scanRate) {
  // VariantCopy clears its destination first, so both variants must be initialised before any
  // copy.
  VariantInit(&m_initialValue);
  VariantInit(&m_value);
  if (initialValue != nullptr) VariantCopy(&m_initialValue, initialValue);
  GetSystemTimeAsFileTime(&m_timestamp);
}

CTagValue::~CTagValue() {
  // Detaches before the variants are cleared, while the object is still whole.
  Disconnect();
  VariantClear(&m_value);
  VariantClear(&m_initialValue);
}

bool CTagValue::Connect() {
  nx::model::TagServices& items = nx::model::Tags();
  if (!items.ResolveItem(m_itemId, m_scanRate, this)) return false;
  if (!items.ActivateItem(this, true)) {
    // The item was already attached by ResolveItem, so a failed activation has to undo that.
    // m_connected is still false, and Disconnect would do nothing.
    items.ReleaseItem(this);
    return false;
  }
  m_connected = true;
  // When the path finds no tag, the scan rate given to the constructor stays.
  if (CTag* tag = items.FindTag(m_itemId)) m_scanRate = tag->GetScanRate();
  return true;
}

void CTagValue::Disconnect() {
  if (!m_connected) return;
  nx::model::TagServices& items = nx::model::Tags();
  items.ActivateItem(this, false);
  items.ReleaseItem(this);
  m_connected = false;
}

void CTagValue::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  // Returns before anything is stored, so the old quality, time stamp and consumed flag stay too.
  if (value.vt == VT_UNKNOWN) return;
  std::lock_guard lock(m_lock);
  VariantCopy(&m_value, &value);
  m_quality = quality != nullptr ? *quality : kQualityGood;
  m_timestamp = GivenOrNow(timestamp);
  m_consumed = false;
}

void CTagValue::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  std::lock_guard lock(m_lock);
  m_quality = quality;
  m_timestamp = GivenOrNow(timestamp);
  m_consumed = false;
}

void CTagValue::OnWriteComplete(int, DWORD) {}

bool CTagValue::GetValue(VARIANT* value, WORD* quality, FILETIME* timestamp, VARTYPE requested) {
  std::lock_guard lock(m_lock);
  *quality = m_quality;
  *timestamp = m_timestamp;
  // Both bits must be set: 0xD8 masks to 0xC0 and passes, while 0x40 stays 0x40 and the value is
  // withheld.
  if ((m_quality & kQualityGood) != kQualityGood) return true;
  const HRESULT result =
      requested == VT_EMPTY ? VariantCopy(value, &m_value) : VariantChangeType(value, &m_value, 0, requested);
  return SUCCEEDED(result);
}

// True from SetUpdated until the next report; a new holder starts at false.
bool CTagValue::IsUpdated() {
  std::lock_guard lock(m_lock);
  return m_consumed;
}

void CTagValue::SetUpdated() {
  std::lock_guard lock(m_lock);
  m_consumed = true;
}
