/*
 * Drives a run statistic from two source items. Activate connects both sources, Process lets the
 * pacer decide when a computation is due, and Compute reads the run item first and the value item
 * only while the run is on. The result, or the lack of one, goes to the clients through the base
 * class. Settings, holders, statistic and run flag are shared state, guarded by the record lock;
 * Compute and its helpers take no lock themselves and rely on Process holding it.
 */
#include "server/computed/run_statistic_tag.h"

#include "server/computed/computed_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/tag_value_holder.h"
#include "server/model/tags/value.h"

using nx::model::RecordLock;

namespace {

// All bits of the good mask must be set; a quality that shares only some of them is not good.
bool IsGood(WORD quality) { return (quality & CTagValue::kQualityGood) == CTagValue::kQualityGood; }

// The holder's value converted to `type`; false when there is none of good quality.
bool ReadHolder(CTagValue& holder, VARTYPE type, CValue& value) {
  WORD quality = 0;
  FILETIME timestamp{};
  return holder.GetValue(&value, &quality, &timestamp, type) && IsGood(quality);
}

}  // namespace

CAdvancedRunStatisticTag::CAdvancedRunStatisticTag(int kind, bool tracked,
                                                   std::unique_ptr<nx::computed::RunStatistic> statistic)
    : CAdvancedTag(kind, tracked), m_statistic(std::move(statistic)) {}

// The copy takes over the settings only: it starts without source holders, with its own empty
// statistic and with no run remembered.
CAdvancedRunStatisticTag::CAdvancedRunStatisticTag(const CAdvancedRunStatisticTag& other,
                                                   std::unique_ptr<nx::computed::RunStatistic> statistic)
    : CAdvancedTag(other),
      m_dataType(other.m_dataType),
      m_valueItemId(other.m_valueItemId),
      m_runItemId(other.m_runItemId),
      m_statistic(std::move(statistic)) {}

CAdvancedRunStatisticTag::~CAdvancedRunStatisticTag() = default;

DATATYPE CAdvancedRunStatisticTag::GetDataType() { return GetSetting(m_dataType); }
void CAdvancedRunStatisticTag::SetDataType(DATATYPE type) { SetSetting(m_dataType, type); }
CString CAdvancedRunStatisticTag::GetValueItemId() { return GetSetting(m_valueItemId); }
void CAdvancedRunStatisticTag::SetValueItemId(const WCHAR* itemId) { SetSetting(m_valueItemId, CString(itemId)); }
CString CAdvancedRunStatisticTag::GetRunItemId() { return GetSetting(m_runItemId); }
void CAdvancedRunStatisticTag::SetRunItemId(const WCHAR* itemId) { SetSetting(m_runItemId, CString(itemId)); }

// The checks under the record lock; the sources are connected after it, since connecting
// reaches their drivers, and attached under it again.
void CAdvancedRunStatisticTag::Activate() {
  CString name;
  CString valueItemId;
  CString runItemId;
  {
    RecordLock lock(*this);
    GetQualifiedName(name);
    valueItemId = m_valueItemId;
    runItemId = m_runItemId;
    if (!PassesSourceCheck(valueItemId, name, true) || !PassesSourceCheck(runItemId, name, true)) {
      nx::computed::LogSourceCheckFailed(name);
      return;
    }
  }
  std::unique_ptr<CTagValue> value = ConnectSource(valueItemId, name);
  // The run item is not connected when the value item failed, as the tag could not become active
  // anyway.
  std::unique_ptr<CTagValue> run = value != nullptr ? ConnectSource(runItemId, name) : nullptr;
  // A value holder without its run holder stays: the passes report its bad quality.
  RecordLock lock(*this);
  m_value = std::move(value);
  m_run = std::move(run);
  // Compute tests IsActive before it reads, and the reads dereference both holders unchecked, so
  // the tag may be active only while both exist.
  if (m_value != nullptr && m_run != nullptr) SetActive(true);
}

