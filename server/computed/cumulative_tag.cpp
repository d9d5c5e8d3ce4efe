/*
 * Connects to a counter item, remembers its last good sample and delivers the difference to the
 * next one. Activate creates the connection, Process asks the pacer when a computation is due,
 * Compute reads and delivers, and Deactivate drops the connection and the remembered sample. These
 * calls share m_counter, m_previous and m_pacer under the record lock; connecting and releasing
 * the counter happen outside it.
 */
#include "server/computed/cumulative_tag.h"

#include "server/computed/computed_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/tag_value_holder.h"

using nx::model::RecordLock;

namespace {

// The growth from `previous` to `sample` in an unsigned counter of `bits` bits that rolls
// over at `maximum` (only its low bits take part).
DWORD Growth(DWORD previous, DWORD sample, DWORD maximum, unsigned bits) {
  // Shifting a 32-bit value by 32 is undefined, so the full width has its own case; 8 bits give
  // 256 - 1 = 255.
  const DWORD mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  const DWORD growth = sample >= previous ? sample - previous : maximum - previous + sample;
  return growth & mask;
}

}  // namespace

CAdvancedOracleCumulativeTag::CAdvancedOracleCumulativeTag(bool tracked) : CAdvancedTag(kCumulative, tracked) {}

// Only the configuration is copied. The connection, the previous sample and the pacer start as in
// a new tag.
CAdvancedOracleCumulativeTag::CAdvancedOracleCumulativeTag(const CAdvancedOracleCumulativeTag& other)
    : CAdvancedTag(other),
      m_dataType(other.m_dataType),
      m_counterItemId(other.m_counterItemId),
      m_maximumValue(other.m_maximumValue) {}

CAdvancedOracleCumulativeTag::~CAdvancedOracleCumulativeTag() = default;

DATATYPE CAdvancedOracleCumulativeTag::GetDataType() { return GetSetting(m_dataType); }
void CAdvancedOracleCumulativeTag::SetDataType(DATATYPE type) { SetSetting(m_dataType, type); }
CString CAdvancedOracleCumulativeTag::GetCounterItemId() { return GetSetting(m_counterItemId); }
void CAdvancedOracleCumulativeTag::SetCounterItemId(const WCHAR* itemId) {
  SetSetting(m_counterItemId, CString(itemId));
}
DWORD CAdvancedOracleCumulativeTag::GetMaximumValue() { return GetSetting(m_maximumValue); }
void CAdvancedOracleCumulativeTag::SetMaximumValue(DWORD maximum) { SetSetting(m_maximumValue, maximum); }

// The check under the record lock; the counter is connected after it, since connecting
// reaches its driver, and attached under it again.
void CAdvancedOracleCumulativeTag::Activate() {
  CString name;
  CString counterItemId;
  {
    RecordLock lock(*this);
    GetQualifiedName(name);
    counterItemId = m_counterItemId;
    if (!PassesSourceCheck(counterItemId, name, true)) {
      nx::computed::LogSourceCheckFailed(name);
      return;
    }
  }
  std::unique_ptr<CTagValue> counter = ConnectSource(counterItemId, name);
  if (counter == nullptr) return;
  RecordLock lock(*this);
  m_counter = std::move(counter);
  SetActive(true);
}

void CAdvancedOracleCumulativeTag::Deactivate() {
  std::unique_ptr<CTagValue> counter;  // released after the record lock
  RecordLock lock(*this);
  SetActive(false);
  // Leaves m_counter null, which Process tests before it computes.
  counter = std::move(m_counter);
  // Without this the first computation after the next activation would deliver the growth since
  // the old sample instead of the counter itself.
  m_previous.Clear();
  m_pacer.Reset();
}

void CAdvancedOracleCumulativeTag::Process(DWORD milliseconds) {
  RecordLock lock(*this);
  // A pass without client items does not move the previous sample, so the next computation covers
  // the whole time between.
  if (!HasClientItems() || m_counter == nullptr) return;
  if (m_pacer.IsDue(m_counter.get(), milliseconds)) Compute();
}

int CAdvancedOracleCumulativeTag::Refresh() {
  RecordLock lock(*this);
  return m_pacer.RequestRefresh(m_counter.get());
}

bool CAdvancedOracleCumulativeTag::References(const WCHAR* itemId) {
  return SourcesReference({GetCounterItemId()}, itemId);
}

void CAdvancedOracleCumulativeTag::Compute() {
  CValue sample;
  WORD quality = 0;
  FILETIME timestamp{};
  const bool read = m_counter->GetValue(&sample, &quality, &timestamp, DataTypeToVarType(m_dataType));
  CValue increment;
  bool good = false;
  // Compares only the good bits, so further status bits in the quality do not reject a sample.
  if (read && (quality & CTagValue::kQualityGood) == CTagValue::kQualityGood) {
    if (m_previous.vt == VT_EMPTY) {
      increment = sample;  // the first computation delivers the counter itself
      good = true;
    } else {
      good = Increment(sample, increment);
    }
    // Bad readings skip this, so their growth is not lost: a Word counter read as 100, bad, 130
    // after activation delivers 100, no result, then 30.
    m_previous = sample;
  }
  if (good)
    DeliverResult(increment);
  else
    DeliverNoResult();
  m_counter->SetUpdated();
}

bool CAdvancedOracleCumulativeTag::Increment(const CValue& sample, CValue& increment) const {
  const DWORD previous = m_previous.GetDWord();
  switch (sample.vt) {
    case VT_UI1:
      // The sample's own type sets the width; for a Byte, previous 100 and sample 120 give 20.
      increment.SetByte(static_cast<BYTE>(Growth(previous & 0xFF, sample.bVal, m_maximumValue, 8)));
      return true;
    case VT_UI2:
      increment.SetWord(static_cast<WORD>(Growth(previous & 0xFFFF, sample.uiVal, m_maximumValue, 16)));
      return true;
    case VT_UI4:
      increment.SetDWord(Growth(previous, sample.ulVal, m_maximumValue, 32));
      return true;
    default:
      return false;
  }
}
