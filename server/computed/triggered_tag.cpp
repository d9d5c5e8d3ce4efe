/*
 * Passes each read and write of the trigger's settings to m_trigger under the record lock,
 * returning texts as CString values so that callers hold nothing guarded by it.
 */
#include "server/computed/triggered_tag.h"

#include "server/model/records/record_lock.h"

using nx::computed::ComputeTrigger;
using nx::model::RecordLock;

ComputeTrigger::Mode CAdvancedTriggeredTag::GetTriggerMode() {
  RecordLock lock(*this);
  return m_trigger.GetMode();
}

void CAdvancedTriggeredTag::GetRate(DWORD* rate, DWORD* resolution) {
  RecordLock lock(*this);
  m_trigger.GetRate(rate, resolution);
}

void CAdvancedTriggeredTag::SetRate(DWORD rate, DWORD resolution) {
  RecordLock lock(*this);
  // The trigger tells whether the call changed anything; leaving the mark alone otherwise lets the
  // tag sheet's Apply cancel the undo record of an edit without effect.
  if (m_trigger.SetRate(rate, resolution)) SetModified(true);
}

CString CAdvancedTriggeredTag::GetTriggerTag() {
  RecordLock lock(*this);
  return m_trigger.GetTriggerItemId();
}

void CAdvancedTriggeredTag::SetTriggerTag(const WCHAR* itemId) {
  RecordLock lock(*this);
  if (m_trigger.SetTriggerItemId(itemId)) SetModified(true);
}

CString CAdvancedTriggeredTag::GetCompleteTag() {
  RecordLock lock(*this);
  return m_trigger.GetCompleteItemId();
}

void CAdvancedTriggeredTag::SetCompleteTag(const WCHAR* itemId) {
  RecordLock lock(*this);
  if (m_trigger.SetCompleteItemId(itemId)) SetModified(true);
}