void CAdvancedRunStatisticTag::Deactivate() {
  // Locals are destroyed in reverse order: declared before the lock, the holders outlive it and
  // are released once the record is unlocked.
  std::unique_ptr<CTagValue> value;  // released after the record lock
  std::unique_ptr<CTagValue> run;
  RecordLock lock(*this);
  SetActive(false);
  value = std::move(m_value);
  run = std::move(m_run);
  m_statistic->Reset();
  m_pacer.Reset();
  // With the flag cleared, a run item that is true at the next activation counts as the start of a
  // new run.
  m_runWasOn = false;
}

void CAdvancedRunStatisticTag::Process(DWORD milliseconds) {
  RecordLock lock(*this);
  if (!HasClientItems()) return;
  if (m_pacer.IsDue(m_value.get(), milliseconds)) Compute();
}

int CAdvancedRunStatisticTag::Refresh() {
  RecordLock lock(*this);
  return m_pacer.RequestRefresh(m_value.get());
}

bool CAdvancedRunStatisticTag::References(const WCHAR* itemId) {
  Lock();
  const CString valueItemId = m_valueItemId;
  const CString runItemId = m_runItemId;
  Unlock();
  // The comparison works on copies, so the record is not locked while it runs.
  return SourcesReference({valueItemId, runItemId}, itemId);
}

// Example for the average: samples 4 and 6 with the run on deliver 4, then 5. With the run off, 5
// is delivered again and the value item is not read. When the run turns on with sample 10, newRun
// is true and 10 is delivered.
void CAdvancedRunStatisticTag::Compute() {
  bool run = false;
  if (!IsActive() || !ReadRun(run)) return ReportNoResult();
  if (run) {
    double sample = 0;
    const bool newRun = !m_runWasOn;
    m_runWasOn = true;
    // A bad sample empties the statistic while m_runWasOn stays true; the next good sample then
    // starts it afresh, although newRun is false.
    if (!ReadSample(sample) || !m_statistic->Take(sample, newRun)) return ReportNoResult();
  } else {
    m_runWasOn = false;
  }
  double result = 0;
  // Reached with an empty statistic when the run item is false and no run has left a result.
  if (!m_statistic->Result(result)) return ReportNoResult();
  CValue value;
  value.SetDouble(result);
  DeliverResult(value);
}

bool CAdvancedRunStatisticTag::ReadRun(bool& run) {
  CValue value;
  if (!ReadHolder(*m_run, VT_BOOL, value)) return false;
  run = value.boolVal != 0;
  return true;
}

bool CAdvancedRunStatisticTag::ReadSample(double& sample) {
  CValue value;
  if (!ReadHolder(*m_value, VT_R8, value)) return false;
  sample = value.dblVal;
  return true;
}

void CAdvancedRunStatisticTag::ReportNoResult() {
  m_statistic->Reset();
  DeliverNoResult();
}

CAdvancedAverageTag::CAdvancedAverageTag(bool tracked)
    : CAdvancedRunStatisticTag(kAverage, tracked, nx::computed::MakeMean()) {}
CAdvancedAverageTag::CAdvancedAverageTag(const CAdvancedAverageTag& other)
    : CAdvancedRunStatisticTag(other, nx::computed::MakeMean()) {}

CAdvancedMaximumTag::CAdvancedMaximumTag(bool tracked)
    : CAdvancedRunStatisticTag(kMaximum, tracked, nx::computed::MakeMaximum()) {}
CAdvancedMaximumTag::CAdvancedMaximumTag(const CAdvancedMaximumTag& other)
    : CAdvancedRunStatisticTag(other, nx::computed::MakeMaximum()) {}

CAdvancedMinimumTag::CAdvancedMinimumTag(bool tracked)
    : CAdvancedRunStatisticTag(kMinimum, tracked, nx::computed::MakeMinimum()) {}
CAdvancedMinimumTag::CAdvancedMinimumTag(const CAdvancedMinimumTag& other)
    : CAdvancedRunStatisticTag(other, nx::computed::MakeMinimum()) {}
