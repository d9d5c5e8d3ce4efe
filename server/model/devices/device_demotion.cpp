// CDevice: the error state the driver framework reports and the auto-demotion it feeds. A
// period is timed on the 32-bit millisecond tick and ends when something asks IsDemoted
// after it elapsed; no timer runs.
#include <cstdint>

#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_group.h"
#include "platform/win/clock.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"

using nx::model::RecordLock;
namespace model = nx::model;

namespace {

// Milliseconds from `start` to `now`. Across a wrap of the tick the count is the largest
// tick value minus the start, plus now: one less than the modular difference.
std::int64_t ElapsedSince(DWORD start, DWORD now) {
  if (now < start) return static_cast<std::int64_t>(0xFFFFFFFFu - start) + now;
  return static_cast<std::int64_t>(now - start);
}

void LogDeviceEvent(CDevice& device, UINT eventId) {
  CString name;
  device.GetQualifiedName(name);
  LogEventById(eventId, static_cast<const WCHAR*>(name));
}

}  // namespace

void CDevice::SetErrorState(bool error) {
  if (m_errorState.exchange(error) != error) {
    UpdateTag(model::kTagError, model::BoolValue(error));
    UpdateTag(model::kTagNoError, model::BoolValue(!error));
  }
  if (!IsEnabled()) return;
  if (!error) {
    if (IsDemoted()) StopDemotionPeriod();
    return;
  }
  // Without auto-demotion in the driver no period can start, so nothing is counted.
  if (!HasDriverFlag(kDriverFlagAutoDemotion)) return;
  bool reachedCount = false;
  {
    RecordLock lock(*this);
    if (!GetAutoDemotionEnabled() || IsDemoted()) return;
    reachedCount = ++m_failureCount >= GetAutoDemotionCount();
  }
  if (reachedCount) StartDemotionPeriod();
}

bool CDevice::GetErrorState() { return m_errorState; }

int CDevice::GetFailureCount() {
  RecordLock lock(*this);
  return m_failureCount;
}

CInternalTag* CDevice::GetErrorTag() { return model::FindInternalTag(m_internalTagGroup, model::kTagError); }

bool CDevice::IsDemoted() {
  if (!HasDriverFlag(kDriverFlagAutoDemotion)) return false;
  {
    RecordLock lock(*this);
    CInternalTag* demoted = model::FindInternalTag(m_internalTagGroup, model::kTagDemoted);
    if (demoted == nullptr || !demoted->GetValue().GetBool()) return false;
    if (ElapsedSince(m_demotionStart, GetTickCount()) < GetAutoDemotionIntervalMS()) return true;
  }
  StopDemotionPeriod();
  return false;
}

void CDevice::StartDemotionPeriod() {
  if (!HasDriverFlag(kDriverFlagAutoDemotion)) return;
  {
    RecordLock lock(*this);
    UpdateTag(model::kTagDemoted, model::BoolValue(true));
    m_demotionStart = GetTickCount();
  }
  LogDeviceEvent(*this, model::kEvtDeviceDemoted);
}

void CDevice::StopDemotionPeriod() {
  if (!HasDriverFlag(kDriverFlagAutoDemotion)) return;
  {
    RecordLock lock(*this);
    UpdateTag(model::kTagDemoted, model::BoolValue(false));
    m_demotionStart = 0;
    m_failureCount = 0;
  }
  LogDeviceEvent(*this, model::kEvtDeviceNoLongerDemoted);
}

void CDevice::StopDemotionIfDemoted() {
  if (IsDemoted()) StopDemotionPeriod();
}
